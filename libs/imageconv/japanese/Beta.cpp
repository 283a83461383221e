#include "imageconv/japanese/Japanese.h"
#include "imageconv/japanese/Picture15.h"

#include "base/ByteReader.h"

#include <string_view>

namespace zel::imageconv::japanese {

// BETA: a "beta" line, a line with the width and the height, then 16-bit colours high byte first.
Result<Raster> readBeta(Bytes file)
{
    const std::string_view text = asText(file);
    const size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || firstEnd > 31 || text.substr(0, firstEnd) != "beta")
        return fail("not a BETA picture");
    const size_t secondEnd = text.find('\n', firstEnd + 1);
    if (secondEnd == std::string_view::npos || secondEnd - firstEnd > 32)
        return fail("the BETA picture has no size line");
    const std::string_view line = text.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    size_t at = 0;
    const auto number = [&]() {
        while (at < line.size() && line[at] == ' ')
            ++at;
        int64_t value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && value < 10'000'000)
            value = value * 10 + (line[at++] - '0');
        return value;
    };
    const int64_t width = number();
    ++at; // the first character that is not a digit separates the two numbers
    const int64_t height = number();
    auto picture = makePicture(width, height);
    if (!picture)
        return fail(picture.error());
    ByteReader in(file.subspan(secondEnd + 1));
    for (Colour15& pixel : picture->pixels)
        pixel = Colour15(in.u16be() & 0x7FFF);
    if (!in.ok())
        return unexpectedEnd("BETA");
    return toRaster(*picture);
}

} // namespace zel::imageconv::japanese
