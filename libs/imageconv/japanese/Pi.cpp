/*
 * Decodes a picture in stages: the header and palette are read from the bit stream, the pixels are
 * decoded into a plane of palette indexes, and the plane is painted out as 15-bit colours and
 * turned into a raster. The stages share one bit reader, so they must run in that order, each
 * starting where the last one stopped. A decoder serves one picture, since its palette is appended
 * to and its place in the file is not reset.
 */
#include "imageconv/japanese/Japanese.h"
#include "imageconv/japanese/Picture15.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

// PI: pixels in pairs, each run of pairs copied from one of five nearby places or, when the same
// place is named twice, coded as colours moved to the front of their left neighbour's table.
class PiDecoder
{
public:
    explicit PiDecoder(Bytes file)
        : in_(file)
    {
    }

    Result<Raster> decode();

private:
    int colour(int context);
    int64_t length();
    Result<void> readHeader();
    void readPalette(bool builtIn);
    bool decodePairs();

    BitReader in_;
    int width_ = 0;
    int height_ = 0;
    int planeBits_ = 4;
    int verticalRepeat_ = 1;
    int horizontalRepeat_ = 1;
    std::vector<Colour15> palette_;
    std::vector<uint8_t> tables_; // one row of colours a context colour, most recent first
    std::vector<uint8_t> plane_; // two border rows, then the picture's indexes
};

// The prefix picks a range of ranks in the context's row: 1 gives ranks 0-1, 00 gives 2-3, 010
// gives 4-7 and 011 the rest, so recently used colours get the short codes. The bits 0, 1, 0, 1, 0
// give rank 4 + 2 = 6.
int PiDecoder::colour(int context)
{
    const int colours = 1 << planeBits_;
    int t = 0;
    if (in_.bit()) {
        t = int(in_.bits(1));
    } else if (!in_.bit()) {
        t = 2 + int(in_.bits(1));
    } else if (!in_.bit()) {
        t = 4 + int(in_.bits(2));
    } else if (colours == 16) {
        t = 8 + int(in_.bits(3));
    } else {
        // Each further 1 bit doubles the range: width 3 covers ranks 8-15, width 4 covers 16-31,
        // and width 7, which needs no closing 0, covers 128-255.
        int width = 3;
        while (width < 7 && in_.bit())
            ++width;
        t = (1 << width) + int(in_.bits(width));
    }
    uint8_t* row = &tables_[size_t(context) * size_t(colours)];
    const uint8_t chosen = row[t];
    // Only the entries before rank t shift, so each row stays a permutation of the colours and no
    // index outside the palette can appear.
    for (int at = t; at > 0; --at)
        row[at] = row[at - 1];
    row[0] = chosen;
    return chosen;
}

// Counts pairs, not pixels: 0 is one pair, 10 and one bit give 2-3, 110 and two bits give 4-7. A
// prefix that is too long or runs out of data gives -1.
int64_t PiDecoder::length()
{
    if (!in_.bit())
        return 1;
    int k = 0;
    while (in_.bit()) {
        if (++k > 30 || !in_.ok())
            return -1;
    }
    return (int64_t(1) << (k + 1)) + in_.bits(k + 1);
}

Result<void> PiDecoder::readHeader()
{
    if (in_.bits(8) != 'P' || in_.bits(8) != 'i')
        return fail("not a PI picture");
    if (!skipPast(in_, 0x1A) || !skipPast(in_, 0))
        return fail("not a PI picture: its comment has no end");
    const uint32_t mode = in_.bits(8);
    if (mode & 0x7F)
        return fail("the PI picture has an unknown mode");
    verticalRepeat_ = int(in_.bits(8));
    horizontalRepeat_ = int(in_.bits(8));
    // A zero in either factor sets both to 1, which also keeps decode() from dividing by zero.
    if (verticalRepeat_ == 0 || horizontalRepeat_ == 0)
        verticalRepeat_ = horizontalRepeat_ = 1;
    planeBits_ = int(in_.bits(8));
    if (planeBits_ != 4 && planeBits_ != 8)
        return fail("the PI picture has an irregular plane size");
    in_.skip(32);
    in_.skip(size_t(in_.bits(16)) * 8);
    width_ = int(in_.bits(16));
    height_ = int(in_.bits(16));
    if (!in_.ok())
        return unexpectedEnd("PI");
    // With a width of at least 2, a copy from four pixels back reaches no further than the two
    // border rows.
    if (width_ < 2 || height_ < 1)
        return fail("the PI picture has no valid size");
    // This raster is dropped at once: making it tests the enlarged size before decodePairs() takes
    // memory for the plane.
    if (auto size = Raster::create(int64_t(width_) * horizontalRepeat_,
            int64_t(height_) * verticalRepeat_, PixelKind::Rgb8);
        !size)
        return fail(size.error());
    readPalette(mode & 0x80);
    return {};
}

