// Pages of PDF, PostScript and EPS files, rendered by Ghostscript in a child process with
// -dSAFER, because ImageMagick's policy (rightly) refuses those formats.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zel::convert {

struct PageRange
{
    int first = 0; // from 0
    int count = 0; // 0: to the last page
};

// Renders the pages at `density` dots per inch into one image list; `password` opens a
// protected PDF.
Result<magick::Image> renderPages(const std::filesystem::path& document, PageRange pages,
    int density, const std::string& password = {});

// The number of pages of a PDF; PostScript files are counted by rendering them.
Result<int> pageCount(const std::filesystem::path& document, const std::string& password = {});

// True for the first bytes of a PDF, a PostScript or an EPS file.
bool looksLikePageDescription(std::string_view head);

} // namespace zel::convert
