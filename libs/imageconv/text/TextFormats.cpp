/*
 * Converts height fields, text bitmaps and text float maps into pictures, and pictures into height
 * fields, text bitmaps, SFI numbers and MIF drawings. Height fields and float maps are first
 * turned into plain PGM or PPM text with PlainText; their raster readers call the same function
 * and hand its text to pnm::read, so both routes share one scaling. The writers work from a grey
 * or bilevel copy of the picture, except SFI, which takes the colours as they are.
 */
#include "imageconv/text/TextFormats.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zel::imageconv::text {

namespace {

// Reader and writer share this limit, so a bitmap written here is never too wide to be read back.
constexpr int widestTextBitmap = 163;

// Plain PGM and PPM text, lines broken before they pass 70 characters.
class PlainText
{
public:
    // The header must end with a newline, because line_ starts at 0 and does not count it.
    explicit PlainText(std::string header)
        : text_(std::move(header))
    {
    }
    void number(int64_t value)
    {
        const std::string digits = std::to_string(value);
        // The space before the number counts too: after 67 characters, "12" makes 70 and stays,
        // while "123" would make 71 and starts a new line.
        if (line_ > 0 && line_ + 1 + digits.size() > 70) {
            text_ += '\n';
            line_ = 0;
        } else if (line_ > 0) {
            text_ += ' ';
            ++line_;
        }
        text_ += digits;
        line_ += digits.size();
    }
    void endRow()
    {
        // Nothing is added when the line is still empty, so a row without numbers leaves no blank
        // line.
        if (line_ > 0)
            text_ += '\n';
        line_ = 0;
    }
    ByteBuffer take() { return toBuffer(text_); }

private:
    std::string text_;
    // Characters on the current line, without its newline.
    size_t line_ = 0;
};

} // namespace

Result<ByteBuffer> heightFieldToPgm(Bytes file)
{
    ByteReader in(file);
    const uint32_t side = in.u32le();
    // The product is taken in 64 bits, as 65535 squared times 4 does not fit in 32. Checking it
    // against the bytes left also keeps a false size from causing a huge allocation below.
    if (!in.ok() || side == 0 || side > 65535 || uint64_t(side) * side * 4 > in.remaining())
        return fail("the height field is empty or shorter than its size");
    std::vector<int64_t> samples(size_t(side) * side);
    // A PGM maxval must be above zero, even when every sample is 0.
    int64_t maxval = 1;
    for (uint32_t row = 0; row < side; ++row)
        for (uint32_t column = 0; column < side; ++column) {
            // NaN and infinities become 0, since converting them to an integer is undefined. A
            // height of 300 would give 76500 and is held at 65535, the largest maxval PGM allows.
            const double height = in.f32le();
            // 1.0 is 255 and 0.5 is 127; depths below the ground are shown as the ground.
            const int64_t sample
                = std::isfinite(height) ? int64_t(std::clamp(height * 255.0, 0.0, 65535.0)) : 0;
            // The file's first row is the bottom one: with a side of 4, row 0 goes to row 3.
            samples[size_t(side - 1 - row) * side + column] = sample;
            maxval = std::max(maxval, sample);
        }
    // The header needs the highest sample, so no text can be written until the whole field is
    // read.
    PlainText out("P2\n" + std::to_string(side) + " " + std::to_string(side) + "\n"
        + std::to_string(maxval) + "\n");
    for (uint32_t row = 0; row < side; ++row) {
        for (uint32_t column = 0; column < side; ++column)
            out.number(samples[size_t(row) * side + column]);
        out.endRow();
    }
    return out.take();
}

Result<Raster> readHeightField(Bytes file)
{
    auto pgm = heightFieldToPgm(file);
    if (!pgm)
        return fail(pgm.error());
    return pnm::read(asBytes(*pgm));
}

