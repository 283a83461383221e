// The HTA slide page: the selection's pictures shown one at a time with Previous, Next and Close
// and the picture's name, in a page "N.hta" with an identical "N.html" beside it, which is what a
// browser opens. The pictures are put beside the pages as JPEG files: JPEG sources copied, others
// converted, each under a free name, so no file already there is ever replaced.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::publish {

struct HtaOptions
{
    std::string folder;
    std::string name; // the page's name without extension
    int maximizeButton = 1;
    int minimizeButton = 0;
    int border = 0;
    int borderColour = 0x00FFFFFF; // 0x00BBGGRR
    int width = 640;
    int height = 560;
    int contextMenu = 0;
    int systemMenu = 0;
    int openAfter = 1;
};

struct HtaOutcome
{
    std::filesystem::path application; // N.hta
    std::filesystem::path page; // N.html
    int pictures = 0;
    // Pictures that could not be read, each with the reason.
    std::vector<std::pair<std::filesystem::path, Error>> leftOut;
};

// The page for pictures already beside it (their file names) and the names shown for them.
std::string htaPage(const HtaOptions& options, const std::vector<std::string>& pictureFiles,
    const std::vector<std::string>& names);

// `progress` is told how many pictures of how many are done; returning false stops before the
// pages are written.
Result<HtaOutcome> writeHtaPage(const HtaOptions& options,
    const std::vector<std::filesystem::path>& pictures,
    const std::function<bool(int done, int count)>& progress = {});

} // namespace zel::publish
