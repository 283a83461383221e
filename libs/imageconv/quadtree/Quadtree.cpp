/*
 * Turns MRF and PRF bytes into planes of samples and back, and joins both to rasters and PNM
 * files. Reading goes from readHeader through decode and its BlockDecoder to readToPnm, whose PNM
 * bytes read turns into a raster. Writing goes from planesOf to encode and its BlockEncoder. Both
 * directions walk bands, channels, blocks and quarters in the same order over one unbroken run of
 * bits, so a change to the order, the skipping or the bit counts on one side needs the same change
 * on the other.
 */
#include "imageconv/quadtree/Quadtree.h"

#include "base/BitReader.h"
#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <array>

namespace zel::imageconv::quadtree {

namespace {

// Bits that hold the count of shared bits when r bits are still open.
constexpr std::array<int, 9> countBits{0, 1, 2, 2, 3, 3, 3, 3, 4};
constexpr int blockSize = 64;

// Rounds up to whole blocks: 64 stays 64 and 65 becomes 128.
int paddedSide(int side)
{
    return (side + blockSize - 1) / blockSize * blockSize;
}

// Decodes blocks of one plane. The bit position lives in the shared reader, so the decoder for the
// next plane goes on where this one stops.
class BlockDecoder
{
public:
    BlockDecoder(BitReader& in, const Planes& picture, std::vector<uint8_t>& plane, int stride)
        : in_(in)
        , picture_(picture)
        , plane_(plane)
        , stride_(stride)
    {
    }

    // Decodes one square. The top bits that enclosing blocks gave are in known, and open counts
    // the low bits still to come: with 8 open, a count of 3 and the bits 101, the quarters start
    // with known 5 and open 5. Returns false when a count is impossible or the bits run out.
    bool block(int x0, int y0, int size, int open, int known)
    {
        // A PRF block wholly outside the picture has no bits in the file, so none may be read for
        // it; an MRF codes its padding too.
        if (!picture_.mrf && (x0 >= picture_.width || y0 >= picture_.height))
            return true;
        if (size == 1) {
            put(x0, y0, 1, known << open | int(in_.bits(open)));
            return in_.ok();
        }
        const int shared = int(in_.bits(countBits[size_t(open)]));
        // The count field can say more than open allows, such as 3 when 2 bits are open, and the
        // quarters would then get a negative open.
        if (shared > open || !in_.ok())
            return false;
        const int value = known << shared | int(in_.bits(shared));
        if (shared == open) {
            put(x0, y0, size, value);
            return in_.ok();
        }
        const int half = size / 2;
        return block(x0, y0, half, open - shared, value)
            && block(x0 + half, y0, half, open - shared, value)
            && block(x0, y0 + half, half, open - shared, value)
            && block(x0 + half, y0 + half, half, open - shared, value);
    }

private:
    void put(int x0, int y0, int size, int value)
    {
        // A PRF plane is only as large as the picture, so blocks that overhang its right or lower
        // edge are cut here.
        const int right = std::min(x0 + size, stride_);
        const int bottom = std::min(y0 + size, int(plane_.size()) / stride_);
        for (int y = y0; y < bottom; ++y)
            std::fill(plane_.begin() + y * stride_ + x0, plane_.begin() + y * stride_ + right,
                uint8_t(value));
    }

    BitReader& in_;
    const Planes& picture_;
    std::vector<uint8_t>& plane_;
    int stride_;
};

class BlockEncoder
{
public:
    BlockEncoder(BitWriter& out, const Planes& picture, const std::vector<uint8_t>& plane,
        int stride, int rows)
        : out_(out)
        , picture_(picture)
        , plane_(plane)
        , stride_(stride)
        , rows_(rows)
    {
    }

