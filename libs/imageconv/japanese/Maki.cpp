/*
 * Unpacks a 640 x 400 screen in passes that each need the one before. Flags A and B become one
 * mark per pixel pair, marked pairs take a byte of pixel data, and every row beyond the first few
 * is XORed with an earlier row. Only then are the indexes looked up in the palette.
 */
#include "base/ByteReader.h"
#include "imageconv/japanese/Japanese.h"
#include "imageconv/japanese/Picture15.h"

#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

Colour15 colourFromGreenRedBlue(ByteReader& in)
{
    const int green = in.u8();
    const int red = in.u8();
    const int blue = in.u8();
    // Eight-bit samples become 5-bit levels, so 255 gives 31.
    return colour15(red / 8, green / 8, blue / 8);
}

// MAKI: a 640 x 400 screen of 16 colours. Flag A marks 8-pixel blocks of four-row bands, flag B
// the pixel pairs of a marked block that take a byte of pixel data; the rows are then combined
// with the row two (A) or four (B) above.
Result<Raster> decodeMaki(Bytes file)
{
    constexpr int width = 640;
    constexpr int height = 400;
    ByteReader in(file);
    // The eighth character is read but not compared.
    const std::string signature = in.text(8).substr(0, 7);
    if (signature != "MAKI01A" && signature != "MAKI01B")
        return fail("not a MAKI picture");
    const int distance = signature == "MAKI01A" ? 2 : 4;
    in.skip(24);
    const size_t flagBSize = in.u16be();
    const size_t pixelASize = in.u16be();
    const size_t pixelBSize = in.u16be();
    in.skip(10);
    std::array<Colour15, 16> palette{};
    for (Colour15& colour : palette)
        colour = colourFromGreenRedBlue(in);
    // One bit per block: 100 bands of 10 bytes, each byte covering 64 pixels.
    const Bytes flagA = in.bytes(1000);
    const Bytes flagB = in.bytes(flagBSize);
    const Bytes pixelData = in.bytes(pixelASize + pixelBSize);
    if (!in.ok())
        return unexpectedEnd("MAKI");

    std::vector<uint8_t> marked(size_t(width / 2) * height, 0); // one entry a pixel pair
    size_t flagBAt = 0;
    for (int band = 0; band < 100; ++band)
        for (int byte = 0; byte < 10; ++byte) {
            const auto flags = std::to_integer<uint8_t>(flagA[size_t(band * 10 + byte)]);
            for (int k = 0; k < 8; ++k) {
                // An unmarked block takes nothing from flag B and its pairs stay zero.
                if (!(flags >> (7 - k) & 1))
                    continue;
                if (flagBAt + 2 > flagB.size())
                    return unexpectedEnd("MAKI");
                for (int half = 0; half < 2; ++half) {
                    const auto pairs = std::to_integer<uint8_t>(flagB[flagBAt++]);
                    for (int bit = 0; bit < 8; ++bit) {
                        // Each flag B byte covers two rows of four pairs. Band 1, byte 2, k = 3,
                        // half 1 and bit 5 give row 4 + 2 + 1 = 7 and pair 76 + 1 = 77, which is
                        // pixels 154 and 155.
                        const int y = band * 4 + half * 2 + bit / 4;
                        const int pair = (byte * 64 + k * 8) / 2 + bit % 4;
                        marked[size_t(y) * (width / 2) + size_t(pair)] = pairs >> (7 - bit) & 1;
                    }
                }
            }
        }
    std::vector<uint8_t> indexes(size_t(width) * height, 0);
    size_t pixelAt = 0;
    for (size_t pair = 0; pair < marked.size(); ++pair) {
        if (!marked[pair])
            continue;
        if (pixelAt >= pixelData.size())
            return unexpectedEnd("MAKI");
        const auto value = std::to_integer<uint8_t>(pixelData[pixelAt++]);
        indexes[pair * 2] = value >> 4;
        indexes[pair * 2 + 1] = value & 15;
    }
    // Must run from the top down, since the row above has to be final already: at distance 2, row
    // 4 takes in row 2 after row 2 took in row 0.
    for (size_t at = size_t(distance) * width; at < indexes.size(); ++at)
        indexes[at] ^= indexes[at - size_t(distance) * width];
    auto picture = makePicture(width, height);
    for (size_t at = 0; at < indexes.size(); ++at)
        picture->pixels[at] = palette[indexes[at]];
    return toRaster(*picture);
}

} // namespace

Result<Raster> readMaki(Bytes file)
{
    return decodeMaki(file);
}

} // namespace zel::imageconv::japanese
