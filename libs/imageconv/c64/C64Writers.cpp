/*
 * Encodes rasters as Koala files or as four-colour bitmaps. writeKoala works in two passes: it
 * first maps the picture to palette D numbers, passing part of each error on to neighbouring
 * pixels, and then packs the result cell by cell. The second pass needs the finished colours of a
 * whole cell, because a cell of 4 x 8 pixels can show just the background and three more colours.
 * writeFourColours approximates nothing and fails when the picture holds a fifth colour.
 */
#include "imageconv/c64/C64Writers.h"
#include "imageconv/c64/PaletteD.h"

#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace zel::imageconv::c64 {

namespace {

// A difference in y weighs 7 and one in u or v weighs 3, so a step of 3 in y counts as much as 7
// steps in u and v together.
int distance(int y, int u, int v, const PaletteColour& colour)
{
    return 3 * (std::abs(u - colour.u) + std::abs(v - colour.v)) + 7 * std::abs(y - colour.y);
}

int nearest(int red, int green, int blue)
{
    const int y = (59 * green + 30 * red + 11 * blue) / 100;
    // The casts do not wrap for channels of 0 to 255: u stays within 47 to 209 and v within 14 to
    // 242. Pure blue, for example, has y = 28 and u = 81 + 128 = 209.
    const int u = uint8_t((blue - y) * 1479 / 4096 + 128);
    const int v = uint8_t((red - y) * 2631 / 4096 + 128);
    int best = 0;
    int bestDistance = 1 << 30;
    for (int colour = 0; colour < 16; ++colour) {
        const int measured = distance(y, u, v, paletteD[size_t(colour)]);
        if (measured < bestDistance) {
            best = colour;
            bestDistance = measured;
        }
        // A distance below 8, such as one step in y, ends the search, even if a later palette
        // entry would be closer. On equal distances the lower number wins.
        if (measured < 8)
            break;
    }
    return best;
}

int paletteDistance(int first, int second)
{
    const PaletteColour& a = paletteD[size_t(first)];
    return distance(a.y, a.u, a.v, paletteD[size_t(second)]);
}

} // namespace

Result<ByteBuffer> writeKoala(const Raster& source)
{
    // Larger pictures are cropped, not scaled. Smaller ones leave the rest of the 160 x 200 colour
    // map at 0, the background.
    const int width = std::min(source.width(), 160);
    const int height = std::min(source.height(), 200);
    std::vector<std::array<int, 3>> samples(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba colour = source.pixel(x, y);
            samples[size_t(y * width + x)] = {colour.red, colour.green, colour.blue};
        }
    std::vector<int> colours(160 * 200, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto& pixel = samples[size_t(y * width + x)];
            const int chosen = nearest(pixel[0], pixel[1], pixel[2]);
            colours[size_t(y * 160 + x)] = chosen;
            // The last column passes no error on: x + 1 would be the first sample of the next row
            // or, in the last row, lie past the end of the vector.
            if (x == width - 1)
                continue;
            const int target[3] = {paletteD[size_t(chosen)].red, paletteD[size_t(chosen)].green,
                paletteD[size_t(chosen)].blue};
            for (int channel = 0; channel < 3; ++channel) {
                const int error = pixel[size_t(channel)] - target[channel];
                const auto add = [&](int px, int py, int amount) {
                    int& sample = samples[size_t(py * width + px)][size_t(channel)];
                    // A change that would leave 0 to 255 is dropped whole rather than clamped,
                    // which keeps the samples in the range nearest relies on.
                    if (sample + amount >= 0 && sample + amount <= 255)
                        sample += amount;
                };
                // An error of 50 adds 50 / 4 / 2 = 6 to the right and 6 below; in the last row the
                // right neighbour gets 12.
                if (y + 1 < height) {
                    add(x + 1, y, error / 4 / 2);
                    add(x, y + 1, error / 4 / 2);
                } else {
                    add(x + 1, y, error / 4);
                }
            }
        }
    // Load address 0x6000, low byte first, which readKoalaType accepts.
    ByteBuffer out{std::byte(0x00), std::byte(0x60)};
    std::vector<uint8_t> bitmap(8000), screen(1000), colourMemory(1000);
    for (int cell = 0; cell < 1000; ++cell) {
        const int cellX = (cell % 40) * 4;
        const int cellY = (cell / 40) * 8;
        std::array<int, 16> counts{};
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                ++counts[size_t(colours[size_t((cellY + dy) * 160 + cellX + dx)])];
        // The most frequent colour other than the background, ties to the lower number.
        const auto take = [&counts]() {
            int best = 0;
            int bestCount = 0;
            // Starts at 1 because the background needs no slot. The winner's count is cleared
            // below so that the next call finds the runner-up; 0 comes back when no colour is
            // left.
            for (int colour = 1; colour < 16; ++colour)
                if (counts[size_t(colour)] > bestCount) {
                    best = colour;
                    bestCount = counts[size_t(colour)];
                }
            if (best != 0)
                counts[size_t(best)] = 0;
            return best;
        };
        const int memory = take();
        const int low = take();
        const int high = take();
        colourMemory[size_t(cell)] = uint8_t(memory);
        // With high = 2 and low = 6 the byte is 0x26; value 1 later reads the high half and value
        // 2 the low half.
        screen[size_t(cell)] = uint8_t(high << 4 | low);
        const std::array<int, 4> choices{0, high, low, memory};
        for (int dy = 0; dy < 8; ++dy) {
            uint8_t byte = 0;
            for (int dx = 0; dx < 4; ++dx) {
                const int colour = colours[size_t((cellY + dy) * 160 + cellX + dx)];
                int value;
                // Colour 0 has to be tested first, since memory, low and high are also 0 in cells
                // with fewer than three other colours.
                if (colour == 0)
                    value = 0;
                else if (colour == memory)
                    value = 3;
                else if (colour == low)
                    value = 2;
                else if (colour == high)
                    value = 1;
                else {
                    // Reached in cells with more than three colours besides the background: the
                    // pixel takes the closest of the four choices, and the lower value on a tie.
                    value = 0;
                    for (int choice = 1; choice < 4; ++choice)
                        if (paletteDistance(colour, choices[size_t(choice)])
                            < paletteDistance(colour, choices[size_t(value)]))
                            value = choice;
                }
                byte = uint8_t(byte | value << (6 - 2 * dx));
            }
            bitmap[size_t(cell * 8 + dy)] = byte;
        }
    }
    for (const auto* part : {&bitmap, &screen, &colourMemory})
        for (const uint8_t byte : *part)
            out.push_back(std::byte(byte));
    // The background byte, always colour 0, brings the file to 10003 bytes.
    out.push_back(std::byte(0));
    return out;
}