void PiDecoder::readPalette(bool builtIn)
{
    const int colours = 1 << planeBits_;
    for (int w = 0; w < colours; ++w) {
        if (!builtIn) {
            const int red = int(in_.bits(8)) / 8;
            const int green = int(in_.bits(8)) / 8;
            const int blue = int(in_.bits(8)) / 8;
            palette_.push_back(colour15(red, green, blue));
        } else if (colours == 16) {
            const int level = w < 8 ? 15 : 31;
            // Bit 0 of the index is blue, bit 1 red and bit 2 green: index 6 is red and green at
            // level 15, index 14 the same at 31.
            palette_.push_back(colour15(w & 2 ? level : 0, w & 4 ? level : 0, w & 1 ? level : 0));
        } else {
            // Three bits of green, three of red and two of blue, scaled towards 5-bit levels:
            // index 255 gives red 28, green 28, blue 24.
            palette_.push_back(colour15((w >> 2 & 7) * 4, (w >> 5 & 7) * 4, (w & 3) * 8));
        }
    }
    tables_.resize(size_t(colours) * size_t(colours));
    // Each row starts with its own context colour and counts down, wrapping round: with 16
    // colours, row 3 is 3, 2, 1, 0, 15, 14 and so on.
    for (int context = 0; context < colours; ++context)
        for (int entry = 0; entry < colours; ++entry)
            tables_[size_t(context * colours + entry)] = uint8_t((context - entry) & (colours - 1));
}

bool PiDecoder::decodePairs()
{
    const size_t width = size_t(width_);
    plane_.assign((size_t(height_) + 2) * width, 0);
    // The first two colours fill both border rows as a repeated pair, so that copies from above
    // work on the first picture row too.
    const int first = colour(0);
    const int second = colour(first);
    for (size_t at = 0; at + 1 < 2 * width; at += 2) {
        plane_[at] = uint8_t(first);
        plane_[at + 1] = uint8_t(second);
    }
    size_t position = 2 * width;
    // The end lies a whole number of pairs from the start, so writing position + 1 stays inside
    // the plane. A 3 x 3 picture decodes 8 pixels and its last one keeps index 0.
    const size_t end = position + (width * size_t(height_) / 2) * 2;
    int previous = -1;
    while (position < end) {
        if (!in_.ok())
            return false;
        int place = int(in_.bits(2));
        if (place == 3)
            place += int(in_.bits(1));
        if (place == previous) {
            do {
                if (position >= end)
                    break;
                plane_[position] = uint8_t(colour(plane_[position - 1]));
                plane_[position + 1] = uint8_t(colour(plane_[position]));
                position += 2;
            } while (in_.bit() && in_.ok());
            // Forgetting the place lets the next run copy from the same place again.
            previous = -1;
            continue;
        }
        const int64_t pairs = length();
        if (pairs < 0)
            return false;
        const size_t count = size_t(std::min<int64_t>(pairs, int64_t(end - position) / 2)) * 2;
        size_t offset = 0;
        switch (place) {
        case 0:
            // Two equal pixels on the left repeat the last pair; otherwise the pair before it is
            // taken, which continues a four-pixel pattern.
            offset = plane_[position - 1] == plane_[position - 2] ? 2 : 4;
            break;
        case 1:
            offset = width;
            break;
        case 2:
            offset = 2 * width;
            break;
        case 3:
            offset = width - 1;
            break;
        default:
            offset = width + 1;
            break;
        }
        // Copying pixel by pixel in forward order matters: a source closer than the run's length
        // reads pixels this loop has just written.
        for (size_t at = 0; at < count; ++at, ++position)
            plane_[position] = plane_[position - offset];
        previous = place;
    }
    return in_.ok();
}

Result<Raster> PiDecoder::decode()
{
    if (auto header = readHeader(); !header)
        return fail(header.error());
    if (!decodePairs())
        return unexpectedEnd("PI");
    auto picture
        = makePicture(int64_t(width_) * horizontalRepeat_, int64_t(height_) * verticalRepeat_);
    if (!picture)
        return fail(picture.error());
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const size_t stored = (size_t(y / verticalRepeat_) + 2) * size_t(width_)
                + size_t(x / horizontalRepeat_);
            picture->at(x, y) = palette_[plane_[stored]];
        }
    return toRaster(*picture);
}

} // namespace

Result<Raster> readPi(Bytes file)
{
    return PiDecoder(file).decode();
}

} // namespace zel::imageconv::japanese
