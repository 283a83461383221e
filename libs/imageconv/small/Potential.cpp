// Fractint's continuous-potential files: an ordinary GIF89a twice as wide as the picture, whose
// left half holds the high byte of each pixel's 16-bit value and whose right half the low byte,
// both as indices into a palette of 256 greys.
#include "imageconv/small/Small.h"

#include <string>
#include <string_view>
#include <vector>

namespace zel::imageconv::small {

namespace {

// Codes of a GIF's variable-length LZW, packed from the lowest bit, in blocks of 255 bytes.
class CodeWriter
{
public:
    explicit CodeWriter(ByteBuffer& out)
        : out_(out)
    {
    }

    void put(unsigned code, int width)
    {
        bits_ |= uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            block_.push_back(uint8_t(bits_));
            bits_ >>= 8;
            count_ -= 8;
            if (block_.size() == 255)
                flush();
        }
    }

    void finish()
    {
        if (count_ > 0)
            block_.push_back(uint8_t(bits_));
        flush();
        out_.push_back(std::byte{0}); // the empty block that ends the data
    }

private:
    void flush()
    {
        if (block_.empty())
            return;
        out_.push_back(std::byte(block_.size()));
        for (uint8_t byte : block_)
            out_.push_back(std::byte{byte});
        block_.clear();
    }

    ByteBuffer& out_;
    std::vector<uint8_t> block_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// The pixels (one byte an index) as LZW codes of eight-bit symbols.
void compress(const std::vector<uint8_t>& pixels, ByteBuffer& out)
{
    constexpr unsigned clear = 256;
    constexpr unsigned end = 257;
    constexpr unsigned limit = 4096;
    std::vector<uint16_t> next(size_t(limit) * 256, 0); // the code of a string and one byte more
    CodeWriter codes(out);
    int width = 9;
    unsigned free = end + 1;
    codes.put(clear, width);
    unsigned prefix = pixels.front();
    for (size_t at = 1; at < pixels.size(); ++at) {
        const uint8_t symbol = pixels[at];
        uint16_t& known = next[size_t(prefix) * 256 + symbol];
        if (known != 0) {
            prefix = known;
            continue;
        }
        codes.put(prefix, width);
        if (free < limit) {
            if (free == (1U << width))
                ++width;
            known = uint16_t(free++);
        } else {
            codes.put(clear, width);
            std::fill(next.begin(), next.end(), 0);
            width = 9;
            free = end + 1;
        }
        prefix = symbol;
    }
    codes.put(prefix, width);
    codes.put(end, width);
    codes.finish();
}

// A pixel's 16-bit value: the sample of 16-bit grey, else the lightness of its colour.
unsigned valueOf(const Raster& picture, int x, int y)
{
    if (picture.kind() == PixelKind::Gray16)
        return reinterpret_cast<const uint16_t*>(picture.row(y).data())[x];
    const Rgba colour = picture.pixel(x, y);
    return (299U * colour.red + 587U * colour.green + 114U * colour.blue) * 257U / 1000U;
}

} // namespace

Result<ByteBuffer> writePotential(const Raster& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (picture.empty())
        return fail("the picture is empty");
    if (width * 2 > 0xFFFF || height > 0xFFFF)
        return fail("a potential file is a GIF of at most 65,535 pixels a side");
    std::vector<uint8_t> pixels(size_t(width) * 2 * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* high = pixels.data() + size_t(y) * size_t(width) * 2;
        for (int x = 0; x < width; ++x) {
            const unsigned value = valueOf(picture, x, y);
            high[x] = uint8_t(value >> 8);
            high[x + width] = uint8_t(value & 0xFF);
        }
    }
    ByteBuffer file;
    append(file, asBytes("GIF89a"));
    appendU16le(file, uint32_t(width * 2));
    appendU16le(file, uint32_t(height));
    // A global table of 256 colours of 8 bits a primary, background 0, no aspect ratio.
    append(file, asBytes(std::string_view("\xF7\0\0", 3)));
    std::string greys(256 * 3, '\0');
    for (size_t level = 0; level < 256; ++level)
        greys[level * 3] = greys[level * 3 + 1] = greys[level * 3 + 2] = char(level);
    append(file, asBytes(greys));
    append(file, asBytes(std::string_view("\x2C", 1))); // the picture, at 0, 0
    appendU32le(file, 0);
    appendU16le(file, uint32_t(width * 2));
    appendU16le(file, uint32_t(height));
    // No table of its own, not interlaced; the codes start from 8-bit symbols.
    append(file, asBytes(std::string_view("\0\x08", 2)));
    compress(pixels, file);
    append(file, asBytes(std::string_view("\x3B", 1)));
    return file;
}

} // namespace zel::imageconv::small