    // Writes a square as BlockDecoder::block reads it. Bits above the lowest open ones are equal
    // throughout the square and already written by the enclosing blocks.
    void block(int x0, int y0, int size, int open)
    {
        if (!picture_.mrf && (x0 >= picture_.width || y0 >= picture_.height))
            return;
        const int first = at(x0, y0);
        const int mask = (1 << open) - 1;
        if (size == 1) {
            out_.bits(uint32_t(first & mask), open);
            return;
        }
        // A bit is shared when the AND and the OR of the samples agree on it. With 8 bits open,
        // 0xA0 and 0xA7 differ only in the low 3 bits, so 5 are shared and the prefix written is
        // 0xA0 >> 3, or 20.
        int all = 0xFF;
        int any = 0;
        // PRF pixels outside the picture must not force a split, as the decoder drops them; MRF
        // padding is coded and so counts.
        const int right = std::min(x0 + size, picture_.mrf ? stride_ : picture_.width);
        const int bottom = std::min(y0 + size, picture_.mrf ? rows_ : picture_.height);
        for (int y = y0; y < bottom; ++y)
            for (int x = x0; x < right; ++x) {
                all &= at(x, y);
                any |= at(x, y);
            }
        int shared = 0;
        while (shared < open && !(((all ^ any) >> (open - 1 - shared)) & 1))
            ++shared;
        out_.bits(uint32_t(shared), countBits[size_t(open)]);
        if (shared > 0)
            out_.bits(uint32_t((first & mask) >> (open - shared)), shared);
        if (shared == open)
            return;
        const int half = size / 2;
        block(x0, y0, half, open - shared);
        block(x0 + half, y0, half, open - shared);
        block(x0, y0 + half, half, open - shared);
        block(x0 + half, y0 + half, half, open - shared);
    }

private:
    int at(int x, int y) const { return plane_[size_t(y) * size_t(stride_) + size_t(x)]; }

