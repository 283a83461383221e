// The style sheet and scripts of the web album pages. Pages build their content with the DOM
// (text through textContent, so no name or description is ever read as markup), move between
// pictures through the address's "#number", which works from disk and between frames without one
// frame reaching into another, and fade pictures in with CSS.
#pragma once

namespace zel::html {

// The class names are used from two sides, by the scripts through make() and className and by the
// markup in AlbumPages.cpp, so renaming one means changing all three. "fade" starts its animation
// when the class is put on an element; for "slide" pictures the more specific rule stretches it
// from 0.8 to 1.5 seconds. Colours for the "slides", "strip" and "view" bodies are fixed here,
// while layouts 0 to 3 set theirs through paintBody. As in the other raw strings below, a closing
// parenthesis directly followed by a double quote would end the text early.
inline constexpr char albumStyle[]
    = R"(body { font-family: Verdana, Arial, Helvetica, sans-serif; margin: 12px; }
h1.title { font-size: 24px; font-weight: bold; text-align: center; }
table.grid { margin: 0 auto; border-spacing: 5px; }
table.grid td { padding: 3px; text-align: center; vertical-align: bottom; }
table.grid td.caption { font-size: 13px; vertical-align: top; }
a.thumbnail img, a.entry img { border: 1px solid currentColor; }
a.back img { border: 0; }
.view, .item { text-align: center; margin: 16px auto; }
img.picture { border: 1px solid; max-width: 100%; height: auto; }
.shadow { box-shadow: 10px 10px 0 #D7D7D7; }
.comment { font-size: 13px; margin: 16px auto; max-width: 640px; }
.name { font-weight: bold; }
.big { font-size: 20px; }
.footer, p.top { font-size: 10px; text-align: center; }
table.list { border: 1px solid; border-collapse: collapse; width: 100%; }
table.list td, table.list th { border: 1px solid; padding: 4px; font-size: 13px; }
table.list td.thumbnails { text-align: center; }
a.entry { font-weight: bold; text-decoration: none; }
.fade { animation: zelfade 0.8s ease-in; }
img.slide.fade { animation-duration: 1.5s; }
@keyframes zelfade { from { opacity: 0; } to { opacity: 1; } }
body.slides { background-color: #FFFFFF; color: #000000; }
table.slideshow { margin: 20px auto; border: 1px solid #000000; border-collapse: collapse; background: #FFFFFF; }
table.slideshow td, table.slideshow th { border: 1px solid #000000; padding: 4px; text-align: center; font-size: 13px; }
body.strip { margin: 2px 0 0 0; background-color: #FFFFFF; color: #000000; }
table.strip { margin: 0 auto; border: 1px solid #000000; border-collapse: collapse; }
table.strip td { white-space: nowrap; padding: 0; }
table.strip img { vertical-align: middle; border: 0; margin: 0; cursor: pointer; }
body.view { background-color: #EEEEEE; color: #000000; }
table.view { width: 320px; margin: 0 auto; text-align: center; }
table.view img { border: 2px solid #000000; }
#imageTitle { font-weight: bold; font-size: 13px; }
#imageDesc { text-align: left; font-size: 13px; }
)";

// Runs as soon as the browser reaches it, without waiting for the body. It enlarges the window
// only when it is narrower or lower than the usable screen. The catch matters because other code
// follows in the same script element in layouts 0 and 3: an exception from the window calls would
// otherwise end that script before it registers its DOMContentLoaded handler, and the page would
// stay empty.
inline constexpr char maximiseScript[] = R"(function maximise() {
  try {
    window.moveTo(0, 0);
    if (window.outerWidth < screen.availWidth || window.outerHeight < screen.availHeight)
      window.resizeTo(screen.availWidth, screen.availHeight);
  } catch (e) {}
}
maximise();
)";

// After the page's variables and picture lines, in the same script.
inline constexpr char commonScript[]
    = R"(function addData(address, name, dimensions, width, height, thumbWidth, thumbHeight, size, sizes, bytes, date, description) {
  donnees[nbData] = [address, name, dimensions, width, height, thumbWidth, thumbHeight, size, sizes, bytes, date, description];
  nbData++;
}
function make(tag, attributes, text) {
  var node = document.createElement(tag);
  if (attributes)
    for (var key in attributes)
      node.setAttribute(key, attributes[key]);
  if (text !== undefined && text !== null)
    node.textContent = text;
  return node;
}
function paintBody(textColour, backgroundColour, textureAddress) {
  var body = document.body;
  body.style.color = textColour;
  body.style.backgroundColor = backgroundColour;
  if (textureAddress) {
    body.style.backgroundImage = 'url("' + textureAddress + '")';
    if (pgstat == 1)
      body.style.backgroundAttachment = 'fixed';
  }
}
function pictureOf(data, withHeight) {
  var fitted = ajust > 0 && ajust < data[3];
  var picture = make('img', {src: data[0], alt: data[1], width: fitted ? ajust : data[3]});
  if (withHeight && !fitted)
    picture.setAttribute('height', data[4]);
  picture.className = 'picture fade';
  return picture;
}
function shadowed(node, on) {
  if (on > 0)
    node.classList.add('shadow');
  return node;
}
function commentBlock(data, align) {
  var block = make('div', {'class': 'comment'});
  block.style.textAlign = align;
  var lines = [data[8], data[9], data[10]].concat(String(data[11]).split('|'));
  for (var i = 0; i < lines.length; i++) {
    if (i > 0)
      block.appendChild(make('br'));
    block.appendChild(document.createTextNode(lines[i]));
  }
  return block;
}
function titleOf(text, colour) {
  var title = make('h1', {'class': 'title'}, text);
  title.style.color = colour;
  title.style.fontFamily = font;
  return title;
}
)";

// Index and single picture are two views of one page, chosen by route() from the address. "#3"
// shows donnees[2]. An empty "#", text that is no number, or a number outside 1 to nbData shows
// the index, because comparisons with NaN are false. Links only change the address and the
// hashchange event does the drawing, so the browser's back button works too. route() must empty
// the "album" div first, or the views would pile up. The grid stops at nbData even when the last
// row has free cells: 9 pictures in rows of 4 leave one in the third row. Thumbnails are the full
// pictures drawn at the size in data[5] and data[6].
inline constexpr char thumbnailScript[] = R"(var t1 = 0;
var t2 = 0;
function create_page() {
  paintBody(text_color, background_color, background_texture);
  window.addEventListener('hashchange', route);
  route();
}
function route() {
  var chosen = parseInt(location.hash.substring(1), 10);
  var album = document.getElementById('album');
  album.textContent = '';
  if (chosen >= 1 && chosen <= nbData)
    affich(chosen - 1, album);
  else
    index(album);
  window.scrollTo(0, 0);
}
function index(album) {
  document.title = 'Zelmorand Album';
  album.appendChild(titleOf(page_title, title_color));
  var grid = make('table', {'class': 'grid'});
  var k = 0;
  for (var row = 0; row < nlign; row++) {
    var pictures = make('tr');
    var captions = make('tr');
    for (var column = 0; column < nimg && k < nbData; column++, k++) {
      var data = donnees[k];
      var link = make('a', {href: '#' + (k + 1), 'class': 'thumbnail'});
      link.appendChild(make('img', {src: data[0], alt: '[Click to open]', title: '[Click to open]', width: data[5], height: data[6]}));
      var cell = make('td');
      cell.appendChild(link);
      pictures.appendChild(cell);
      var caption = make('td', {'class': 'caption'});
      if (Ltit == 1)
        caption.appendChild(make('b', null, data[1]));
      if (Ldim == 1)
        caption.appendChild(make('small', null, ' (' + data[2] + ')'));
      if (Ltai == 1)
        caption.appendChild(make('small', null, ' ' + data[7]));
      captions.appendChild(caption);
    }
    grid.appendChild(pictures);
    grid.appendChild(captions);
  }
  album.appendChild(grid);
}
function affich(k, album) {
  var data = donnees[k];
  document.title = 'Image : ' + data[1];
  var back = make('a', {href: '#', 'class': 'back', title: 'Go to index'});
  if (fl)
    back.appendChild(make('img', {src: fl, alt: 'Go to index', width: 35, height: 35}));
  else
    back.textContent = 'Go to index';
  album.appendChild(back);
  var view = make('div', {'class': 'view'});
  if (Ltit == 1) {
    var name = make('p', {'class': 'name'}, data[1]);
    name.style.color = text_color;
    view.appendChild(name);
  }
  view.appendChild(shadowed(pictureOf(data, false), shadow));
  if (Lcom == 1)
    view.appendChild(commentBlock(data, 'left'));
  album.appendChild(view);
}
document.addEventListener('DOMContentLoaded', create_page);
)";

// Draws all pictures below one another in a single pass, with no "#number" handling. It reads the
// variables that listVariables writes for an unframed page, "add_title" among them. It needs
// commonScript in the same page for titleOf, make, pictureOf, shadowed and commentBlock, and waits
// for DOMContentLoaded because the script stands in the head, before the "album" div exists. The
// `true` passed to pictureOf sets the height as well as the width unless the picture is fitted to
// "ajust", which lets the browser reserve the space before the file has loaded.
inline constexpr char simpleScript[] = R"(function generPage() {
  paintBody(txt_color, background_color, texture);
  var album = document.getElementById('album');
  album.appendChild(titleOf(page_title, title_color));
  for (var k = 0; k < nbData; k++) {
    var data = donnees[k];
    var item = make('div', {'class': 'item'});
    if (add_title == 1)
      item.appendChild(make('p', {'class': 'name'}, data[1]));
    item.appendChild(shadowed(pictureOf(data, true), add_shadow));
    if (Ldim == 1)
      item.appendChild(make('p', null, '(' + data[2] + ')'));
    if (Ltai == 1)
      item.appendChild(make('p', null, data[7]));
    if (add_comment == 1)
      item.appendChild(commentBlock(data, 'center'));
    album.appendChild(item);
  }
}
document.addEventListener('DOMContentLoaded', generPage);
)";

// The list frame of layouts 1 and 2; `entryOf` fills one row's link.
inline constexpr char listScript[] = R"(function listPage(entryOf) {
  paintBody(txt_color, background_color, texture);
  var album = document.getElementById('album');
  var list = make('table', {'class': 'list'});
  var heading = make('th', null, page_title);
  heading.style.color = title_color;
  var headRow = make('tr');
  headRow.appendChild(heading);
  list.appendChild(headRow);
  for (var i = 0; i < nbData; i++) {
    var link = make('a', {href: 'files.html#' + (i + 1), target: 'principal', 'class': 'entry'});
    link.addEventListener('click', affich.bind(null, i));
    var cell = make('td');
    entryOf(i, link, cell);
    cell.insertBefore(link, cell.firstChild);
    var row = make('tr');
    row.appendChild(cell);
    list.appendChild(row);
  }
  album.appendChild(list);
}
function affich(i) {
  imgChx = i;
}
)";

