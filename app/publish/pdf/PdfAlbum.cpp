#include "publish/pdf/PdfAlbum.h"

#include "base/SafeFile.h"
#include "base/Version.h"
#include "convert/Loader.h"
#include "documents/pdf/PdfScript.h"
#include "magick/Operations.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace zel::publish {

namespace {

constexpr int topMargin = 75;
constexpr int bottomMargin = 25;
constexpr int captionStep = 15;
constexpr int firstCaptionGap = 20;

int fontNumber(int titleFontType)
{
    const int index = std::clamp(titleFontType, 0, 12);
    return index <= 7 ? index + 1 : index + 2;
}

int sizeOr(int size, int fallback)
{
    return size > 0 ? size : fallback;
}

// A text of the user's as the script prints it; line ends are kept where `lines` is set.
std::string printed(const std::string& text, bool lines = false)
{
    if (!lines)
        return pdf::scriptText(text);
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += pdf::scriptText(line);
        if (end == std::string::npos)
            return out;
        out += "\r\n";
        start = end + 1;
    }
}

std::string format(const char* pattern, auto... values)
{
    char line[2048];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

} // namespace

int captionLines(const core::AlbumPdfOptions& options)
{
    if (!options.display_enhancements)
        return 0;
    return (options.display_name ? 1 : 0) + (options.display_size ? 1 : 0)
        + (options.display_kb ? 1 : 0);
}

static int captionSpace(const core::AlbumPdfOptions& options)
{
    const int lines = captionLines(options);
    return lines == 0 ? 0 : firstCaptionGap + captionStep * (lines - 1) + 5;
}

std::pair<int, int> pictureLimits(
    const core::AlbumPdfOptions& options, int pageWidth, int pageHeight, int width, int height)
{
    const int available = pageHeight - topMargin - bottomMargin - captionSpace(options);
    return {width > pageWidth ? pageWidth - 100 : width,
        height > available ? std::max(available, 1) : height};
}

PictureLayout placePicture(
    const core::AlbumPdfOptions& options, int pageWidth, int pageHeight, int width, int height)
{
    PictureLayout place;
    place.x = options.center_image ? std::max((pageWidth - width) / 2, 0) : 0;
    const int bottom = bottomMargin + captionSpace(options);
    const int top = pageHeight - topMargin;
    place.y = options.center_image ? bottom + std::max((top - bottom - height) / 2, 0)
                                   : std::max(top - height, bottom);
    place.captionY = place.y - firstCaptionGap;
    return place;
}

std::string albumScript(const core::AlbumPdfOptions& options, const std::string& comment,
    const std::vector<AlbumPage>& pages)
{
    const auto [width, height] = pdf::albumPageSize({options.page, options.orientation});
    const int titleSize = sizeOr(options.title_font_size, 14);
    const int commentSize = sizeOr(options.comment_font_size, 12);
    const std::string title = printed(options.title);
    std::string script;
    if (options.outline)
        script += format("[/F%d %d Tf 2 Tr 0 1 0 rg 3 0 0 %d 5 %d Tm]",
            fontNumber(options.title_font_type), titleSize, titleSize, height / 2);
    else
        script += format("[/F%d %d Tf 2 Tr 1 1 0 rg 3 0 0 5 10 %d Tm]",
            fontNumber(options.title_font_type), titleSize, height - titleSize - 50);
    script += title + "\r\n<outline 1 [" + title + "]>\r\n\r\n";

    if (options.add_a_comment) {
        script += "\\f\r\n<outline 2 [注释]>\r\n";
        script += format("[/F5 %d Tf 1 0 0 1 50 %d Tm 25 TL]", commentSize, height - 112);
        script += printed(comment, true);
        script += options.comment_from_file ? "\r\n" : "[/F1 20 Tf 1 0 0 rg]\r\n\r\n";
    }

    script += "\\f\r\n<outline 2 [图像]>\r\n\r\n";
    script += format("图像数: %d\r\n", int(pages.size()));
    for (const AlbumPage& page : pages)
        script += "        " + printed(page.source.filename().string()) + "\r\n";
    script += "\r\n\r\n\r\n由 " + std::string(productNameAndVersion) + " 制作\r\n";

    for (const AlbumPage& page : pages) {
        script += "\\f\r\n";
        if (!page.readable)
            continue;
        const int w = page.image.width;
        const int h = page.image.height;
        const PictureLayout place = placePicture(options, width, height, w, h);
        // The name is only read up to "|"; the picture itself comes from the table.
        std::string name = page.source.filename().string();
        for (char& c : name)
            if (std::string_view("|<>[]{}*\\").find(c) != std::string_view::npos)
                c = '_';
        script += format("<jpg 1 %d %d %s|>\r\n<pict 1>\r\n", w, h, name.c_str());
        script += format("{q %d 0 0 %d %d %d cm /Im1 Do Q}\r\n", w, h, place.x, place.y);
        script += "<outline 3 [" + printed(page.source.stem().string()) + "]>\r\n";
        if (!options.display_enhancements)
            continue;
        int y = place.captionY;
        const std::string at = format("[/F5 %d Tf 1 0 0 1 %d %%d Tm 25 TL]", commentSize, place.x);
        if (options.display_name) {
            script += format(at.c_str(), y) + printed(page.source.filename().string()) + "\r\n";
            y -= captionStep;
        }
        if (options.display_size) {
            script += format(at.c_str(), y) + format("%d x %d\r\n", w, h);
            y -= captionStep;
        }
        if (options.display_kb)
            script += format(at.c_str(), y) + format("%lld 字节\r\n", page.bytes);
    }
    return script;
}