    BitWriter& out_;
    const Planes& picture_;
    const std::vector<uint8_t>& plane_;
    int stride_;
    int rows_;
};

// The magic, the size and the layout, checked against what the rest of the file can hold.
Result<Planes> readHeader(ByteReader& in)
{
    Planes picture;
    if (in.expect("MRF1"))
        picture.mrf = true;
    else if (!in.expect("PRF1"))
        return fail("not an MRF or PRF file");
    const uint32_t width = in.u32be();
    const uint32_t height = in.u32be();
    const int layout = in.u8();
    if (!in.ok() || width == 0 || height == 0 || (width | height) & 0x80000000u)
        return fail("the quadtree picture has no valid size");
    picture.width = int(std::min<uint32_t>(width, 0x7FFFFFFF));
    picture.height = int(std::min<uint32_t>(height, 0x7FFFFFFF));
    // The low 5 bits hold the depth less one and the high 3 the channels less one: 71 is 64 + 7,
    // three channels of 8 bits.
    picture.bits = (layout & 31) + 1;
    picture.channels = (layout >> 5) + 1;
    if (picture.bits > 8 || (picture.channels != 1 && picture.channels != 3))
        return fail(
            "the quadtree picture's layout byte " + std::to_string(layout) + " is not supported");
    if (picture.mrf && layout != 0)
        return fail("an MRF picture has one channel of one bit");
    // A block of one value, the most that bits can say, takes its count and the value.
    const double blockBits = countBits[size_t(picture.bits)] + picture.bits;
    // The last argument is the most pixels that one byte can stand for. A block of 4096 pixels at
    // 8 bits takes 4 + 8 = 12 bits, which makes about 2730 pixels a byte in one channel and 910 in
    // three.
    if (auto holds = Raster::checkClaim(picture.width, picture.height, in.remaining(),
            blockSize * blockSize * 8 / blockBits / picture.channels);
        !holds)
        return fail(holds.error());
    return picture;
}

} // namespace

Status checkHeader(Bytes file)
{
    ByteReader in(file);
    auto header = readHeader(in);
    if (!header)
        return fail(header.error());
    return ok();
}

Result<Planes> decode(Bytes file)
{
    ByteReader in(file);
    auto header = readHeader(in);
    if (!header)
        return fail(header.error());
    Planes picture = std::move(*header);
    const int stride = picture.mrf ? paddedSide(picture.width) : picture.width;
    const int rows = picture.mrf ? paddedSide(picture.height) : picture.height;
    // Only whether this raster can be made matters, and it is dropped at once. The test uses the
    // padded sides and stands before the planes are allocated at that size.
    if (auto size
        = Raster::create(stride, rows, picture.channels == 3 ? PixelKind::Rgb8 : PixelKind::Gray8);
        !size)
        return fail(size.error());
    picture.planes.assign(
        size_t(picture.channels), std::vector<uint8_t>(size_t(stride) * size_t(rows)));
    BitReader bits(in.rest());
    for (int y0 = 0; y0 < picture.height; y0 += blockSize)
        for (auto& plane : picture.planes) {
            BlockDecoder decoder(bits, picture, plane, stride);
            for (int x0 = 0; x0 < picture.width; x0 += blockSize)
                if (!decoder.block(x0, y0, blockSize, picture.bits, 0))
                    return fail("the quadtree picture ends before its last block");
        }
    if (picture.mrf) {
        // Keep the picture's own columns and rows only.
        for (auto& plane : picture.planes) {
            std::vector<uint8_t> cropped(size_t(picture.width) * size_t(picture.height));
            for (int y = 0; y < picture.height; ++y)
                std::copy_n(plane.begin() + ptrdiff_t(y) * stride, picture.width,
                    cropped.begin() + ptrdiff_t(y) * picture.width);
            plane.swap(cropped);
        }
    }
    return picture;
}

// Samples must be below 2^bits. An MRF's planes must have the padded size, as planesOf makes them;
// the planes that decode returns are cropped and do not fit here.
ByteBuffer encode(const Planes& picture)
{
    ByteBuffer out = toBuffer(picture.mrf ? "MRF1" : "PRF1");
    for (const uint32_t side : {uint32_t(picture.width), uint32_t(picture.height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(std::byte(side >> shift & 0xFF));
    out.push_back(std::byte(picture.mrf ? 0 : (picture.bits - 1) | (picture.channels - 1) << 5));
    BitWriter bits;
    const int stride = picture.mrf ? paddedSide(picture.width) : picture.width;
    const int rows = picture.mrf ? paddedSide(picture.height) : picture.height;
    for (int y0 = 0; y0 < picture.height; y0 += blockSize)
        for (const auto& plane : picture.planes) {
            BlockEncoder encoder(bits, picture, plane, stride, rows);
            for (int x0 = 0; x0 < picture.width; x0 += blockSize)
                encoder.block(x0, y0, blockSize, picture.bits);
        }
    bits.alignToByte();
    append(out, asBytes(bits.buffer()));
    return out;
}

// Samples go out unscaled with the maxval of their depth, so 3-bit samples are written as 0 to 7
// with maxval 7.
Result<ByteBuffer> readToPnm(Bytes file)
{
    auto picture = decode(file);
    if (!picture)
        return fail(picture.error());
    const int width = picture->width;
    const int height = picture->height;
    const std::string size = std::to_string(width) + " " + std::to_string(height) + "\n";
    ByteBuffer out;
    if (picture->channels == 1 && picture->bits == 1) {
        out = toBuffer("P4\n" + size);
        for (int y = 0; y < height; ++y) {
            // PBM rows start on a new byte: 10 pixels take 2 bytes, and pixel 9 is bit 0x40 of the
            // second. A set bit is black in PBM while 1 is white in the plane, so zeros are the
            // ones that set it.
            std::vector<std::byte> row(size_t((width + 7) / 8));
            for (int x = 0; x < width; ++x)
                if (picture->planes[0][size_t(y) * size_t(width) + size_t(x)] == 0)
                    row[size_t(x / 8)] |= std::byte(0x80 >> (x % 8));
            append(out, row);
        }
        return out;
    }
    out = toBuffer((picture->channels == 1 ? "P5\n" : "P6\n") + size
        + std::to_string((1 << picture->bits) - 1) + "\n");
    const size_t pixels = size_t(width) * size_t(height);
    out.reserve(out.size() + pixels * size_t(picture->channels));
    for (size_t pixel = 0; pixel < pixels; ++pixel)
        for (const auto& plane : picture->planes)
            out.push_back(std::byte(plane[pixel]));
    return out;
}

Result<Raster> read(Bytes file)
{
    return pnm::readMade(readToPnm(file));
}

namespace {

// Makes planes that encode can take. A depth of 1 gives one black and white channel whatever the
// source's kind. With mrf the planes are padded, and the padding stays 0, which is black.
Planes planesOf(const Raster& source, int bits, bool mrf)
{
    Planes picture;
    picture.mrf = mrf;
    picture.width = source.width();
    picture.height = source.height();
    picture.bits = bits;
    const bool bitmap = source.kind() == PixelKind::Bit || bits == 1;
    const bool grey
        = bitmap || source.kind() == PixelKind::Gray8 || source.kind() == PixelKind::Gray16;
    picture.channels = grey ? 1 : 3;
    const int stride = mrf ? paddedSide(picture.width) : picture.width;
    const int rows = mrf ? paddedSide(picture.height) : picture.height;
    picture.planes.assign(
        size_t(picture.channels), std::vector<uint8_t>(size_t(stride) * size_t(rows)));
    const Raster bitmapCopy = bitmap ? asBitmap(source) : Raster();
    const int top = (1 << bits) - 1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const size_t index = size_t(y) * size_t(stride) + size_t(x);
            if (bitmap) {
                picture.planes[0][index] = bitmapCopy.row(y)[size_t(x)] ? 0 : 1;
                continue;
            }
            const Rgba colour = source.pixel(x, y);
            const int samples[3] = {colour.red, colour.green, colour.blue};
            // Scales 0..255 to 0..top with rounding: at 2 bits, 128 becomes (128 * 3 + 127) / 255
            // = 2, and at 8 bits a sample stays as it is.
            for (int channel = 0; channel < picture.channels; ++channel)
                picture.planes[size_t(channel)][index]
                    = uint8_t((samples[grey ? 1 : channel] * top + 127) / 255);
        }
    return picture;
}

} // namespace

Result<ByteBuffer> writePrf(const Raster& picture)
{
    return encode(planesOf(picture, picture.kind() == PixelKind::Bit ? 1 : 8, false));
}

Result<ByteBuffer> writePrfFromPnm(Bytes file)
{
    auto pnmFile = pnm::readWithMaxval(file);
    if (!pnmFile)
        return fail(pnmFile.error());
    const Raster& picture = pnmFile->picture;
    const int maxval = pnmFile->maxval;
    // Finds the smallest depth whose top value reaches maxval. 15 gives 4 bits; 100 stops at 7
    // bits, whose top is 127, and is refused.
    int bits = 1;
    while (bits < 8 && (1 << bits) - 1 < maxval)
        ++bits;
    if ((1 << bits) - 1 != maxval)
        return fail("PRF holds samples of 1 to 8 bits; a maxval of " + std::to_string(maxval)
            + " is none of them");
    // The raster's samples were scaled to 8 bits, and planesOf takes them back to the file's
    // depth: 5 of 15 was read as 85 and becomes 5 again.
    return encode(planesOf(picture, picture.kind() == PixelKind::Bit ? 1 : bits, false));
}

Result<ByteBuffer> writeMrf(const Raster& source)
{
    Planes picture = planesOf(asBitmap(source), 1, true);
    const int width = picture.width;
    const int height = picture.height;
    const int stride = paddedSide(width);
    const int rows = paddedSide(height);
    auto& plane = picture.planes[0];
    const auto white
        = [&](int x, int y) { return plane[size_t(y) * size_t(stride) + size_t(x)] == 1; };
    // Padding is coded, so giving it the colour of the edge beside it spares splits in the edge
    // blocks. It starts black, so only white needs filling. A tie stays black: of 10 edge pixels,
    // 5 white ones leave it and 6 fill it.
    bool columnsFilled = false;
    if (width % blockSize) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            count += white(width - 1, y);
        if (count * 2 > height) {
            columnsFilled = true;
            for (int y = 0; y < height; ++y)
                std::fill(plane.begin() + ptrdiff_t(y) * stride + width,
                    plane.begin() + ptrdiff_t(y + 1) * stride, 1);
        }
    }
    if (height % blockSize) {
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += white(x, height - 1);
        if (count * 2 > width) {
            for (int y = height; y < rows; ++y) {
                std::fill_n(plane.begin() + ptrdiff_t(y) * stride, width, 1);
                // The lower right corner turns white only when the right and the lower padding
                // both do.
                if (columnsFilled)
                    std::fill(plane.begin() + ptrdiff_t(y) * stride + width,
                        plane.begin() + ptrdiff_t(y + 1) * stride, 1);
            }
        }
    }
    return encode(picture);
}

} // namespace zel::imageconv::quadtree