// Fills the rows of listPage with text such as "1. Beach"; the shown number is i + 1, the same as
// in the link's address. The name goes in through textContent, so characters like "<" appear as
// they are. The colour is set on the link itself, since a link does not take over the body's text
// colour by default. thumbnailListScript also defines generPage, and a second declaration would
// replace the first, so a page may hold only one of the two.
inline constexpr char titleListScript[] = R"(function generPage() {
  listPage(function (i, link, cell) {
    link.textContent = (i + 1) + '. ' + donnees[i][1];
    link.style.color = title_color;
  });
}
document.addEventListener('DOMContentLoaded', generPage);
)";

// The link is filled here but put into the cell by listPage, which inserts it as the first child
// after this function returns. What is appended to `cell` here, the dimensions and the kilobytes,
// therefore ends up below the picture. Those two lines depend on "Ldim" and "Ltai", which must
// exist as globals even when they are 0, because reading an undeclared variable would throw and
// stop the list. The image is the full picture scaled to the thumbnail size, with its name as the
// tooltip.
inline constexpr char thumbnailListScript[] = R"(function generPage() {
  listPage(function (i, link, cell) {
    var data = donnees[i];
    link.appendChild(make('img', {src: data[0], alt: '[Click to display]', title: data[1], width: data[5], height: data[6]}));
    cell.className = 'thumbnails';
    if (Ldim == 1) {
      var dimensions = make('div', null, '(' + data[2] + ')');
      dimensions.style.color = title_color;
      cell.appendChild(dimensions);
    }
    if (Ltai == 1)
      cell.appendChild(make('div', null, data[7]));
  });
}
document.addEventListener('DOMContentLoaded', generPage);
)";

