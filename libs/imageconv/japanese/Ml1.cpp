/*
 * Decodes an ML1 bit stream in one forward pass: header, palette, then runs until an end code. A
 * run may carry a chain, whose bits come before the next run and which paints and marks pixels in
 * the rows below at once. Later runs look at these marks in mask_ and change colour there, so
 * picture_ and mask_ have to be sized before the first run.
 */
#include "imageconv/japanese/Japanese.h"
#include "imageconv/japanese/Picture15.h"

#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

// ML1: a palette of colour codes on a nine-level scale, then runs of 160-pixel stream rows, each
// run able to start a chain that paints down the picture and recolours the later runs it meets.
class Ml1Decoder
{
public:
    explicit Ml1Decoder(Bytes file)
        : in_(file)
    {
    }

    Result<Raster> decode();

private:
    // k - 1 one-bits, a zero-bit and k value bits give 2^k - 2 + value; -1 when malformed.
    int number()
    {
        // The bits 110 give k = 3, and the value bits 101 then make 8 - 2 + 5 = 11. With k at most
        // 13 the largest number is 16381, which leaves room for the end code 16000.
        int k = 1;
        while (in_.bit()) {
            if (++k > 13 || !in_.ok())
                return -1;
        }
        return (1 << k) - 2 + int(in_.bits(k));
    }

    void paint(int x, int y, Colour15 colour, bool markIt)
    {
        // Chains may wander out of the picture and come back, so pixels outside are skipped and
        // are no error.
        if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height)
            return;
        picture_.at(x, y) = colour;
        if (markIt)
            mask_[size_t(y) * size_t(picture_.width) + size_t(x)] = 1;
    }

    bool chain(int x, int y, Colour15 colour);
    Result<void> readPalette();

    BitReader in_;
    Picture15 picture_;
    // One entry a pixel, 1 where a chain painted; runs read it but do not set it.
    std::vector<uint8_t> mask_;
    std::vector<Colour15> palette_;
    // 0: 128 colours and 7-bit indexes; 1: a stored count and 7-bit indexes; 2: a stored count and
    // indexes coded by number().
    int paletteMode_ = 0;
};

// Every step goes down one row: a 0 bit straight, a 1 bit with two more bits to a side or to the
// end. The starting pixel is left to the run. A chain has no stored length, so the input is
// checked at each step.
bool Ml1Decoder::chain(int x, int y, Colour15 colour)
{
    for (;;) {
        if (!in_.ok())
            return false;
        if (!in_.bit()) {
            ++y;
        } else {
            const uint32_t move = in_.bits(2);
            if (move == 2)
                return in_.ok();
            ++y;
            if (move == 0)
                x += 1;
            else if (move == 1)
                x -= 1;
            else
                x += in_.bit() ? -2 : 2;
        }
        paint(x, y, colour, true);
    }
}

Result<void> Ml1Decoder::readPalette()
{
    static constexpr std::array<int, 9> levels{0, 3, 7, 11, 15, 19, 23, 27, 31};
    paletteMode_ = int(in_.bits(2));
    if (paletteMode_ == 3)
        return fail("not an ML1 picture: unknown palette mode");
    const int count = paletteMode_ == 0 ? 128 : int(in_.bits(7)) + 1;
    for (int entry = 0; entry < count; ++entry) {
        if (paletteMode_ != 0)
            in_.skip(7);
        const uint32_t code = in_.bits(10);
        if (code >= 729)
            return fail("not an ML1 picture: a colour code is out of range");
        // The code is three base-9 digits: 500 = 6 * 81 + 1 * 9 + 5 gives the levels 23, 3 and 19.
        palette_.push_back(colour15(levels[code / 81], levels[code % 81 / 9], levels[code % 9]));
    }
    if (!in_.ok())
        return unexpectedEnd("ML1");
    return {};
}

Result<Raster> Ml1Decoder::decode()
{
    if (in_.bits(8) != '1' || in_.bits(8) != '0' || in_.bits(8) != '0' || in_.bits(8) != 0x1A)
        return fail("not an ML1 picture");
    in_.skip(6 * 8);
    const int x0 = int(in_.bits(16));
    const int y0 = int(in_.bits(16));
    const int x1 = int(in_.bits(16));
    const int y1 = int(in_.bits(16));
    in_.skip(78 * 8);
    if (!in_.ok())
        return unexpectedEnd("ML1");
    // The corners are inclusive; reversed ones give a size of zero or less, which goes to
    // makePicture to judge.
    auto picture = makePicture(int64_t(x1) - x0 + 1, int64_t(y1) - y0 + 1);
    if (!picture)
        return fail(picture.error());
    picture_ = std::move(*picture);
    mask_.assign(picture_.pixels.size(), 0);
    if (auto palette = readPalette(); !palette)
        return fail(palette.error());

    int64_t position = 0; // in stream rows of 160 pixels
    const int64_t end = int64_t(picture_.height) * 160;
    for (;;) {
        const int run = number();
        if (run < 0 || !in_.ok())
            return unexpectedEnd("ML1");
        if (run == 16000)
            break;
        const int index = paletteMode_ == 2 ? number() : int(in_.bits(7));
        if (index < 0 || size_t(index) >= palette_.size())
            return fail("the ML1 picture names a colour that its palette lacks");
        Colour15 colour = palette_[size_t(index)];
        // The chain has to be read before the run is painted, because its bits follow directly in
        // the stream.
        if (in_.bit() && !chain(int(position % 160), int(position / 160), colour))
            return unexpectedEnd("ML1");
        // A run covers one pixel more than its number, so 0 still paints one.
        for (int count = 0; count <= run && position < end; ++count, ++position) {
            const int x = int(position % 160);
            const int y = int(position / 160);
            // Stream columns right of a narrower picture use up the run but paint nothing.
            if (x >= picture_.width)
                continue;
            // A mark changes the colour for the rest of the run. Number 10 from column 5 with a
            // mark at column 8 paints 5 to 7 in the run's colour and 8 to 15 in the mark's.
            if (mask_[size_t(y) * size_t(picture_.width) + size_t(x)])
                colour = picture_.at(x, y);
            picture_.at(x, y) = colour;
        }
    }
    return toRaster(picture_);
}

} // namespace

Result<Raster> readMl1(Bytes file)
{
    return Ml1Decoder(file).decode();
}

} // namespace zel::imageconv::japanese
