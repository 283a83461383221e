/*
 * Builds web albums in six layouts from a picture list and the album settings. createAlbum picks a
 * builder by layout number, and each builder starts with gather, which checks the name, reads the
 * list, makes the "images" folder, copies the pictures and returns an Album. The builder then
 * joins its pages as strings from that Album and the constants of AlbumScripts.h, saves them
 * through writePage and ends with outcomeOf. Layouts 0 to 3 hand their data to the scripts as
 * global variables and addData lines, so the variable names written here must match those the
 * scripts read.
 */
#include "documents/html/AlbumPages.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "base/Version.h"
#include "documents/html/AlbumFrame.h"
#include "documents/html/AlbumScripts.h"

#include <cstdlib>
#include <system_error>

namespace zel::html {

namespace {

namespace fs = std::filesystem;

// One picture that was copied successfully. The texts are kept as the list gives them; addDataLine
// parses and escapes them later.
struct ListedPicture
{
    // Keys can have gaps, because gather skips entries and failed copies. Use the position in
    // `pictures`, not this key, to match the "#number" links.
    int key = 0; // the number of the picture in the album list
    std::string copy; // the file name of its copy in "images"
    std::string sizes;
    std::string byteSize;
    std::string date;
    std::string description;

    // Relative to the target folder. Pages that lie inside "images" have to put "../" in front.
    std::string address() const { return "images/" + addressOf(copy); }
    // Taken from the copy rather than the source, so "My Cat.jpg", copied as "My_Cat.jpg", is
    // shown as "My_Cat".
    std::string name() const { return fs::path(copy).stem().string(); }
};

// What gather hands to a builder. It stays changeable after that, since stockPicture may still add
// to `leftOut` and outcomeOf finally moves that list away.
struct Album
{
    fs::path target;
    fs::path pictureFolder;
    fs::path mainPage;
    std::string texture; // its address from the main page; empty for none
    std::vector<ListedPicture> pictures;
    // Reasons for failed copies. A texture or stock picture that cannot be copied is noted here
    // too, without stopping the album.
    std::vector<std::string> leftOut;
};

// The album's own name must be a plain file name: it names pages inside the target folder.
Status checkName(const WebAlbumSettings& settings)
{
    const std::string& name = settings.album_name;
    // The name is later joined to the target path, as in "Holiday" + ".html". A "/" would lead the
    // page into another folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        return fail("the album's name must be a plain file name: \"" + name + "\"");
    // With an empty target, the joined paths would be relative and land in the current working
    // directory.
    if (settings.album_target.empty())
        return fail("no folder is given for the album");
    return ok();
}

std::string descriptionOf(const fs::path& source)
{
    // Descriptions are looked up in a file beside the source picture, under a section named like
    // the picture, so pictures from different folders each use their own folder's file. A file
    // that cannot be loaded only means an empty description.
    auto descriptions = ProfileFile::load(source.parent_path() / "zeldes.ion");
    if (!descriptions)
        return {};
    return descriptions->text(source.filename().string(), "desc");
}

// Reads the list, then copies the pictures it names. Nothing is written when the list names no
// picture that a page could show.
Result<Album> gather(const WebAlbumSettings& settings, const fs::path& listPath, bool needSizes,
    const AlbumProgress& progress)
{
    // The checks and the reading of the list come before the first change on disk, so a refused
    // name or an unreadable list leaves the target folder as it was.
    if (auto named = checkName(settings); !named)
        return fail(named.message());
    auto list = ProfileFile::load(listPath, ProfileFile::LineBreaks::Escaped);
    if (!list)
        return fail(list.message());
    const int count = list->integer("FILES", "nb", 0);
    struct Listed
    {
        int key;
        fs::path source;
        std::string sizes;
    };
    // Collected before any copying, so that an empty result can still be refused without side
    // effects and the total is known for the progress calls.
    std::vector<Listed> listed;
    // Keys count from 1 up to and including `count`. An entry with no path is passed over while
    // the later ones keep their own keys.
    for (int key = 1; key <= count; ++key) {
        const std::string number = std::to_string(key);
        const std::string source = list->text("FILES", number);
        if (source.empty())
            continue;
        const std::string sizes = list->text("SIZES", number);
        // addDataLine returns nothing for sizes without an "x". Dropping such pictures here keeps
        // `pictures.size()`, from which the builders derive "nimg" and "nlign", equal to the
        // number of addData lines.
        if (needSizes && sizes.find('x') == std::string::npos)
            continue;
        listed.push_back({key, fs::path(source), sizes});
    }
    if (listed.empty())
        return fail("the album list names no pictures");

    Album album;
    album.target = fs::path(settings.album_target);
    album.pictureFolder = album.target / "images";
    album.mainPage = album.target / (settings.album_name + ".html");
    std::error_code error;
    // The error_code form reports failure without throwing. A folder that already exists is no
    // error, so an album can be written again into the same place.
    fs::create_directories(album.pictureFolder, error);
    if (error)
        return fail(
            "cannot make the folder " + album.pictureFolder.string() + ": " + error.message());
    // The texture is copied ahead of the pictures and so claims its name first: with a texture
    // "sky.jpg", a different listed picture "sky.jpg" becomes "sky_2.jpg". If its copy fails,
    // `texture` stays empty and the album goes on.
    if (!settings.texture_path.empty()) {
        if (auto copied = copyPicture(settings.texture_path, album.pictureFolder))
            album.texture = "images/" + addressOf(*copied);
        else
            album.leftOut.push_back(copied.message());
    }
    int done = 0;
    for (const Listed& item : listed) {
        // Asked before each copy with the number of pictures already handled, failed ones
        // included. Three pictures give 0, 1 and 2 of 3, and there is no closing call with 3 of 3.
        // Stopping leaves the copies made so far in the folder. An empty function is skipped.
        if (progress && !progress(done++, int(listed.size())))
            return fail("stopped");
        auto copied = copyPicture(item.source, album.pictureFolder);
        // One failed copy costs only that picture; its reason is kept for the outcome.
        if (!copied) {
            album.leftOut.push_back(copied.message());
            continue;
        }
        const std::string number = std::to_string(item.key);
        ListedPicture picture;
        picture.key = item.key;
        picture.copy = *copied;
        picture.sizes = item.sizes;
        picture.byteSize = list->text("TAILLE", number);
        picture.date = list->text("DATES", number);
        // With comments off the description stays empty, but its field is still written in the
        // addData line, so the positions the scripts count on do not shift.
        if (settings.add_comments != 0)
            picture.description = descriptionOf(item.source);
        album.pictures.push_back(std::move(picture));
    }
    // `listed` was not empty, so having no pictures means that at least one copy failed and left a
    // message. That is why front() may be called here.
    if (album.pictures.empty())
        return fail("no picture of the album could be copied: " + album.leftOut.front());
    return album;
}

// A stock picture of the install folder, copied beside the album's pictures.
std::string stockPicture(const fs::path& installDir, const char* name, Album& album)
{
    // Needs the "images" folder, so it may only run after gather. The copy follows the same naming
    // rules as the album's pictures, so the returned address can differ from `name`.
    auto copied = copyPicture(installDir / "html" / name, album.pictureFolder);
    // A missing stock picture does not fail the album: the caller gets an empty address.
    if (!copied) {
        album.leftOut.push_back(copied.message());
        return {};
    }
    return "images/" + addressOf(*copied);
}

// Writes the bytes as they are, so the "\r\n" line ends in the page texts reach the file
// unchanged.
Status writePage(const fs::path& path, const std::string& text)
{
    return writeFileAtomically(path, asBytes(text));
}

// Call this last: it moves `leftOut` out of the album. The count covers the pictures that were
// copied, not all that were listed.
AlbumOutcome outcomeOf(Album& album)
{
    return {album.mainPage, int(album.pictures.size()), std::move(album.leftOut)};
}

// Turns a text into a complete script literal with its quotes. Texts from the settings or the list
// have to pass through here before they enter a script.
std::string scriptText(const std::string& text)
{
    return "\"" + escapeScript(text) + "\"";
}

// Leaves the head element open, so that a builder can add its script before it writes "</head>"
// itself.
std::string head(const std::string& title)
{
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n<title>" + escapeHtml(title)
        + "</title>\r\n<meta name=\"generator\" content=\"" + std::string(productNameAndVersion)
        + "\">\r\n<style>\r\n" + albumStyle + "</style>\r\n";
}

std::string footer()
{
    return "<p class=\"footer\">Page made with  Zelmorand v" + std::string(productVersion)
        + "</p>\r\n";
}

// One global variable of a page's script. `name` is not owned and is written without escaping, so
// it should be a string literal that is a valid script identifier. `value` is also written as it
// stands, so texts need scriptText first.
struct Variable
{
    Variable(const char* variableName, std::string scriptValue)
        : name(variableName)
        , value(std::move(scriptValue))
    {
    }
    const char* name;
    std::string value; // already written as script: a quoted text or a number
};

// Opens the script element and leaves it open; the builder closes it. "donnees" and "nbData" come
// first because the addData lines that follow fill them while the script runs.
std::string variableBlock(const std::vector<Variable>& variables)
{
    std::string block = "<script>\r\nvar donnees = new Array() ;\r\nvar nbData = 0 ;\r\nvar "
                        "imgChx=0;\r\n";
    for (const Variable& variable : variables)
        block += std::string("var ") + variable.name + " = " + variable.value + ";\r\n";
    return block;
}

// The order of the lines fixes the numbering in the page: the first picture becomes donnees[0] and
// is reached as "#1". `prefix` leads from the page's own folder to the target folder, empty for
// the main page and "../" for pages in "images".
std::string pictureLines(const Album& album, int box, const std::string& prefix)
{
    std::string lines;
    for (const ListedPicture& picture : album.pictures)
        lines += addDataLine(prefix + picture.address(), picture.name(), picture.sizes,
            picture.byteSize, picture.date, picture.description, box);
    return lines;
}

// The block of layouts 1 to 3; `framed` for the two frame pages of layouts 1 and 2.
std::vector<Variable> listVariables(
    const WebAlbumSettings& settings, const Album& album, bool framed, const std::string& prefix)
{
    const int count = int(album.pictures.size());
    // The names must match what the page scripts read. The switch for the picture's name is "Ltit"
    // in the framed pages, where viewScript asks for it, and "add_title" in the simple page, where
    // simpleScript does. An empty texture must stay empty: a lone "../" would count as an address
    // and be set as the background.
    return {
        {"page_name", scriptText(framed ? settings.album_name : settings.album_name + ".html")},
        {"page_title", scriptText(settings.title)},
        {"title_color", scriptText(hexColour(settings.title_color))},
        {"txt_color", scriptText(hexColour(settings.text_color))},
        {"background_color", scriptText(hexColour(settings.background_color))},
        {"texture", scriptText(album.texture.empty() ? "" : prefix + album.texture)},
        {"font", scriptText("Verdana")},
        {framed ? "Ltit" : "add_title", "1"},
        {"Ldim", "0"},
        {"add_comment", "1"},
        {"Ltai", "0"},
        {"ajust", "0"},
        {"add_shadow", settings.add_shadow != 0 ? "1" : "0"},
        {"pgstat", "1"},
        {"nlign", "1"},
        {"nimg", std::to_string(count)},
    };
}

} // namespace

std::string addDataLine(const std::string& address, const std::string& name,
    const std::string& sizes, const std::string& byteSize, const std::string& date,
    const std::string& description, int box)
{
    const size_t cross = sizes.find('x');
    if (cross == std::string::npos)
        return {};
    // atoi stops at the first character that is no digit, so "640x480x24" gives 640 and 480, and a
    // part without a leading number gives 0. `dimensions` is then rebuilt from the two numbers as
    // "640x480", while the `sizes` field keeps the full text.
    const int width = std::atoi(sizes.substr(0, cross).c_str());
    const int height = std::atoi(sizes.substr(cross + 1).c_str());
    const Size thumbnail = thumbnailSize(width, height, box);
    // atoll reads the leading digits and ignores the unit behind them; an empty text gives 0.
    const long long bytes = std::atoll(byteSize.c_str());
    // Rounds up to whole kilobytes: 12345 bytes give (12345 + 1023) / 1024 = 13, 1024 give 1 and
    // 1025 give 2. Zero stays 0.
    const long long kilobytes = (bytes + 1023) / 1024;
    const std::string dimensions = std::to_string(width) + "x" + std::to_string(height);
    // The order of the fields is a contract with addData in commonScript, which stores them by
    // position: data[3] is the width, data[5] the thumbnail's width, data[7] the kilobytes. A
    // field put in between would shift the indexes used by the page scripts.
    return "addData(" + scriptText(address) + "," + scriptText(name) + "," + scriptText(dimensions)
        + "," + std::to_string(width) + "," + std::to_string(height) + ","
        + std::to_string(thumbnail.width) + "," + std::to_string(thumbnail.height) + ","
        + scriptText(std::to_string(kilobytes) + "KB") + "," + scriptText(sizes) + ","
        + scriptText(byteSize) + "," + scriptText(date) + "," + scriptText(description)
        + ",\"\");\r\n";
}

Result<AlbumOutcome> html_AlbumCreateThumbnailPage(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& installDir, const AlbumProgress& progress)
{
    auto album = gather(settings, listPath, true, progress);
    if (!album)
        return fail(album.message());
    // Only possible once gather has made the folder. If it is empty, the script shows the words
    // "Go to index" in place of the arrow.
    const std::string back = stockPicture(installDir, "prev.gif", *album);
    const int count = int(album->pictures.size());
    // thumbnailScript has its own names, such as "text_color", "background_texture" and "shadow",
    // where listVariables writes "txt_color", "texture" and "add_shadow", so the two lists cannot
    // be swapped. "nlign" is the number of rows for four pictures each, rounded up: 9 pictures
    // give (9 + 3) / 4 = 3 rows.
    const std::vector<Variable> variables{
        {"page_name", scriptText(settings.album_name + ".html")},
        {"page_title", scriptText(settings.title)},
        {"title_color", scriptText(hexColour(settings.title_color))},
        {"text_color", scriptText(hexColour(settings.text_color))},
        {"background_color", scriptText(hexColour(settings.background_color))},
        {"background_texture", scriptText(album->texture)},
        {"font", scriptText("Verdana")},
        {"Ltit", "1"},
        {"Ldim", "0"},
        {"Lcom", "1"},
        {"Ltai", "0"},
        {"ajust", "0"},
        {"shadow", settings.add_shadow != 0 ? "1" : "0"},
        {"pgstat", "1"},
        {"fl", scriptText(back)},
        {"nlign", std::to_string((count + 3) / 4)},
        {"nimg", "4"},
    };
    const int box = thumbnailBox(settings.thumbnail_type);
    // The addData calls stand before commonScript, which defines addData. This works because
    // function declarations take effect for the whole script element before it runs, so both must
    // stay in the same element. The variables have to come first, as their assignments run in
    // order.
    const std::string page = head("Zelmorand Album") + variableBlock(variables)
        + pictureLines(*album, box, "") + commonScript + maximiseScript + thumbnailScript
        + "</script>\r\n</head><body>\r\n<div id=\"album\"></div>\r\n<hr>\r\n" + footer()
        + "</body></html>\r\n";
    if (auto written = writePage(album->mainPage, page); !written)
        return fail("Cannot create the HTML file! " + written.message());
    return outcomeOf(*album);
}

Result<AlbumOutcome> html_AlbumCreateSimplePage(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& /*installDir*/, const AlbumProgress& progress)
{
    auto album = gather(settings, listPath, true, progress);
    if (!album)
        return fail(album.message());
    const int box = thumbnailBox(settings.thumbnail_type);
    // The script fills the empty "album" div once the page is loaded. The body's id "top" is the
    // goal of the link below the pictures.
    const std::string page = head("Zelmorand Album")
        + variableBlock(listVariables(settings, *album, false, "")) + pictureLines(*album, box, "")
        + commonScript + maximiseScript + simpleScript
        + "</script>\r\n</head><body id=\"top\">\r\n<div id=\"album\"></div>\r\n"
          "<p class=\"top\"><a href=\"#top\">Top</a></p>\r\n<hr>\r\n"
        + footer() + "</body></html>\r\n";
    if (auto written = writePage(album->mainPage, page); !written)
        return fail(written.message());
    return outcomeOf(*album);
}

namespace {

// Layouts 1 and 2: a frame set over a list frame and a view frame, both pages in "images".
Result<AlbumOutcome> framedAlbum(const WebAlbumSettings& settings, const fs::path& listPath,
    const char* listScript, const AlbumProgress& progress)
{
    auto album = gather(settings, listPath, true, progress);
    if (!album)
        return fail(album.message());
    const int box = thumbnailBox(settings.thumbnail_type);
    const std::string frames = head("Zelmorand Album") + "<script>\r\n" + maximiseScript
        + "</script>\r\n</head>\r\n"
          "<frameset cols=\"200,*\" framespacing=\"1\" border=\"0\" frameborder=\"0\">\r\n"
          "<frame name=\"sommaire\" src=\"images/sommaire.html\" scrolling=\"auto\" "
          "noresize>\r\n"
          "<frame name=\"principal\" src=\"images/files.html\" scrolling=\"auto\" noresize>\r\n"
          "<noframes><body>Cette page utilise des cadres, mais votre navigateur ne les prend pas "
          "en charge.</body></noframes>\r\n</frameset></html>\r\n";
    // Both inner pages lie in "images", hence "../" for the texture here and for the pictures
    // below. They get the same variables and lines, so that number n in the list frame names the
    // same picture in the view frame.
    const std::string block = variableBlock(listVariables(settings, *album, true, "../"));
    const std::string lines = pictureLines(*album, box, "../");
    // The parameter `listScript` hides the constant of that name, so the shared part needs the
    // "html::" in front. It defines listPage, which the layout's own script then calls.
    const std::string list = head("Zelmorand Album") + block + lines + commonScript
        + html::listScript + listScript
        + "</script>\r\n<base target=\"principal\">\r\n</head><body>\r\n<div "
          "id=\"album\"></div>\r\n</body></html>\r\n";
    const std::string view = head("Zelmorand Album") + block + lines + commonScript + viewScript
        + "</script>\r\n</head><body>\r\n<div id=\"album\"></div>\r\n<hr>\r\n" + footer()
        + "</body></html>\r\n";
    // The two inner pages are written before the main page, so the frame set is only put in place
    // once the pages it loads exist. A failure on the way returns at once and leaves the main page
    // untouched.
    if (auto written = writePage(album->pictureFolder / "sommaire.html", list); !written)
        return fail(written.message());
    if (auto written = writePage(album->pictureFolder / "files.html", view); !written)
        return fail(written.message());
    if (auto written = writePage(album->mainPage, frames); !written)
        return fail(written.message());
    return outcomeOf(*album);
}

} // namespace

Result<AlbumOutcome> html_AlbumCreateTitlesPage(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& /*installDir*/, const AlbumProgress& progress)
{
    return framedAlbum(settings, listPath, titleListScript, progress);
}

Result<AlbumOutcome> html_AlbumCreateImagettesPage(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& /*installDir*/, const AlbumProgress& progress)
{
    return framedAlbum(settings, listPath, thumbnailListScript, progress);
}

Result<AlbumOutcome> html_AlbumCreateSlideShow(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& installDir, const AlbumProgress& progress)
{
    // Sizes are not needed: this layout shows pictures at a fixed width and writes no addDataLine,
    // so pictures without a usable size are kept.
    auto album = gather(settings, listPath, false, progress);
    if (!album)
        return fail(album.message());
    // The stock background is copied only when there is no texture.
    const std::string background
        = album->texture.empty() ? stockPicture(installDir, "cloud.gif", *album) : album->texture;
    std::string options;
    // The label shows the key from the list, which may skip numbers, as in 1, 2, 4. The script
    // moves by the position of the options, so such gaps do not disturb it.
    for (const ListedPicture& picture : album->pictures)
        options += "<option value=\"" + escapeHtml(picture.address()) + "\">"
            + std::to_string(picture.key) + " - " + escapeHtml(picture.name()) + "</option>\r\n";
    // The ids of the picture, the select box and the buttons are looked up by slideShowScript. The
    // button's value "Show" also matters, as the script reads it as the state of the show.
    const std::string page = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n"
                             "<title>Zelmorand Slide Show</title>\r\n"
                             "<meta name=\"author\" content=\"Quilbrek\">\r\n"
                             "<meta name=\"description\" content=\"Zelmorand HTML Album\">\r\n"
                             "<style>\r\n"
        + std::string(albumStyle) + "</style>\r\n<script>\r\n" + slideShowScript
        + "</script>\r\n</head>\r\n<body class=\"slides\" style=\"background-image: url('"
        + escapeHtml(background)
        + "')\">\r\n<form name=\"slideform\"><table class=\"slideshow\">\r\n"
          "<tr><th>Slide Show</th></tr>\r\n"
          "<tr><td><img name=\"show\" id=\"show\" class=\"slide\" width=\"320\" "
          "alt=\"\"></td></tr>\r\n"
          "<tr><td><select name=\"slide\" id=\"slide\">\r\n"
        + options
        + "</select></td></tr>\r\n<tr><td>"
          "<input type=\"button\" id=\"toFirst\" value=\"|&lt;&lt;\" title=\"First image\">\r\n"
          "<input type=\"button\" id=\"toPrevious\" value=\"&lt;&lt;\" title=\"Previous "
          "Image\">\r\n"
          "<input type=\"button\" id=\"slidebutton\" name=\"slidebutton\" value=\"Show\" "
          "title=\"Begin the Show\">\r\n"
          "<input type=\"button\" id=\"toNext\" value=\"&gt;&gt;\" title=\"Next Image\">\r\n"
          "<input type=\"button\" id=\"toLast\" value=\"&gt;&gt;|\" title=\"Last Image\">\r\n"
          "</td></tr>\r\n</table></form>\r\n</body></html>\r\n";
    if (auto written = writePage(album->mainPage, page); !written)
        return fail(written.message());
    return outcomeOf(*album);
}

Result<AlbumOutcome> html_AlbumCreateDefilement(const WebAlbumSettings& settings,
    const fs::path& listPath, const fs::path& installDir, const AlbumProgress& progress)
{
    auto album = gather(settings, listPath, false, progress);
    if (!album)
        return fail(album.message());
    const std::string cloud = stockPicture(installDir, "cloud.gif", *album);
    const std::string topName = settings.album_name + "-top.html";
    const std::string bottomName = settings.album_name + "-bottom.html";
    // The name goes into an address and then into an attribute, so it is escaped for both: the
    // album "My Album" gives "My%20Album-bottom.html". The file itself is written under the
    // unescaped name.
    const std::string bottomAddress = escapeHtml(addressOf(bottomName));
    const std::string frames
        = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n"
          "<title>Zelmorand HTML Album</title>\r\n"
          "<meta name=\"author\" content=\"Zelmorand HTML Album\">\r\n</head>\r\n"
          "<frameset rows=\"140,*\" cols=\"*\" frameborder=\"NO\" border=\"0\" "
          "framespacing=\"0\" bordercolor=\"#000000\">\r\n<frame src=\""
        + escapeHtml(addressOf(topName))
        + "\" name=\"top\" scrolling=\"NO\" noresize>\r\n<frame src=\"" + bottomAddress
        + "\" name=\"bottom\" noresize>\r\n"
          "<noframes><body bgcolor=\"#FFFFFF\"></body></noframes>\r\n</frameset></html>\r\n";
    std::string strip;
    std::string shown;
    // Counts positions from 1 instead of using the picture's key. The bottom page reads "#3" as
    // donnees[2], so a key after a gap in the list would open the wrong picture.
    int number = 0;
    for (const ListedPicture& picture : album->pictures) {
        ++number;
        strip += "<a href=\"" + bottomAddress + "#" + std::to_string(number)
            + "\" target=\"bottom\"><img src=\"" + escapeHtml(picture.address())
            + "\" width=\"100\" alt=\"" + escapeHtml(picture.name()) + "\"></a>\r\n";
        // This page declares its own addData with two fields, address and name, unlike the long
        // line of layouts 0 to 3.
        shown += "addData(" + scriptText(picture.address()) + "," + scriptText(picture.name())
            + ");\r\n";
    }
    // Single quotes, because the value sits inside a double-quoted style attribute. Without the
    // stock picture no url() is written.
    const std::string background = cloud.empty() ? "" : "url('" + escapeHtml(cloud) + "')";
    const std::string top = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n"
                            "<title>Zelmorand HTML Album</title>\r\n<style>\r\n"
        + std::string(albumStyle) + "</style>\r\n<script>\r\n" + stripScript
        + "</script>\r\n</head>\r\n<body class=\"strip\" style=\"background-image: " + background
        + "\">\r\n<table class=\"strip\"><tr><td>\r\n" + strip
        + "  </td></tr>\r\n</table>\r\n</body>\r\n</html>\r\n";
    const std::string bottom = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n"
                               "<title>Zelmorand HTML Album</title>\r\n<style>\r\n"
        + std::string(albumStyle) + "</style>\r\n<script>\r\nvar donnees = [];\r\n"
        + "function addData(address, title) { donnees.push([address, title]); }\r\n" + shown
        + stripViewScript
        + "</script>\r\n</head>\r\n<body class=\"view\" style=\"background-image: " + background
        + "\">\r\n<table class=\"view\"><tr><td>"
          "<img id=\"show\" name=\"show\" class=\"slide\" width=\"320\" alt=\"\">"
          "<p id=\"imageTitle\"></p><p id=\"imageDesc\"></p></td></tr></table>\r\n"
          "</body></html>\r\n";
    // Both frames go to disk before the main page that loads them, and the first failure ends the
    // work there.
    if (auto written = writePage(album->target / topName, top); !written)
        return fail(written.message());
    if (auto written = writePage(album->target / bottomName, bottom); !written)
        return fail(written.message());
    if (auto written = writePage(album->mainPage, frames); !written)
        return fail(written.message());
    return outcomeOf(*album);
}

Result<AlbumOutcome> createAlbum(const WebAlbumSettings& settings, const fs::path& listPath,
    const fs::path& installDir, const AlbumProgress& progress)
{
    // The numbers are the stored values of `page_type`, so a new layout needs a new number and the
    // old ones must keep their meaning. An unknown number fails before the list is read or a
    // folder is made.
    switch (settings.page_type) {
    case 0:
        return html_AlbumCreateThumbnailPage(settings, listPath, installDir, progress);
    case 1:
        return html_AlbumCreateTitlesPage(settings, listPath, installDir, progress);
    case 2:
        return html_AlbumCreateImagettesPage(settings, listPath, installDir, progress);
    case 3:
        return html_AlbumCreateSimplePage(settings, listPath, installDir, progress);
    case 4:
        return html_AlbumCreateSlideShow(settings, listPath, installDir, progress);
    case 5:
        return html_AlbumCreateDefilement(settings, listPath, installDir, progress);
    default:
        return fail("unknown album layout " + std::to_string(settings.page_type));
    }
}

} // namespace zel::html
