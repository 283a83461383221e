/*
 * Builds a small HTML page around one or two pictures and writes it to disk with the pictures
 * beside it. writeWebEffectPage does the disk work: it settles the page's path, has placeBeside
 * put the pictures in that folder, and only then asks one of the three page builders for the text.
 * The order matters because a copied picture can get another name, and the page must hold the
 * final one. The builders touch no files; they list the page's lines, and joined adds the line
 * ends. Failures come back as a Result.
 */
#include "publish/webeffects/WebEffectPages.h"

#include "base/SafeFile.h"
#include "documents/html/AlbumFrame.h"
#include "magick/Image.h"

#include <system_error>

namespace zel::publish {

namespace {

namespace fs = std::filesystem;
using html::addressOf;
using html::escapeHtml;
using html::escapeScript;

// Windows falls under default together with any number cast to LineEnd that has no name there, so
// such a value still gives CR LF.
std::string lineEndOf(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Unix:
        return "\n";
    case LineEnd::Mac:
        return "\r";
    default:
        return "\r\n";
    }
}

// The end follows every line, the last one too: a and b with Unix give a, LF, b, LF. Each element
// must therefore be one whole output line; strings split over source lines or added with + still
// form a single element.
std::string joined(const std::vector<std::string>& lines, LineEnd lineEnd)
{
    const std::string end = lineEndOf(lineEnd);
    std::string page;
    for (const std::string& line : lines)
        page += line + end;
    return page;
}

// A picture's address in a page, as a script string and as an attribute.
std::string scriptAddress(const std::string& name)
{
    // The address is made first and escaped for the script second, because the browser undoes them
    // the other way round: it reads the string, then takes the result as an address. The quotes
    // are added here, so callers insert the result bare.
    return "\"" + escapeScript(addressOf(name)) + "\"";
}

std::string attributeAddress(const std::string& name)
{
    // Same order as for scripts, but with HTML escaping, because the parser decodes an attribute
    // before it is used as an address. The two forms are not interchangeable.
    return "\"" + escapeHtml(addressOf(name)) + "\"";
}

// Reads both files whole. A file that cannot be read counts as different, so placeBeside goes on
// to its own read of the picture and reports the error from there.
bool sameBytes(const fs::path& first, const fs::path& second)
{
    auto a = readFile(first);
    auto b = readFile(second);
    return a && b && *a == *b;
}

// Returns the bare file name by which the page reaches the picture. For button.png, a folder
// without that name gets a copy called button.png, one holding the same bytes under that name gets
// nothing new, and one holding other content gets a copy under the name freeName picks.
Result<std::string> placeBeside(const fs::path& picture, const fs::path& folder)
{
    const fs::path wanted = folder / picture.filename();
    // The first test keeps a picture that already lies in the page's folder from being doubled.
    // The second spares another copy when a page is made again with the same picture.
    if (sameFile(picture, wanted) || (isRegularFile(wanted) && sameBytes(picture, wanted)))
        return wanted.filename().string();
    auto bytes = readFile(picture);
    if (!bytes)
        return fail(bytes.error());
    // exists, unlike the regular-file test above, is also true for a folder of that name, so the
    // copy moves to a free name then too.
    const fs::path target = fs::exists(wanted) ? freeName(wanted) : wanted;
    if (auto written = writeFileAtomically(target, *bytes); !written)
        return fail(written.error());
    return target.filename().string();
}

} // namespace