// The view frame of layouts 1 and 2. The list links to "files.html#n" with this frame as target,
// so after the first load only the part behind "#" changes and the browser fires hashchange
// instead of loading the page again. Without a number, or with one outside 1 to nbData, the first
// picture is shown, which is also what the frame set's plain "files.html" opens with. The div is
// emptied before each drawing so that one picture replaces the other. When donnees is empty,
// `data` is undefined and the function leaves the page blank.
inline constexpr char viewScript[] = R"(function generPage() {
  paintBody(txt_color, background_color, texture);
  window.addEventListener('hashchange', showChosen);
  showChosen();
}
function showChosen() {
  var chosen = parseInt(location.hash.substring(1), 10);
  var imgChoisie = chosen >= 1 && chosen <= nbData ? chosen - 1 : 0;
  var album = document.getElementById('album');
  album.textContent = '';
  var data = donnees[imgChoisie];
  if (!data)
    return;
  var view = make('div', {'class': 'view'});
  if (Ltit == 1)
    view.appendChild(make('p', {'class': 'name big'}, data[1]));
  var picture = pictureOf(data, true);
  picture.id = 'img1';
  view.appendChild(shadowed(picture, add_shadow));
  if (add_comment == 1)
    view.appendChild(commentBlock(data, 'left'));
  album.appendChild(view);
}
document.addEventListener('DOMContentLoaded', generPage);
)";