Result<AlbumPage> preparePicture(
    const core::AlbumPdfOptions& options, const fs::path& source, const fs::path& workFolder)
{
    auto loaded = convert::loadPicture(source);
    if (!loaded)
        return fail(loaded.error());
    magick::Image picture = std::move(loaded->image);
    if (picture.frameCount() > 1) {
        auto first = picture.frame(0);
        if (!first)
            return fail(first.error());
        picture = std::move(*first);
    }
    bool changed = false;
    auto apply = [&](std::vector<std::string> words) -> Status {
        auto done = magick::withOptions(picture, words);
        if (!done)
            return fail(done.error());
        picture = std::move(*done);
        changed = true;
        return ok();
    };
    if (picture.hasAlpha())
        if (auto flat = apply({"-background", "white", "-alpha", "remove", "-alpha", "off"}); !flat)
            return fail(flat.error());
    if (options.frame)
        if (auto framed = apply({"-frame", "15x15+5+5"}); !framed)
            return fail(framed.error());

    const auto [pageWidth, pageHeight] = pdf::albumPageSize({options.page, options.orientation});
    const auto [limitWidth, limitHeight]
        = pictureLimits(options, pageWidth, pageHeight, picture.width(), picture.height());
    if (limitWidth < picture.width() || limitHeight < picture.height()) {
        const double scale = std::min(
            double(limitWidth) / picture.width(), double(limitHeight) / picture.height());
        auto fitted = picture.resized(std::max(1, int(std::floor(picture.width() * scale))),
            std::max(1, int(std::floor(picture.height() * scale))));
        if (!fitted)
            return fail(fitted.error());
        picture = std::move(*fitted);
        changed = true;
    }

    AlbumPage page;
    page.source = source;
    page.readable = true;
    std::error_code error;
    page.bytes = (long long)fs::file_size(source, error);
    page.image.width = picture.width();
    page.image.height = picture.height();
    if (!changed && picture.format() == "JPEG") {
        page.image.path = source;
        return page;
    }
    page.image.path = freeName(workFolder / (source.stem().string() + ".jpg"));
    if (auto written
        = picture.writeFile(page.image.path, {.coder = "JPEG", .quality = 90, .depth = 8});
        !written)
        return fail(written.error());
    return page;
}

Result<AlbumOutcome> makePdfAlbum(const core::AlbumPdfOptions& options, const std::string& name,
    const std::vector<fs::path>& files, const fs::path& workFolder, WorkProgress& progress)
{
    const fs::path folder(options.album_target);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return fail("the folder " + folder.string() + " does not exist");
    AlbumOutcome outcome;
    outcome.pdf = folder / (name + ".pdf");
    for (const fs::path& file : files)
        if (sameFile(file, outcome.pdf))
            return fail(outcome.pdf.string() + " is one of the album's own pictures");

    std::string comment;
    if (options.add_a_comment) {
        comment = options.comment;
        if (options.comment_from_file) {
            auto text = readFile(options.comment_file, 1 << 20);
            if (!text)
                return fail("无法打开注释文件!");
            comment = std::string(asText(asBytes(*text)));
        }
    }

    std::vector<AlbumPage> pages;
    std::vector<pdf::PdfAlbumImage> images;
    const int count = int(files.size());
    for (int index = 0; index < count; ++index) {
        if (progress.stopped())
            return fail("the album was stopped");
        const fs::path& file = files[size_t(index)];
        progress.step(index, count, QString::fromStdString(file.filename().string()));
        auto prepared = preparePicture(options, file, workFolder);
        if (!prepared) {
            outcome.unreadable.push_back(file);
            pages.push_back({file, false, {}, 0});
            continue;
        }
        images.push_back(prepared->image);
        pages.push_back(std::move(*prepared));
    }
    progress.step(count, count, QString::fromStdString(outcome.pdf.filename().string()));
    const fs::path script = freeName(workFolder / "zelm.txt");
    if (auto written = writeFileAtomically(script, asBytes(albumScript(options, comment, pages)));
        !written)
        return fail(written.error());
    if (auto made = pdf::makePdf(script, outcome.pdf, {options.page, options.orientation}, images);
        !made)
        return fail(made.error());
    return outcome;
}

} // namespace zel::publish