// Both pictures are loaded through Image objects in the head, so the second is requested before
// the pointer first reaches the button. The listeners wait for DOMContentLoaded because the script
// stands above the img; looked up at once, graphicholder would not exist yet. That id must stay
// the same in script and body.
std::string rolloverPage(const std::string& button, const std::string& over, LineEnd lineEnd)
{
    return joined(
        {
            "<!DOCTYPE html>",
            "<html><head><meta charset=\"utf-8\">",
            "<title>Button Rollover Example</title>",
            "<!-- Begin Button Rollover header created using Zelmorand -->",
            "<script>",
            "var ButtonImg = new Image();",
            "ButtonImg.src = " + scriptAddress(button) + ";",
            "var ButtonOverImg = new Image();",
            "ButtonOverImg.src = " + scriptAddress(over) + ";",
            "document.addEventListener('DOMContentLoaded', function () {",
            "  var holder = document.getElementById('graphicholder');",
            "  holder.addEventListener('mouseover', function () { holder.src = ButtonOverImg.src; "
            "});",
            "  holder.addEventListener('mouseout', function () { holder.src = ButtonImg.src; });",
            "});",
            "</script>",
            "<!-- End Button Rollover header created using Zelmorand -->",
            "</head><body>",
            "<!-- Begin Button Rollover body created using Zelmorand  -->",
            "<a href=\"Place Link Here.html\">",
            "<img alt=\"Place Hint Here\" src=" + attributeAddress(button)
                + " border=\"0\" align=\"bottom\" id=\"graphicholder\" name=\"graphicholder\">",
            "</a>",
            "<!-- End Button Rollover body created using Zelmorand -->",
            "</body></html>",
        },
        lineEnd);
}

// init waits for the load event because createLayer appends to document.body, which does not exist
// while the head's script runs. The layer starts at -428, -350 with a size of 428 by 350, so its
// box ends exactly at the page's top left corner until the first mousemove. pointerEvents none
// lets clicks through to what lies below. Page coordinates keep the position right in a scrolled
// page: a pointer at 100, 50 puts the layer's corner at 101, 51.
std::string cursorTrailPage(const std::string& picture, LineEnd lineEnd)
{
    return joined(
        {
            "<!DOCTYPE html>",
            "<html><head><meta charset=\"utf-8\">",
            "<title>Cursor Tail Example</title>",
            "<!-- Begin Cursor Tail header created using Zelmorand -->",
            "<script>",
            "function CursorLayer(id) {",
            "  this.element = document.getElementById(id);",
            "  this.x = 0;",
            "  this.y = 0;",
            "}",
            "CursorLayer.prototype.moveTo = function (x, y) {",
            "  this.x = x;",
            "  this.y = y;",
            "  this.element.style.left = x + 'px';",
            "  this.element.style.top = y + 'px';",
            "};",
            "CursorLayer.prototype.moveBy = function (x, y) {",
            "  this.moveTo(this.x + x, this.y + y);",
            "};",
            "function createLayer(id, left, top, width, height, content) {",
            "  var layer = document.createElement('div');",
            "  layer.id = id;",
            "  layer.style.position = 'absolute';",
            "  layer.style.left = left + 'px';",
            "  layer.style.top = top + 'px';",
            "  layer.style.width = width + 'px';",
            "  layer.style.height = height + 'px';",
            "  layer.style.pointerEvents = 'none';",
            "  layer.style.zIndex = 0;",
            "  layer.appendChild(content);",
            "  document.body.appendChild(layer);",
            "}",
            "var cursor = null;",
            "function init() {",
            "  var picture = document.createElement('img');",
            "  picture.src = " + scriptAddress(picture) + ";",
            "  picture.alt = '';",
            "  createLayer('cursorDiv', -1 * 428, -1 * 350, 428, 350, picture);",
            "  cursor = new CursorLayer('cursorDiv');",
            "  document.addEventListener('mousemove', MouseMove);",
            "}",
            "function MouseMove(e) {",
            "  cursor.moveTo(e.pageX + 1, e.pageY + 1);",
            "}",
            "window.addEventListener('load', init);",
            "</script>",
            "<!-- End Cursor Tail header created using Zelmorand -->",
            "</head>",
            "<!-- Begin Cursor Tail body created using Zelmorand -->",
            "<body style=\"min-height: 100vh; margin: 0;\">",
            "</body>",
            "<!-- End Cursor Tail body created using Zelmorand -->",
            "</html>",
        },
        lineEnd);
}

