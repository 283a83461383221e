// The conversion of texts: line ends for DOS, Macintosh, Unix and VAX, TI-92 text variables, and
// texts printed into PDF documents.
#pragma once

#include "convert/Conversion.h"

namespace zel::convert {

// True for the requests that this route converts: the text category.
bool takesText(const ConversionRequest& request);

// True for the writer ids of the text rows that this route writes.
bool writesText(std::string_view id);

std::vector<FileOutcome> convertTexts(
    const ConversionRequest& request, Questions& questions, Progress& progress);

} // namespace zel::convert
