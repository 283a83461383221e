/*
 * Decodes a 15-bit picture in scan order: each code gives a run in the running colour and then one
 * pixel of a new colour. The new colour comes from the cache or straight from the stream, and may
 * be followed by a chain that paints pixels in later rows ahead of the scan and marks them. When a
 * later run meets a mark, it takes over the colour painted there. The finished picture is
 * stretched in width before it becomes a raster.
 */
#include "imageconv/japanese/Japanese.h"
#include "imageconv/japanese/Picture15.h"

#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

// PIC: runs of a running colour ended by a new colour from a 128-entry cache ordered by use; a
// new colour can start a chain down the picture that later runs pick up.
class PicDecoder
{
public:
    explicit PicDecoder(Bytes file)
        : in_(file)
    {
        // The cache starts as one ring of 128 entries in number order. The 7-bit links and entry
        // numbers keep every index in range.
        for (int entry = 0; entry < 128; ++entry) {
            next_[size_t(entry)] = uint8_t((entry + 1) & 127);
            previous_[size_t(entry)] = uint8_t((entry + 127) & 127);
        }
    }

    Result<Raster> decode();

private:
    Colour15 readColour();
    void chain(int x, int y, Colour15 colour);
    bool marked(int x, int y) const
    {
        return mask_[size_t(y) * size_t(picture_.width) + size_t(x)] != 0;
    }

    BitReader in_;
    Picture15 picture_;
    std::vector<uint8_t> mask_;
    std::array<Colour15, 128> cache_{};
    std::array<uint8_t, 128> next_{};
    std::array<uint8_t, 128> previous_{};
    uint8_t current_ = 0;
};

Colour15 PicDecoder::readColour()
{
    if (in_.bit()) {
        const uint8_t entry = uint8_t(in_.bits(7));
        // Relinking the current entry behind itself would break the ring, and it is already in its
        // place.
        if (entry != current_) {
            // Take the entry out of the ring and put it back right after the current one.
            next_[previous_[entry]] = next_[entry];
            previous_[next_[entry]] = previous_[entry];
            // This must be read after the unlinking: if the entry already followed the current
            // one, the old link would point to the entry itself.
            const uint8_t after = next_[current_];
            next_[current_] = entry;
            previous_[entry] = current_;
            next_[entry] = after;
            previous_[after] = entry;
            current_ = entry;
        }
        return cache_[entry];
    }
    const Colour15 colour = Colour15(in_.bits(15));
    // A new colour overwrites the entry after the current one, which is the one left unused
    // longest. With entries 1, 2 and 3 filled and entry 1 then used again, the next new colour
    // goes into entry 4.
    current_ = next_[current_];
    cache_[current_] = colour;
    return colour;
}

// Each step goes one row down: codes 1, 2 and 3 move x by -1, 0 and +1, while 0 needs more bits,
// either to end the chain or to move by 2.
void PicDecoder::chain(int x, int y, Colour15 colour)
{
    while (in_.ok()) {
        const uint32_t step = in_.bits(2);
        if (step == 0) {
            if (!in_.bit())
                return;
            x += in_.bit() ? 2 : -2;
        } else {
            x += int(step) - 2;
        }
        if (x < 0 || x >= picture_.width)
            return;
        // Below the last row nothing is painted, but the steps are still read so that the stream
        // stays in line.
        if (++y < picture_.height) {
            picture_.at(x, y) = colour;
            mask_[size_t(y) * size_t(picture_.width) + size_t(x)] = 1;
        }
    }
}

Result<Raster> PicDecoder::decode()
{
    if (in_.bits(8) != 'P' || in_.bits(8) != 'I' || in_.bits(8) != 'C')
        return fail("not a PIC picture");
    if (!skipPast(in_, 0x1A) || !skipPast(in_, 0))
        return fail("not a PIC picture: its comment has no end");
    if (in_.bits(16) != 0 || in_.bits(16) != 15)
        return fail("not a 15-bit PIC picture");
    const int width = int(in_.bits(16));
    const int height = int(in_.bits(16));
    if (!in_.ok())
        return unexpectedEnd("PIC");
    // The picture is shown stretched to 4:3 pixels: that size is checked first.
    if (auto wide = checkPicture(int64_t(width) * 4 / 3, height); !wide)
        return fail(wide.error());
    auto picture = makePicture(width, height);
    if (!picture)
        return fail(picture.error());
    picture_ = std::move(*picture);
    mask_.assign(picture_.pixels.size(), 0);

    const int64_t end = int64_t(width) * height;
    // The position is raised before each pixel is painted, so it starts one before the first.
    int64_t position = -1;
    Colour15 running = 0;
    while (in_.ok()) {
        int k = 0;
        while (in_.bit()) {
            if (++k > 30 || !in_.ok())
                return unexpectedEnd("PIC");
        }
        // The length counts the new-colour pixel too, so the loop paints one fewer. The bits 1, 0,
        // 1, 0 give k = 1 and 4 + 2 - 1 = 5: four running pixels, then the new colour.
        const int64_t length = (int64_t(1) << (k + 1)) + in_.bits(k + 1) - 1;
        for (int64_t count = 1; count < length; ++count) {
            if (++position >= end)
                break;
            const int x = int(position % width);
            const int y = int(position / width);
            if (marked(x, y)) {
                running = picture_.at(x, y);
                // The mark has done its work once the run has taken its colour.
                mask_[size_t(position)] = 0;
            }
            picture_.at(x, y) = running;
        }
        if (position >= end || ++position >= end)
            break;
        running = readColour();
        const int x = int(position % width);
        const int y = int(position / width);
        picture_.at(x, y) = running;
        if (in_.bit())
            chain(x, y, running);
    }
    if (!in_.ok())
        return unexpectedEnd("PIC");

    // The pixels of these screens are three quarters as wide as they are high.
    const int wideWidth = width * 4 / 3;
    auto wide = makePicture(wideWidth, height);
    // Four columns show three source columns: x = 0, 1, 2, 3 read columns 0, 0, 1, 2. Width 640
    // becomes 853, whose last column reads 852 * 3 / 4 = 639.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < wideWidth; ++x)
            wide->at(x, y) = picture_.at(x * 3 / 4, y);
    return toRaster(*wide);
}

} // namespace

Result<Raster> readPic(Bytes file)
{
    return PicDecoder(file).decode();
}

} // namespace zel::imageconv::japanese