Result<ByteBuffer> writeHeightField(const Raster& source)
{
    const Raster picture = asGray(source);
    // Height fields are square, so the longer edge sets the side and the shorter one is padded.
    const size_t side = size_t(std::max(picture.width(), picture.height()));
    // At most 2 GiB of samples, which allows a side of up to 23170.
    if (side * side * 4 > size_t(1) << 31)
        return fail("the height field would be too large");
    // Cells outside the picture keep this depth far below the ground, which heightFieldToPgm turns
    // into 0.
    std::vector<float> heights(side * side, -1000.0f);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            heights[size_t(y) * side + size_t(x)] = float(picture.row(y)[size_t(x)]) / 255.0f;
    ByteBuffer out;
    appendU32le(out, uint32_t(side));
    for (const float height : heights) {
        // The float's bits are copied into an integer so that they can be written in little-endian
        // order on any machine.
        uint32_t bits;
        std::memcpy(&bits, &height, 4);
        appendU32le(out, bits);
    }
    return out;
}

Result<Raster> readTextBitmap(Bytes file)
{
    std::vector<std::string_view> lines;
    std::string_view text = asText(file);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A newline at the very end closes the last line without adding an empty one. A blank line
        // elsewhere is kept and fails the length check below.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.empty() || lines[0].empty())
        return fail("the text bitmap is empty");
    // The first line sets the width that the others must match.
    const size_t width = lines[0].size();
    if (width > widestTextBitmap)
        return fail("a text bitmap is at most 163 characters wide");
    auto created = Raster::create(int64_t(width), int64_t(lines.size()), PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    for (size_t y = 0; y < lines.size(); ++y) {
        if (lines[y].size() != width)
            return fail("the lines of the text bitmap differ in length");
        // Dashes and spaces are light; any other character is a dark pixel.
        for (size_t x = 0; x < width; ++x)
            picture.row(int(y))[x] = lines[y][x] != '-' && lines[y][x] != ' ';
    }
    return picture;
}

Result<ByteBuffer> writeTextBitmap(const Raster& source)
{
    // The width is checked first, so a picture that is too wide is refused before it is converted.
    if (source.width() > widestTextBitmap)
        return fail("a text bitmap is at most 163 characters wide");
    const Raster picture = asBitmap(source);
    std::string out;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            out += picture.row(y)[size_t(x)] ? '#' : '-';
        out += '\n';
    }
    return toBuffer(out);
}

Result<ByteBuffer> floatMapToPpm(Bytes file)
{
    std::string_view text = asText(file);
    // Takes the next word off the front of `text`, passing over white space and comments that run
    // from # to the line's end. It returns an empty word once the text is used up.
    const auto token = [&text]() -> std::string_view {
        for (;;) {
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
                text.remove_prefix(1);
            if (text.empty() || text.front() != '#')
                break;
            const size_t end = text.find('\n');
            // The newline stays in place; the white space loop removes it on the next pass.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end);
        }
        // A # also ends a word, so "12#note" gives "12" and leaves the comment for the next call.
        size_t length = 0;
        while (length < text.size() && !std::isspace(static_cast<unsigned char>(text[length]))
            && text[length] != '#')
            ++length;
        const std::string_view word = text.substr(0, length);
        text.remove_prefix(length);
        return word;
    };
    if (token() != "Pf")
        return fail("not a text float map");
    int64_t size[2] = {0, 0};
    for (int64_t& value : size) {
        // If the text has ended, the word is empty and from_chars reports an error.
        const std::string_view word = token();
        if (std::from_chars(word.data(), word.data() + word.size(), value).ec != std::errc()
            || value <= 0)
            return fail("the text float map has no valid size");
    }
    // This raster is thrown away: creating it only tests that the size is acceptable, before the
    // sizes are multiplied.
    if (auto fits = Raster::create(size[0], size[1], PixelKind::Rgb8); !fits)
        return fail(fits.error());
    const size_t count = size_t(size[0]) * size_t(size[1]) * 3;
    // A value takes at least one character, so more values than bytes cannot be there. The check
    // comes before the allocation it bounds.
    if (count > file.size())
        return fail("the text float map holds fewer values than its size");
    std::vector<double> values(count);
    // Starting from the infinities lets the first value set both ends of the range.
    double low = INFINITY;
    double high = -INFINITY;
    for (double& value : values) {
        // strtod needs a terminated string, which a view into the file is not.
        const std::string word(token());
        char* end = nullptr;
        value = std::strtod(word.c_str(), &end);
        // The whole word must be a number, so "1.5x" fails, as do "nan" and "inf", which strtod
        // accepts but which would spoil the range.
        if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value))
            return fail("the text float map ends before its last value");
        low = std::min(low, value);
        high = std::max(high, value);
    }
    PlainText out("P3\n" + std::to_string(size[0]) + " " + std::to_string(size[1]) + "\n255\n");
    const size_t rowValues = size_t(size[0]) * 3;
    // The map's rows run from the bottom up and PPM's from the top down, so the last one is
    // written first.
    for (int64_t row = size[1] - 1; row >= 0; --row) {
        for (size_t index = 0; index < rowValues; ++index) {
            // The range is stretched to 0 to 255 and rounded by adding a half: with low -1 and
            // high 3, a value of 1 gives 127.5 + 0.5, written as 128.
            const double value = values[size_t(row) * rowValues + index];
            // A map of one value has no range: it is shown black.
            const double scaled = high > low ? 255.0 * (value - low) / (high - low) + 0.5 : 0.0;
            out.number(std::min<int64_t>(int64_t(scaled), 255));
        }
        out.endRow();
    }
    return out.take();
}