Result<ByteBuffer> writeFourColours(const Raster& picture)
{
    if (auto fits = checkSixteenBitSize(picture, "a four-colour picture"); !fits)
        return fail(fits.error());
    // The header stores twice the width in a 16-bit word: 32767 * 2 = 65534 still fits.
    if (picture.width() > 32767)
        return fail("a four-colour picture is at most 32767 pixels wide");
    std::vector<uint32_t> colours;
    // Alpha is left out, so pixels that differ just in alpha count as one colour.
    const auto key = [](const Rgba& colour) {
        return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
    };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t colour = key(picture.pixel(x, y));
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                colours.push_back(colour);
                if (colours.size() > 4)
                    return fail("a four-colour picture holds at most four colours");
            }
        }
    const auto brightness
        = [](uint32_t colour) { return (colour >> 16) + (colour >> 8 & 0xFF) + (colour & 0xFF); };
    // Puts the darkest colour first; colours of equal brightness stay in the order in which they
    // first appear.
    std::stable_sort(colours.begin(), colours.end(),
        [&](uint32_t first, uint32_t second) { return brightness(first) < brightness(second); });
    // Four pixels fill a byte, and rows are padded to an even number of bytes: 9 pixels need 3
    // bytes and get 4.
    const int rowBytes = (picture.width() + 7) / 8 * 2;
    ByteBuffer out;
    // Eight words, high byte first, make a header of 16 bytes.
    for (const int word : {picture.width() * 2, picture.height(), rowBytes, 0, 0, 0, 0, 0}) {
        out.push_back(std::byte(word >> 8 & 0xFF));
        out.push_back(std::byte(word & 0xFF));
    }
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<std::byte> row(size_t(rowBytes), std::byte(0));
        for (int x = 0; x < picture.width(); ++x) {
            const auto place = std::find(colours.begin(), colours.end(), key(picture.pixel(x, y)))
                - colours.begin();
            // The darkest colour is written as 3 and later ones count down, so black and white
            // alone become 3 and 2. The search always succeeds because the first pass collected
            // each colour.
            row[size_t(x / 4)] |= std::byte((3 - place) << (6 - 2 * (x % 4)));
        }
        append(out, row);
    }
    return out;
}

} // namespace zel::imageconv::c64
