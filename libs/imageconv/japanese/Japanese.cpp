#include "imageconv/japanese/Japanese.h"

#include "base/BitReader.h"
#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/japanese/Mag.h"

#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

// Colours are held as 15 bits: green in bits 10-14, red in 5-9, blue in 0-4.
using Colour15 = uint16_t;

Colour15 colour15(int red, int green, int blue)
{
    return Colour15((green & 31) << 10 | (red & 31) << 5 | (blue & 31));
}

// A picture of 15-bit colours, written out with each 5-bit level times 8.
struct Picture15
{
    int width = 0;
    int height = 0;
    std::vector<Colour15> pixels;

    Colour15& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Result<Picture15> makePicture(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return fail("the picture has no size");
    if (auto check = Raster::create(width, height, PixelKind::Rgb8); !check)
        return fail(check.error());
    Picture15 picture{int(width), int(height), {}};
    picture.pixels.assign(size_t(width) * size_t(height), 0);
    return picture;
}

Result<Raster> toRaster(const Picture15& picture)
{
    auto raster = Raster::create(picture.width, picture.height, PixelKind::Rgb8);
    if (!raster)
        return raster;
    std::span<uint8_t> samples = raster->samples();
    for (size_t index = 0; index < picture.pixels.size(); ++index) {
        const Colour15 colour = picture.pixels[index];
        samples[index * 3] = uint8_t((colour >> 5 & 31) * 8);
        samples[index * 3 + 1] = uint8_t((colour >> 10 & 31) * 8);
        samples[index * 3 + 2] = uint8_t((colour & 31) * 8);
    }
    return raster;
}

// Skips text up to and including `mark`, which must come within 16384 bytes.
bool skipPast(BitReader& in, uint8_t mark)
{
    for (int count = 0; count < 16384 && in.ok(); ++count)
        if (in.bits(8) == mark)
            return in.ok();
    return false;
}

Failure unexpectedEnd(std::string_view format)
{
    return fail("the " + std::string(format) + " picture ends early");
}

// BETA: a "beta" line, a line with the width and the height, then 16-bit colours high byte first.
Result<Raster> decodeBeta(Bytes file)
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

Colour15 colourFromGreenRedBlue(ByteReader& in)
{
    const int green = in.u8();
    const int red = in.u8();
    const int blue = in.u8();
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
                if (!(flags >> (7 - k) & 1))
                    continue;
                if (flagBAt + 2 > flagB.size())
                    return unexpectedEnd("MAKI");
                for (int half = 0; half < 2; ++half) {
                    const auto pairs = std::to_integer<uint8_t>(flagB[flagBAt++]);
                    for (int bit = 0; bit < 8; ++bit) {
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
    for (size_t at = size_t(distance) * width; at < indexes.size(); ++at)
        indexes[at] ^= indexes[at - size_t(distance) * width];
    auto picture = makePicture(width, height);
    for (size_t at = 0; at < indexes.size(); ++at)
        picture->pixels[at] = palette[indexes[at]];
    return toRaster(*picture);
}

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
        int k = 1;
        while (in_.bit()) {
            if (++k > 13 || !in_.ok())
                return -1;
        }
        return (1 << k) - 2 + int(in_.bits(k));
    }

    void paint(int x, int y, Colour15 colour, bool markIt)
    {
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
    std::vector<uint8_t> mask_;
    std::vector<Colour15> palette_;
    int paletteMode_ = 0;
};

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
        if (in_.bit() && !chain(int(position % 160), int(position / 160), colour))
            return unexpectedEnd("ML1");
        for (int count = 0; count <= run && position < end; ++count, ++position) {
            const int x = int(position % 160);
            const int y = int(position / 160);
            if (x >= picture_.width)
                continue;
            if (mask_[size_t(y) * size_t(picture_.width) + size_t(x)])
                colour = picture_.at(x, y);
            picture_.at(x, y) = colour;
        }
    }
    return toRaster(picture_);
}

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
        int width = 3;
        while (width < 7 && in_.bit())
            ++width;
        t = (1 << width) + int(in_.bits(width));
    }
    uint8_t* row = &tables_[size_t(context) * size_t(colours)];
    const uint8_t chosen = row[t];
    for (int at = t; at > 0; --at)
        row[at] = row[at - 1];
    row[0] = chosen;
    return chosen;
}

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
    if (width_ < 2 || height_ < 1)
        return fail("the PI picture has no valid size");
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
            palette_.push_back(colour15(w & 2 ? level : 0, w & 4 ? level : 0, w & 1 ? level : 0));
        } else {
            palette_.push_back(colour15((w >> 2 & 7) * 4, (w >> 5 & 7) * 4, (w & 3) * 8));
        }
    }
    tables_.resize(size_t(colours) * size_t(colours));
    for (int context = 0; context < colours; ++context)
        for (int entry = 0; entry < colours; ++entry)
            tables_[size_t(context * colours + entry)] = uint8_t((context - entry) & (colours - 1));
}

