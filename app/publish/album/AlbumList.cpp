/*
 * Writes the profile file that lists an album's pictures, and copies the HTML options into the
 * settings of the page builder. Each row is checked by extension, then for its byte count, then by
 * reading its picture header; a row that passes gets the next number as its key in four sections.
 * Pictures that fail are collected with their reason and do not stop the run. The file is saved
 * once, after the last row, so a stopped run writes none.
 */
#include "publish/album/AlbumList.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "magick/Image.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace zel::publish {

namespace fs = std::filesystem;

// Judges by the extension alone, in lower case, so "A.JPG" passes; the content is first looked at
// in writeAlbumList().
bool isAlbumPicture(const fs::path& path)
{
    const std::string extension = lowerExtension(path);
    return extension == ".gif" || extension == ".jpg" || extension == ".jpeg" || extension == ".png"
        || extension == ".bmp";
}

// Gives an empty text when the time cannot be read; the picture is still listed then.
std::string albumDate(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return {};
    // File times have a clock of their own and must be moved to the system clock before
    // to_time_t().
    const std::time_t seconds
        = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts months from 0 and years from 1900: month 2, day 5, year 124 at 14:07 gives
    // "03/05/2024  14:07".
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%d  %02d:%02d", local.tm_mon + 1, local.tm_mday,
        local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

Result<AlbumListOutcome> writeAlbumList(const std::vector<fs::path>& rows, const fs::path& listPath,
    const std::function<bool(int done, int count)>& progress)
{
    // Escaped, so that a file name that is no UTF-8 keeps its bytes and leaves the others as
    // they are.
    ProfileFile list(ProfileFile::LineBreaks::Escaped);
    list.setInteger("FILES", "nb", int(rows.size()));
    AlbumListOutcome outcome;
    int done = 0;
    for (const fs::path& row : rows) {
        // Told before the row is read, so the first call reports 0 and the last one less than the
        // count. Rows of other kinds count too.
        if (progress && !progress(done++, int(rows.size())))
            return fail("stopped");
        if (!isAlbumPicture(row))
            continue;
        std::error_code error;
        const auto bytes = fs::file_size(row, error);
        if (error) {
            outcome.leftOut.emplace_back(row, Error{error.message()});
            continue;
        }
        // Width and height are all that is needed, so the pixels are not read.
        magick::ReadOptions ping;
        ping.pingOnly = true;
        auto picture = magick::Image::readFile(row, ping);
        if (!picture) {
            outcome.leftOut.emplace_back(row, picture.error());
            continue;
        }
        // Counted up after both checks, so a failed row uses no number: good, bad, good gives 1
        // and 2.
        const std::string key = std::to_string(++outcome.pictures);
        list.set("FILES", key, row.string());
        list.set("DATES", key, albumDate(row));
        list.set("SIZES", key,
            std::to_string(picture->width()) + "x" + std::to_string(picture->height()));
        list.set("TAILLE", key, std::to_string(bytes) + " 字节");
    }
    if (auto saved = list.save(listPath); !saved)
        return fail(saved.error());
    return outcome;
}

// Copies field by field, so a new option has to be added here to reach the pages.
html::WebAlbumSettings albumSettingsFrom(const core::HtmlOptions& options)
{
    html::WebAlbumSettings settings;
    settings.album_name = options.album_name;
    settings.album_target = options.album_target;
    settings.author = options.author;
    settings.texture_path = options.texture_path;
    settings.page_type = options.page_type;
    settings.thumbnail_type = options.thumbnail_type;
    settings.title = options.title;
    settings.title_color = uint32_t(options.title_color);
    settings.text_color = uint32_t(options.text_color);
    settings.background_color = uint32_t(options.background_color);
    settings.launch = options.launch;
    settings.add_name = options.add_name;
    settings.add_data = options.add_data;
    settings.add_comments = options.add_comments;
    settings.add_shadow = options.add_shadow;
    settings.open_after_creation = options.open_after_creation;
    return settings;
}

} // namespace zel::publish