Result<Raster> readFloatMap(Bytes file)
{
    auto ppm = floatMapToPpm(file);
    if (!ppm)
        return fail(ppm.error());
    return pnm::read(asBytes(*ppm));
}

Result<ByteBuffer> writeSfi(const Raster& picture)
{
    std::string out;
    char number[24];
    // Rows are written from the bottom up, one tab-led line each.
    for (int y = picture.height() - 1; y >= 0; --y) {
        out += '\t';
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            const long value = long(colour.red) << 16 | long(colour.green) << 8 | colour.blue;
            // The colour is packed as 0xRRGGBB and is in hexadecimal only if it has red: (1, 2, 3)
            // gives 0x10203, (0, 1, 2) gives 258.
            std::snprintf(number, sizeof number, colour.red ? "0x%lx " : "%ld ", value);
            out += number;
        }
        out += '\n';
    }
    out += "}\n";
    return toBuffer(out);
}

Result<ByteBuffer> writeMif(const Raster& source)
{
    const Raster picture = asBitmap(source);
    // The box starts inside out, so the first black pixel sets all four edges, and a bottom still
    // at -1 means that there was none.
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.row(y)[size_t(x)]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom < 0)
        return fail("the picture has no black pixel to draw");
    const int rows = picture.height();
    const int boxWidth = right - left + 1;
    const int boxHeight = bottom - top + 1;
    std::string out = "<MIFFile 3.00>\n";
    // The bounding box counts y upwards from the picture's foot, hence rows minus y, while the
    // rectangles below count it down from the top.
    out += "#%%BoundingBox: " + std::to_string(left) + " " + std::to_string(rows - bottom) + " "
        + std::to_string(right) + " " + std::to_string(rows - top) + "\n";
    out += "#%%BeginPreview: " + std::to_string(boxWidth) + " " + std::to_string(boxHeight) + " 1 "
        + std::to_string(boxHeight) + "\n";
    bool first = true;
    for (int y = top; y <= bottom; ++y) {
        out += "#% \n";
        for (int x = 0; x < picture.width(); ++x) {
            if (!picture.row(y)[size_t(x)])
                continue;
            out += "<Rectangle ";
            // Pen and fill are given with the first rectangle only, since MIF keeps them for the
            // objects that follow.
            if (first)
                out += "<Pen 15> <Fill 0> <PenWidth  0.5 pt> <Separation 0> ";
            first = false;
            // Each black pixel becomes a square of one point, placed from the picture's corner and
            // not the box's.
            out += "<BRect  " + std::to_string(x) + " pt " + std::to_string(y)
                + " pt 1.0 pt 1.0 pt> >\n";
        }
    }
    return toBuffer(out);
}

} // namespace zel::imageconv::text
