/*
 * Writes a slide show as one page text stored under two names, .hta and .html, beside JPEG
 * versions of the pictures. writeHtaPage checks the options, makes the folder and passes each
 * picture to placeJpeg, which returns the file name actually used. htaPage then builds the text
 * from those names, and the two pages are written last. A picture that cannot be placed is left
 * out with its reason; the album fails only when none remains.
 */
#include "publish/slideshow/HtaPage.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"
#include "documents/html/AlbumFrame.h"

#include <cstdio>
#include <system_error>

namespace zel::publish {

namespace {

namespace fs = std::filesystem;

const char* yesNo(int value)
{
    // The options are ints used as flags; any value but 0 counts as "yes".
    return value != 0 ? "yes" : "no";
}

bool sameBytes(const fs::path& first, const fs::path& second)
{
    // Reads both files whole. If either cannot be read they count as different, and the caller
    // then picks a free name instead of reusing the file.
    auto a = readFile(first);
    auto b = readFile(second);
    return a && b && *a == *b;
}

// "B.jpg" in the folder, or the next free name when another file has it. A JPEG source that is
// already there is used as it is.
Result<std::string> placeJpeg(const fs::path& source, const fs::path& folder)
{
    const std::string extension = lowerExtension(source);
    const bool jpeg = extension == ".jpg";
    const fs::path wanted = folder / (source.stem().string() + ".jpg");
    // Making the album again in the same folder therefore reuses the JPEG copies from the last
    // time and adds no duplicates. sameFile covers a source that already lies in the album folder.
    if (jpeg && (sameFile(source, wanted) || (isRegularFile(wanted) && sameBytes(source, wanted))))
        return wanted.filename().string();
    // An existing file is not overwritten. Of a/x.png and b/x.png the first becomes x.jpg, and the
    // second finds that name taken and gets a free one.
    const fs::path target = fs::exists(wanted) ? freeName(wanted) : wanted;
    if (jpeg) {
        // A JPEG is copied byte for byte, which spares it a second lossy compression.
        auto bytes = readFile(source);
        if (!bytes)
            return fail(bytes.error());
        if (auto written = writeFileAtomically(target, *bytes); !written)
            return fail(written.error());
        return target.filename().string();
    }
    auto picture = convert::loadPicture(source);
    if (!picture)
        return fail(picture.error());
    // Only the first frame is used, so an animated GIF becomes a still picture.
    auto first = picture->image.frame(0);
    if (!first)
        return fail(first.error());
    magick::WriteOptions options;
    options.coder = "JPEG";
    options.depth = 8;
    if (auto written = first->writeFile(target, options); !written)
        return fail(written.error());
    return target.filename().string();
}

} // namespace

// pictureFiles and names run in parallel: names needs an entry for each picture file, as both are
// read with the same index.
std::string htaPage(const HtaOptions& options, const std::vector<std::string>& pictureFiles,
    const std::vector<std::string>& names)
{
    using html::escapeHtml;
    using html::escapeScript;
    const std::string border = options.border != 0 ? "1" : "0";
    const std::string colour
        = options.border != 0 ? hexColour(uint32_t(options.borderColour)) : "白色";
    std::string images;
    std::string texts;
    for (size_t i = 0; i < pictureFiles.size(); ++i) {
        // The file name is first turned into an address and then escaped for the script string
        // around it. The order matters, because the script escaping has to cover the final text.
        images += "images[" + std::to_string(i) + "] = \""
            + escapeScript(html::addressOf(pictureFiles[i])) + "\";\r\n";
        texts += "texte[" + std::to_string(i) + "] = \"" + escapeScript(names[i]) + "\";\r\n";
    }
    // The page's script shows a picture only after a click, so the first picture and its name are
    // put directly into the HTML. They are escaped for HTML there, unlike the script arrays above.
    const std::string first = pictureFiles.empty() ? "" : html::addressOf(pictureFiles.front());
    const std::string firstName = names.empty() ? "" : names.front();
    // The hta:application element matters to the HTA host only; a browser ignores it, so one text
    // serves both files. resizeTo sits in a try block so that an error there cannot stop the rest
    // of the script. Reading offsetWidth between removing and adding the class forces a layout,
    // without which the fade would not start again. The buttons wrap around: with 3 pictures, next
    // goes from 2 to 0 and previous from 0 to 2. For a window of 800 x 600 the table is 760 x 480.
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">\r\n<title>"
        + escapeHtml(options.name)
        + "</title>\r\n<hta:application id=\"HTApp\"\r\n"
          "\tapplicationname=\"Zelmorand Diaporama\"\r\n"
          "\tborder=\"thin\"\r\n"
          "\tborderstyle=\"static\"\r\n"
          "\tcaption=\"yes\"\r\n"
          "\tcontextmenu=\""
        + yesNo(options.contextMenu)
        + "\"\r\n"
          "\ticon=\"\"\r\n"
          "\tinnerborder=\"yes\"\r\n"
          "\tmaximizebutton=\""
        + yesNo(options.maximizeButton)
        + "\"\r\n"
          "\tminimizebutton=\""
        + yesNo(options.minimizeButton)
        + "\"\r\n"
          "\tnavigable=\"yes\"\r\n"
          "\tscroll=\"yes\"\r\n"
          "\tscrollflat=\"yes\"\r\n"
          "\tshowintaskbar=\"yes\"\r\n"
          "\tsingleinstance=\"yes\"\r\n"
          "\tsysmenu=\""
        + yesNo(options.systemMenu)
        + "\"\r\n"
          "\tversion=\"1.0\"\r\n"
          "\twindowstate=\"normal\">\r\n"
          "<style>\r\n"
          "img#picture { max-width: 100%; max-height: 400px; }\r\n"
          ".fade { animation: fade 0.6s ease-in; }\r\n"
          "@keyframes fade { from { opacity: 0; } to { opacity: 1; } }\r\n"
          "</style>\r\n"
          "<script>\r\n"
          "try { window.resizeTo("
        + std::to_string(options.width) + "," + std::to_string(options.height)
        + "); } catch (e) {}\r\n"
          "var compteur = 0;\r\n"
          "var nbreImages = "
        + std::to_string(pictureFiles.size())
        + ";\r\n"
          "var texte = new Array(nbreImages);\r\n"
          "var images = new Array(nbreImages);\r\n"
        + texts + images
        + "function montre(form) {\r\n"
          "  var picture = document.getElementById('picture');\r\n"
          "  picture.src = images[compteur];\r\n"
          "  picture.classList.remove('fade');\r\n"
          "  void picture.offsetWidth;\r\n"
          "  picture.classList.add('fade');\r\n"
          "  form.commentaire.value = texte[compteur];\r\n"
          "}\r\n"
          "function precedente(form) {\r\n"
          "  compteur = compteur <= 0 ? nbreImages - 1 : compteur - 1;\r\n"
          "  montre(form);\r\n"
          "}\r\n"
          "function suivante(form) {\r\n"
          "  compteur = compteur >= nbreImages - 1 ? 0 : compteur + 1;\r\n"
          "  montre(form);\r\n"
          "}\r\n"
          "document.addEventListener('DOMContentLoaded', function () {\r\n"
          "  var form = document.forms.album;\r\n"
          "  document.getElementById('previous').addEventListener('click', function () { "
          "precedente(form); });\r\n"
          "  document.getElementById('next').addEventListener('click', function () { "
          "suivante(form); });\r\n"
          "  document.getElementById('close').addEventListener('click', function () { "
          "self.close(); });\r\n"
          "});\r\n"
          "</script>\r\n"
          "</head>\r\n"
          "<body bgcolor=\"black\">\r\n"
          "<form name=\"album\">\r\n"
          "<table width=\""
        + std::to_string(options.width - 40) + "\" height=\"" + std::to_string(options.height - 120)
        + "\" border=\"" + border + "\" bordercolor=\"" + colour
        + "\">\r\n"
          "<tr><td colspan=\"3\" height=\"410\" align=\"center\"><img id=\"picture\" src=\""
        + escapeHtml(first)
        + "\" border=\"0\" alt=\"\"></td></tr>\r\n"
          "<tr height=\"30\">\r\n"
          "<td><input type=\"button\" id=\"previous\" value=\"上一幅\"></td>\r\n"
          "<td align=\"center\"><input type=\"text\" name=\"commentaire\" size=\"40\" value=\""
        + escapeHtml(firstName)
        + "\"></td>\r\n"
          "<td align=\"right\"><input type=\"button\" id=\"next\" value=\"下一幅\">\r\n"
          "<input type=\"button\" id=\"close\" value=\"关闭\"></td>\r\n"
          "</tr>\r\n"
          "</table>\r\n"
          "</form>\r\n"
          "</body>\r\n"
          "</html>";
}

Result<HtaOutcome> writeHtaPage(const HtaOptions& options,
    const std::vector<std::filesystem::path>& pictures,
    const std::function<bool(int done, int count)>& progress)
{
    if (options.folder.empty())
        return fail("请输入目标文件夹的名称。");
    // The name becomes a file name inside the folder, and a slash would lead to a different one.
    if (options.name.empty() || options.name.find('/') != std::string::npos || options.name == "."
        || options.name == "..")
        return fail("请输入网页相册的名称。");
    const fs::path folder(options.folder);
    std::error_code error;
    // A folder that already exists is no error here; missing parent folders are made as well.
    fs::create_directories(folder, error);
    if (error)
        return fail("cannot make the folder " + folder.string() + ": " + error.message());
    HtaOutcome outcome;
    std::vector<std::string> files;
    std::vector<std::string> names;
    int done = 0;
    for (const fs::path& picture : pictures) {
        // Called before each picture with the number already handled, so three pictures report 0,
        // 1 and 2. An empty function is allowed and means no reports and no stopping. After a stop
        // no page is written, but the pictures placed so far stay in the folder.
        if (progress && !progress(done++, int(pictures.size())))
            return fail("stopped");
        auto placed = placeJpeg(picture, folder);
        if (!placed) {
            outcome.leftOut.emplace_back(picture, placed.error());
            continue;
        }
        // Both lists grow together and only for placed pictures, which keeps the indexes equal for
        // htaPage. The caption comes from the source's name, even when the copy got another one.
        files.push_back(*placed);
        names.push_back(picture.stem().string());
    }
    if (files.empty()) {
        if (outcome.leftOut.empty())
            return fail("none of the pictures could be read");
        // The first picture's error is copied whole and only its message is extended, so the
        // caller sees one concrete cause with the file name. An empty list of pictures has no such
        // cause and gets the plain message above.
        Error first = outcome.leftOut.front().second;
        first.message = "none of the pictures could be read: "
            + outcome.leftOut.front().first.filename().string() + ": " + first.message;
        return fail(std::move(first));
    }
    // Built after the loop, because placeJpeg may have chosen other file names than the sources
    // have.
    const std::string page = htaPage(options, files, names);
    outcome.application = folder / (options.name + ".hta");
    outcome.page = folder / (options.name + ".html");
    // Written after the pictures, so a page never appears before the files it refers to. If the
    // second write fails, the .hta file is already in place.
    for (const fs::path& target : {outcome.application, outcome.page})
        if (auto written = writeFileAtomically(target, asBytes(page)); !written)
            return fail(written.error());
    // Counts the pictures in the album, without those left out.
    outcome.pictures = int(files.size());
    return outcome;
}

} // namespace zel::publish
