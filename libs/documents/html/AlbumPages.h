// The six layouts of a web album. Each builder reads the album list (the pictures, their sizes,
// byte counts and dates), copies the pictures into the album's "images" folder and writes the
// pages. Pages are UTF-8, address everything relative to themselves, so the album still works
// when its folder is moved or uploaded, and draw their content with scripts of our own.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::html {

// What the web album sheet edits. Colours are stored as 0x00BBGGRR.
struct WebAlbumSettings
{
    std::string album_name; // the main page is this name with ".html"
    std::string album_target; // the folder of the pages and of "images"
    std::string author; // kept, shown by no page
    std::string texture_path; // a background picture; empty for the plain colour
    int page_type = 0; // the layout, 0 to 5
    int thumbnail_type = 0; // the thumbnail box: 0 = 100, 1 = 170, 2 = 200, 3 = 300 pixels
    std::string title;
    uint32_t title_color = 0;
    uint32_t text_color = 0;
    uint32_t background_color = 0;
    int launch = 0;
    int add_name = 0;
    int add_data = 0;
    int add_comments = 0;
    int add_shadow = 0;
    int open_after_creation = 0; // the caller opens `mainPage` when set
};

// Told how many pictures of how many are copied; returning false stops the album before any page
// is written.
using AlbumProgress = std::function<bool(int done, int count)>;

struct AlbumOutcome
{
    std::filesystem::path mainPage;
    int pictures = 0; // shown in the pages
    std::vector<std::string> leftOut; // listed pictures that could not be copied, with the reason
};

// The layouts. `installDir` holds the folder "html" with the stock pictures "prev.gif" and
// "cloud.gif". An album without pictures fails before any page is touched, so an existing album
// of that name keeps its pages.
Result<AlbumOutcome> html_AlbumCreateThumbnailPage(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});
Result<AlbumOutcome> html_AlbumCreateTitlesPage(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});
Result<AlbumOutcome> html_AlbumCreateImagettesPage(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});
Result<AlbumOutcome> html_AlbumCreateSimplePage(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});
Result<AlbumOutcome> html_AlbumCreateSlideShow(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});
Result<AlbumOutcome> html_AlbumCreateDefilement(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});

// The builder of `settings.page_type`; a layout outside 0 to 5 fails.
Result<AlbumOutcome> createAlbum(const WebAlbumSettings& settings,
    const std::filesystem::path& listPath, const std::filesystem::path& installDir,
    const AlbumProgress& progress = {});

// One picture's script line of layouts 0 to 3: addData("address","name","WxH",W,H,tw,th,
// "size","sizes","bytes","date","description",""); with every text escaped for the script.
// Empty when `sizes` holds no "x".
// The size field carries the byte count of `byteSize` ("12345 字节") in whole kilobytes.
std::string addDataLine(const std::string& address, const std::string& name,
    const std::string& sizes, const std::string& byteSize, const std::string& date,
    const std::string& description, int box);

} // namespace zel::html