bool PiDecoder::decodePairs()
{
    const size_t width = size_t(width_);
    plane_.assign((size_t(height_) + 2) * width, 0);
    const int first = colour(0);
    const int second = colour(first);
    for (size_t at = 0; at + 1 < 2 * width; at += 2) {
        plane_[at] = uint8_t(first);
        plane_[at + 1] = uint8_t(second);
    }
    size_t position = 2 * width;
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

// PIC: runs of a running colour ended by a new colour from a 128-entry cache ordered by use; a
// new colour can start a chain down the picture that later runs pick up.
class PicDecoder
{
public:
    explicit PicDecoder(Bytes file)
        : in_(file)
    {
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
        if (entry != current_) {
            // Take the entry out of the ring and put it back right after the current one.
            next_[previous_[entry]] = next_[entry];
            previous_[next_[entry]] = previous_[entry];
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
    current_ = next_[current_];
    cache_[current_] = colour;
    return colour;
}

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
    auto picture = makePicture(width, height);
    if (!picture)
        return fail(picture.error());
    if (auto wide = Raster::create(int64_t(width) * 4 / 3, height, PixelKind::Rgb8); !wide)
        return fail(wide.error());
    picture_ = std::move(*picture);
    mask_.assign(picture_.pixels.size(), 0);

    const int64_t end = int64_t(width) * height;
    int64_t position = -1;
    Colour15 running = 0;
    while (in_.ok()) {
        int k = 0;
        while (in_.bit()) {
            if (++k > 30 || !in_.ok())
                return unexpectedEnd("PIC");
        }
        const int64_t length = (int64_t(1) << (k + 1)) + in_.bits(k + 1) - 1;
        for (int64_t count = 1; count < length; ++count) {
            if (++position >= end)
                break;
            const int x = int(position % width);
            const int y = int(position / width);
            if (marked(x, y)) {
                running = picture_.at(x, y);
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
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < wideWidth; ++x)
            wide->at(x, y) = picture_.at(x * 3 / 4, y);
    return toRaster(*wide);
}

} // namespace

Result<Raster> readBeta(Bytes file)
{
    return decodeBeta(file);
}

Result<Raster> readMaki(Bytes file)
{
    return decodeMaki(file);
}

Result<Raster> readMl1(Bytes file)
{
    return Ml1Decoder(file).decode();
}

Result<Raster> readPi(Bytes file)
{
    return PiDecoder(file).decode();
}

Result<Raster> readPic(Bytes file)
{
    return PicDecoder(file).decode();
}

Result<Raster> readByExtension(const std::filesystem::path& path)
{
    const std::string extension = extensionOf(path.string());
    using Reader = Result<Raster> (*)(Bytes);
    Reader reader = nullptr;
    if (equalsIgnoringCase(extension, ".bet"))
        reader = readBeta;
    else if (equalsIgnoringCase(extension, ".mag"))
        reader = mag::read;
    else if (equalsIgnoringCase(extension, ".mki"))
        reader = readMaki;
    else if (equalsIgnoringCase(extension, ".ml1"))
        reader = readMl1;
    else if (equalsIgnoringCase(extension, ".pi"))
        reader = readPi;
    else if (equalsIgnoringCase(extension, ".pic"))
        reader = readPic;
    if (!reader)
        return fail(path.filename().string() + ": not a Japanese picture extension");
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    return reader(asBytes(*file)).context(path.filename().string());
}

} // namespace zel::imageconv::japanese
