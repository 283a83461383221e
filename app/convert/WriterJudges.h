// Who besides us reads back what a picture target row writes: the outside program that judges the
// row in the tests, named on the formats page. Rows without one are read back by our own reader
// only.
#pragma once

#include "convert/WriterTable.h"

#include <optional>
#include <string>
#include <vector>

namespace zel::convert {

// A program and its arguments ("FILE" stands for the written file), which writes the picture it
// reads on its standard output in the format `coder` names (PNM, PNG or TIFF). A judge with
// `headerBytes` reads the file without its first bytes on its standard input.
struct WriterJudge
{
    std::string program; // "convert" is ImageMagick's
    std::vector<std::string> arguments;
    std::string coder = "PNM";
    size_t headerBytes = 0;
};

// The judge of a row; an empty program when no outside program here reads the format back;
// nothing for a row that no judge has been named for.
std::optional<WriterJudge> judgeOf(const WriterRow& row, int width, int height);

// "ImageMagick", "netpbm's neotoppm", "Ghostscript" ... or "" for our own reader only.
std::string judgeName(const WriterJudge& judge);

// For the formats page: "judged by ..." or "read back by our own reader only" for the picture rows
// that write `extension` (lower case, with its dot); "" when no picture row writes it.
std::string writtenPictureJudges(std::string_view extension);
inline constexpr std::string_view ownReaderOnly = "read back by our own reader only";

} // namespace zel::convert