// The options of the select box are the list of slides, and the value of the button is the state:
// "Stop" while the show runs, "Show" while it rests. rotate() checks it, shows the next slide and
// sets a timer for 5000 ms, so pressing "Show" moves on at once. Moving by hand calls stopShow()
// first; first() and last() do not do so themselves, hence the wrappers on their buttons. Both
// ends wrap: with 3 slides, next() at index 2 goes to 0. Reading offsetWidth between removing and
// adding "fade" forces a layout, without which the animation would not start again.
inline constexpr char slideShowScript[] = R"(var rotate_delay = 5000;
var current = 0;
var timer = null;
function slides() {
  return document.getElementById('slide');
}
function slideButton() {
  return document.getElementById('slidebutton');
}
function showSlide(index) {
  var list = slides();
  if (list.options.length == 0)
    return;
  current = index;
  list.selectedIndex = current;
  var picture = document.getElementById('show');
  picture.src = list.options[current].value;
  picture.alt = list.options[current].text;
  picture.classList.remove('fade');
  void picture.offsetWidth;
  picture.classList.add('fade');
}
function stopShow() {
  slideButton().value = 'Show';
  if (timer) {
    clearTimeout(timer);
    timer = null;
  }
}
function init() {
  showSlide(current);
}
function next() {
  stopShow();
  if (current < slides().options.length - 1)
    showSlide(current + 1);
  else
    first();
}
function previous() {
  stopShow();
  if (current > 0)
    showSlide(current - 1);
  else
    last();
}
function first() {
  showSlide(0);
}
function last() {
  showSlide(slides().options.length - 1);
}
function ap(text) {
  if (text == 'Stop') {
    stopShow();
  } else {
    slideButton().value = 'Stop';
    rotate();
  }
}
function change() {
  stopShow();
  showSlide(slides().selectedIndex);
}
function rotate() {
  if (slideButton().value != 'Stop')
    return;
  showSlide(current + 1 < slides().options.length ? current + 1 : 0);
  timer = setTimeout(rotate, rotate_delay);
}
document.addEventListener('DOMContentLoaded', function () {
  document.getElementById('toFirst').addEventListener('click', function () { stopShow(); first(); });
  document.getElementById('toPrevious').addEventListener('click', previous);
  slideButton().addEventListener('click', function () { ap(this.value); });
  document.getElementById('toNext').addEventListener('click', next);
  document.getElementById('toLast').addEventListener('click', function () { stopShow(); last(); });
  slides().addEventListener('change', change);
  init();
});
)";

// The top frame of layout 5: the strip scrolls while the pointer is in its left or right third.
inline constexpr char stripScript[] = R"(var last = Date.now();
var timeInterval = 0;
var offset = 0;
function doScroll() {
  window.scrollBy(offset, 0);
}
function stopScroll() {
  if (timeInterval) {
    clearInterval(timeInterval);
    timeInterval = 0;
  }
}
function myScroll(e) {
  var winW = window.innerWidth || document.body.offsetWidth || 640;
  var x = e.clientX;
  if (x > winW / 3 && x < winW - winW / 3) {
    stopScroll();
    return;
  }
  var now = Date.now();
  if (now - last <= 50)
    return;
  last = now;
  if (x <= winW / 3)
    offset = -200 * (winW / 3 - x) / winW;
  else
    offset = 200 * (x - (winW - winW / 3)) / winW;
  if (!timeInterval)
    timeInterval = setInterval(doScroll, 50);
}
document.addEventListener('mousemove', myScroll);
document.addEventListener('mouseleave', stopScroll);
)";

// The bottom frame of layout 5 shows the picture that the address's "#number" names.
inline constexpr char stripViewScript[] = R"(function swap(index) {
  var picture = donnees[index];
  if (!picture)
    return;
  var show = document.getElementById('show');
  show.src = picture[0];
  show.alt = picture[1];
  show.classList.remove('fade');
  void show.offsetWidth;
  show.classList.add('fade');
  document.getElementById('imageTitle').textContent = picture[1];
  document.getElementById('imageDesc').textContent = '';
}
function chosen() {
  var k = parseInt(location.hash.substring(1), 10);
  swap(k >= 1 && k <= donnees.length ? k - 1 : 0);
}
window.addEventListener('hashchange', chosen);
document.addEventListener('DOMContentLoaded', chosen);
)";

} // namespace zel::html