std::string zoomPage(const std::string& picture, int width, int height, int factor, LineEnd lineEnd)
{
    return joined(
        {
            "<!DOCTYPE html>",
            "<html><head><meta charset=\"utf-8\">",
            "<title>Zoom Image Example</title>",
            "<!-- Begin Zoom Image header created using Zelmorand -->",
            "<script>",
            "var zoomwin = null;",
            "function zoom(pname) {",
            "  if (!zoomwin || zoomwin.closed) {",
            "    var zoomwidth = " + std::to_string(width) + " * " + std::to_string(factor) + ";",
            "    var zoomheight = " + std::to_string(height) + " * " + std::to_string(factor) + ";",
            "    var settings = 'width=' + (zoomwidth + 20) + ',height=' + (zoomheight + 25) + "
            "',resizable';",
            "    zoomwin = window.open('', 'zoomindex', settings);",
            "    if (!zoomwin)",
            "      return;",
            "    var page = zoomwin.document;",
            "    page.title = document.getElementById('zoomed').alt;",
            "    var enlarged = page.createElement('img');",
            "    enlarged.src = new URL(pname, location.href).href;",
            "    enlarged.border = 0;",
            "    enlarged.width = zoomwidth;",
            "    enlarged.height = zoomheight;",
            "    enlarged.id = 'enlarged';",
            "    page.body.appendChild(enlarged);",
            "  }",
            "  zoomwin.focus();",
            "}",
            "document.addEventListener('DOMContentLoaded', function () {",
            "  document.getElementById('zoomlink').addEventListener('click', function (event) {",
            "    event.preventDefault();",
            "    zoom(" + scriptAddress(picture) + ");",
            "  });",
            "});",
            "</script>",
            "<!-- End Zoom Image header created using Zelmorand -->",
            "</head><body>",
            "<!-- Begin Zoom Image body created using Zelmorand -->",
            "<a href=" + attributeAddress(picture)
                + " id=\"zoomlink\" title=\"Click to zoom in\"><img id=\"zoomed\" src="
                + attributeAddress(picture) + " border=\"0\" alt=\"Click to zoom in\"></a>",
            "<!-- End Zoom Image body created using Zelmorand -->",
            "</body></html>",
        },
        lineEnd);
}

Result<fs::path> writeWebEffectPage(const WebEffectRequest& request)
{
    fs::path page = request.page;
    // An empty file name means a path that ends in a separator, such as out/; is_directory catches
    // a folder named without one.
    if (page.empty() || page.filename().empty() || fs::is_directory(page))
        return fail("请输入 HTML 文件名。");
    // Done before the check below so that it tests the path really written: trip becomes
    // trip.html, while trip.htm stays as it is.
    if (page.extension().empty())
        page += ".html";
    if (sameFile(page, request.first) || sameFile(page, request.over))
        return fail("the page would replace one of its pictures: " + page.string());
    const fs::path folder = page.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return fail("cannot make the folder " + folder.string() + ": " + error.message());
    // From here on the names returned by placeBeside go into the page, not the paths of the
    // request. A picture already placed stays in the folder if a later step fails.
    auto first = placeBeside(request.first, folder);
    if (!first)
        return fail(first.error());
    std::string text;
    switch (request.effect) {
    case WebEffect::Rollover: {
        auto over = placeBeside(request.over, folder);
        if (!over)
            return fail(over.error());
        text = rolloverPage(*first, *over, request.lineEnd);
        break;
    }
    case WebEffect::CursorTrail:
        text = cursorTrailPage(*first, request.lineEnd);
        break;
    case WebEffect::Zoom: {
        int width = request.width;
        int height = request.height;
        // One missing side is enough to take both from the file, so the proportions never mix two
        // sources.
        if (width <= 0 || height <= 0) {
            magick::ReadOptions ping;
            ping.pingOnly = true;
            auto picture = magick::Image::readFile(request.first, ping);
            if (!picture)
                return fail(picture.error());
            width = picture->width();
            height = picture->height();
        }
        // A factor of 0 or less becomes 1, which shows the picture at its own size.
        text = zoomPage(*first, width, height, std::max(1, request.factor), request.lineEnd);
        break;
    }
    }
    if (auto written = writeFileAtomically(page, asBytes(text)); !written)
        return fail(written.error());
    // This can differ from request.page by the added extension, so callers should open this path.
    return page;
}

} // namespace zel::publish
