/*
 * Reads a PDS picture by scanning its text label line by line up to the END line, then copying the
 * grey samples that the label points to. The label's values are held as signed numbers, with -1
 * for unreadable ones, and are checked before they become offsets.
 */
#include "imageconv/nitf/Pds.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zel::imageconv::pds {

namespace {

// The number after the line's "=", or -1.
int64_t valueOf(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return -1;
    std::string_view rest = line.substr(equals + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    // from_chars leaves the value alone when it finds no number, so -1 survives. Text after the
    // digits is ignored: "= 2048 BYTES" gives 2048.
    int64_t value = -1;
    std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return value;
}

} // namespace

Result<Raster> read(Bytes file)
{
    const std::string_view text = asText(file);
    int64_t recordBytes = 0, imageRecord = 1, lines = -1, samples = -1;
    size_t position = 0;
    bool ended = false;
    while (position < text.size()) {
        size_t end = position;
        // A line may end in a newline or a zero byte; carriage returns are removed afterwards so
        // that "END" compares equal.
        while (end < text.size() && text[end] != '\n' && text[end] != '\0')
            ++end;
        std::string line(text.substr(position, end - position));
        std::erase(line, '\r');
        position = end + 1;
        if (line == "END") {
            ended = true;
            break;
        }
        if (line.find("RECORD_BYTES") != std::string::npos)
            recordBytes = valueOf(line);
        if (line.find("^IMAGE") != std::string::npos)
            imageRecord = valueOf(line);
        if (line.find("LINE_SAMPLES") != std::string::npos)
            samples = valueOf(line);
        else if (line.find("LINES") != std::string::npos)
            lines = valueOf(line);
    }
    if (!ended)
        return fail("the PDS label has no END line");
    auto created = Raster::create(samples, lines, PixelKind::Gray8);
    if (!created)
        return created;
    if (recordBytes < 0 || imageRecord < 1 || recordBytes > int64_t(file.size()))
        return fail("the PDS label places its image outside the file");
    // Records count from 1: record 3 with 2048-byte records starts at 4096. The image never starts
    // before the end of the label, which also serves labels without RECORD_BYTES.
    const size_t start = std::max(position, size_t(imageRecord - 1) * size_t(recordBytes));
    Raster picture = std::move(*created);
    const size_t needed = picture.samples().size();
    // If END is the file's last text, position is one past the file's size, so start must be
    // tested before the subtraction.
    if (start > file.size() || file.size() - start < needed)
        return fail("the PDS image is shorter than its label says");
    std::copy_n(
        reinterpret_cast<const uint8_t*>(file.data() + start), needed, picture.samples().begin());
    return picture;
}

} // namespace zel::imageconv::pds
