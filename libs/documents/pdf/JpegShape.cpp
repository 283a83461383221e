/*
 * Walks the marker segments from the start of the JPEG and stops at the first frame header, so the
 * compressed samples are never read. Each segment is checked against the file size before its body
 * is read.
 */
#include "documents/pdf/JpegShape.h"

namespace zel::pdf {

std::optional<JpegShape> jpegShape(Bytes file)
{
    auto at = [&](size_t index) { return std::to_integer<int>(file[index]); };
    if (file.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    JpegShape shape;
    size_t index = 2;
    while (index + 4 <= file.size()) {
        if (at(index) != 0xFF)
            return std::nullopt;
        const int marker = at(index + 1);
        // FF bytes may pad the space before a marker, so they are skipped one at a time.
        if (marker == 0xFF) {
            ++index;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            index += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: 00 10 means 16, so the next
        // marker stands 18 bytes on.
        const size_t length = size_t(at(index + 2) << 8 | at(index + 3));
        if (length < 2 || index + 2 + length > file.size())
            return std::nullopt;
        const size_t body = index + 4;
        if (marker == 0xEE && length >= 7 && at(body) == 'A' && at(body + 1) == 'd'
            && at(body + 2) == 'o' && at(body + 3) == 'b' && at(body + 4) == 'e')
            shape.adobe = true;
        // C4, C8 and CC lie in the range of the frame markers but start no frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame && length >= 8) {
            shape.height = at(body + 1) << 8 | at(body + 2);
            shape.width = at(body + 3) << 8 | at(body + 4);
            shape.components = at(body + 5);
            return shape.components == 1 || shape.components == 3 || shape.components == 4
                ? std::optional(shape)
                : std::nullopt;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        index += 2 + length;
    }
    return std::nullopt;
}

} // namespace zel::pdf
