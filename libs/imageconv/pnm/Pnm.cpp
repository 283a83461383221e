/*
 * Converts between the PNM family of files and Raster. read parses the magic and header through
 * readHeader into a Layout, then hands it to readPlain for text samples or readRaw for binary
 * ones, which scale samples to the full range of 8 or 16 bits. The scanner and the raw reader
 * share one ByteReader, so the header must be consumed completely before samples are read. For
 * output, one write picks the format from the raster's kind, while the overload with options adds
 * a comment, a maxval and text samples and falls back on the first for kinds it does not encode
 * itself.
 */
#include "imageconv/pnm/Pnm.h"

#include "base/ByteReader.h"
#include "base/Text.h"

#include <bit>
#include <cstring>
#include <string>

namespace zel::pnm {

namespace {

bool isBlank(char letter)
{
    return letter == ' ' || letter == '\t' || letter == '\n' || letter == '\r' || letter == '\v'
        || letter == '\f';
}

// The header's tokens: numbers separated by blanks, with "#" comments to the end of a line.
class HeaderScanner
{
public:
    explicit HeaderScanner(ByteReader& in)
        : in_(in)
    {
    }

    // The next decimal number, or -1 when there is none.
    int64_t number()
    {
        skipBlanksAndComments();
        // -1 stands for no digits seen, which keeps a missing number apart from a written 0.
        int64_t value = -1;
        while (!in_.atEnd()) {
            const char letter = peek();
            if (letter < '0' || letter > '9')
                break;
            in_.u8();
            value = (value < 0 ? 0 : value) * 10 + (letter - '0');
            // The limit keeps the next multiplication by ten far from the end of the int64_t
            // range. An oversized number is reported as -1, just like a missing one.
            if (value > (int64_t{1} << 40))
                return -1;
        }
        return value;
    }

    // The next character as a decimal digit, consumed; -1 at the end, 10 for another character.
    int digit()
    {
        if (in_.atEnd())
            return -1;
        const char letter = char(in_.u8());
        return letter >= '0' && letter <= '9' ? letter - '0' : 10;
    }

    // Empty only at the end of the data. A '#' inside a word belongs to it; comments are
    // recognised where a word could begin.
    std::string word()
    {
        skipBlanksAndComments();
        std::string result;
        while (!in_.atEnd() && !isBlank(peek()))
            result += char(in_.u8());
        return result;
    }

    std::string restOfLine()
    {
        std::string result;
        while (!in_.atEnd() && peek() != '\n')
            result += char(in_.u8());
        return result;
    }

    // Also runs between plain samples, so comments are accepted among the pixels as well as in the
    // header.
    void skipBlanksAndComments()
    {
        while (!in_.atEnd()) {
            const char letter = peek();
            if (letter == '#') {
                while (!in_.atEnd() && peek() != '\n')
                    in_.u8();
            } else if (isBlank(letter)) {
                in_.u8();
            } else {
                break;
            }
        }
    }

private:
    // Must not be called at the end of the data, where rest() has no first byte; the callers test
    // atEnd first.
    char peek() const { return char(std::to_integer<uint8_t>(in_.rest()[0])); }
    // A reference, so that read can go on from where the header ended. The reader must outlive the
    // scanner.
    ByteReader& in_;
};

// What the sample readers need from a header. Width, height and maxval are wide and signed so that
// the scanner's -1 survives until readHeader rejects it.
struct Layout
{
    int64_t width = 0;
    int64_t height = 0;
    int64_t maxval = 1;
    int depth = 1; // samples a pixel
    bool alpha = false;
    bool bitmap = false;
    bool plain = false;
};

PixelKind kindFor(const Layout& layout)
{
    if (layout.bitmap)
        return PixelKind::Bit;
    const bool deep = layout.maxval > 255;
    if (layout.depth <= 2 && !layout.alpha)
        return deep ? PixelKind::Gray16 : PixelKind::Gray8;
    if (layout.depth <= 2)
        return deep ? PixelKind::Rgba16 : PixelKind::Rgba8; // grey with alpha widens to RGBA
    if (!layout.alpha)
        return deep ? PixelKind::Rgb16 : PixelKind::Rgb8;
    return deep ? PixelKind::Rgba16 : PixelKind::Rgba8;
}

// One sample scaled from 0..maxval to the raster's range.
uint32_t scaled(uint32_t sample, const Layout& layout)
{
    // Samples above maxval are clamped; the others are scaled and rounded to nearest. With maxval
    // 15 a 7 becomes (1785 + 7) / 15 = 119; with maxval 1000 a 500 becomes 32768 of 65535.
    if (sample > uint32_t(layout.maxval))
        sample = uint32_t(layout.maxval);
    const uint32_t top = layout.maxval > 255 ? 65535 : 255;
    if (uint32_t(layout.maxval) == top)
        return sample;
    return uint32_t(
        (uint64_t(sample) * top + uint64_t(layout.maxval) / 2) / uint64_t(layout.maxval));
}

// Expects a value already scaled to the raster's range. Rows are addressed in bytes, so 16-bit
// samples sit at twice the index and are copied in the machine's own byte order, which sample16
// reads back.
void store(Raster& picture, int x, int y, int channel, uint32_t value)
{
    const size_t samplesPerPixel = size_t(picture.channels());
    const size_t index = size_t(x) * samplesPerPixel + size_t(channel);
    if (bytesPerSampleOf(picture.kind()) == 2) {
        const uint16_t wide = uint16_t(value);
        std::memcpy(picture.row(y).data() + index * 2, &wide, 2);
    } else {
        picture.row(y)[index] = uint8_t(value);
    }
}

// Puts the file's samples of one pixel into the raster, widening grey+alpha to RGBA.
void storePixel(Raster& picture, int x, int y, const uint32_t* samples, const Layout& layout)
{
    if (layout.bitmap) {
        picture.row(y)[size_t(x)] = uint8_t(samples[0] ? 1 : 0);
        return;
    }
    // Samples 100 and 200 with maxval 255 are stored as 100, 100, 100, 200.
    if (layout.depth == 2 && layout.alpha) {
        for (int channel = 0; channel < 3; ++channel)
            store(picture, x, y, channel, scaled(samples[0], layout));
        store(picture, x, y, 3, scaled(samples[1], layout));
        return;
    }
    for (int channel = 0; channel < layout.depth; ++channel)
        store(picture, x, y, channel, scaled(samples[channel], layout));
}

Result<Raster> readPlain(HeaderScanner& scanner, Layout layout)
{
    auto created = Raster::create(layout.width, layout.height, kindFor(layout));
    if (!created)
        return created;
    Raster picture = std::move(*created);
    uint32_t samples[4] = {};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            for (int channel = 0; channel < layout.depth; ++channel) {
                int64_t value;
                if (layout.bitmap) {
                    // Plain PBM digits need no blanks between them.
                    scanner.skipBlanksAndComments();
                    const int digit = scanner.digit();
                    // digit returns 10 for a character that is no digit, so this refuses it along
                    // with 2 to 9, while -1 goes on to the test for the end.
                    if (digit > 1)
                        return fail("plain PBM samples are 0 or 1");
                    value = digit;
                } else {
                    value = scanner.number();
                }
                if (value < 0)
                    return fail("the PNM file ends before its last pixel");
                samples[channel] = uint32_t(value);
            }
            storePixel(picture, x, y, samples, layout);
        }
    }
    return picture;
}

Result<Raster> readRaw(ByteReader& in, Layout layout)
{
    auto created = Raster::create(layout.width, layout.height, kindFor(layout));
    if (!created)
        return created;
    Raster picture = std::move(*created);
    const bool wide = layout.maxval > 255;
    // Four is enough because readPamHeader refuses greater depths and the other formats have 1 or
    // 3.
    uint32_t samples[4] = {};
    for (int y = 0; y < picture.height(); ++y) {
        if (layout.bitmap) {
            // Packed rows start on a byte boundary: a width of 10 takes 2 bytes, and the last 6
            // bits are ignored.
            const Bytes packed = in.bytes(size_t((layout.width + 7) / 8));
            if (!in.ok())
                return fail("the PNM file ends before its last row");
            for (int x = 0; x < picture.width(); ++x)
                picture.row(y)[size_t(x)]
                    = (std::to_integer<uint8_t>(packed[size_t(x / 8)]) >> (7 - x % 8)) & 1;
            continue;
        }
        for (int x = 0; x < picture.width(); ++x) {
            for (int channel = 0; channel < layout.depth; ++channel)
                samples[channel] = wide ? in.u16be() : in.u8();
            storePixel(picture, x, y, samples, layout);
        }
        // Tested once a row, which relies on ok() staying false after a read past the end.
        if (!in.ok())
            return fail("the PNM file ends before its last row");
    }
    return picture;
}

// Keys may come in any order, and unknown ones are skipped with their line. Without MAXVAL the
// Layout default of 1 stands.
Result<Layout> readPamHeader(HeaderScanner& scanner)
{
    Layout layout;
    std::string tupleType;
    // Overrides the default of 1 so that a header without DEPTH is refused below.
    layout.depth = 0;
    for (;;) {
        const std::string key = scanner.word();
        if (key.empty())
            return fail("the PAM header has no ENDHDR");
        if (key == "ENDHDR")
            break;
        if (key == "WIDTH")
            layout.width = scanner.number();
        else if (key == "HEIGHT")
            layout.height = scanner.number();
        else if (key == "DEPTH")
            layout.depth = int(scanner.number());
        else if (key == "MAXVAL")
            layout.maxval = scanner.number();
        else if (key == "TUPLTYPE")
            tupleType = trimmed(scanner.restOfLine());
        else
            scanner.restOfLine();
    }
    if (layout.depth < 1 || layout.depth > 4)
        return fail("a PAM depth of " + std::to_string(layout.depth) + " is not a picture");
    // Alpha follows from the tuple type's name, from depth 4, or from depth 2 when no type is
    // given; the test below takes it back for depth 3, which has no sample for it.
    layout.alpha = tupleType.ends_with("_ALPHA") || layout.depth == 4
        || (layout.depth == 2 && tupleType.empty());
    layout.bitmap = tupleType.starts_with("BLACKANDWHITE") && layout.depth == 1;
    if (layout.depth == 3 && layout.alpha)
        layout.alpha = false;
    return layout;
}

} // namespace

namespace {

// Takes the magic directly from the reader and the rest through the scanner, which works because
// both share one position. The blank before raw samples is left for read to consume.
Result<Layout> readHeader(ByteReader& in, HeaderScanner& scanner)
{
    if (!in.expect("P"))
        return fail("not a PNM file");
    const char kind = char(in.u8());
    if (kind < '1' || kind > '7')
        return fail("not a PNM file");
    Layout layout;
    if (kind == '7') {
        auto pam = readPamHeader(scanner);
        if (!pam)
            return fail(pam.error());
        layout = *pam;
    } else {
        // Digits 1 to 3 are the text forms of 4 to 6: bitmap, grey and colour in that order.
        layout.plain = kind <= '3';
        layout.bitmap = kind == '1' || kind == '4';
        layout.depth = (kind == '3' || kind == '6') ? 3 : 1;
        layout.width = scanner.number();
        layout.height = scanner.number();
        // PBM headers carry no maxval; asking for one would consume the first pixels of a plain
        // file.
        layout.maxval = layout.bitmap ? 1 : scanner.number();
    }
    if (layout.width <= 0 || layout.height <= 0)
        return fail("the PNM file has no valid size");
    if (layout.maxval < 1 || layout.maxval > 65535)
        return fail("the PNM maxval " + std::to_string(layout.maxval) + " is out of range");
    return layout;
}

} // namespace

Result<Raster> read(Bytes file)
{
    ByteReader in(file);
    HeaderScanner scanner(in);
    auto layout = readHeader(in, scanner);
    if (!layout)
        return fail(layout.error());
    if (layout->plain)
        return readPlain(scanner, *layout);
    // Exactly one blank separates the header from raw samples.
    in.u8();
    return readRaw(in, *layout);
}

Result<Raster> readMade(const Result<ByteBuffer>& made)
{
    if (!made)
        return fail(made.error());
    return read(asBytes(*made));
}

// read returns samples already scaled, so the header is parsed a second time to recover the
// maxval: a file with maxval 15 gives a picture in 0..255 and the number 15. P1 and P4 files
// report 1.
Result<PnmPicture> readWithMaxval(Bytes file)
{
    auto picture = read(file);
    if (!picture)
        return fail(picture.error());
    ByteReader in(file);
    HeaderScanner scanner(in);
    auto layout = readHeader(in, scanner);
    if (!layout)
        return fail(layout.error());
    return PnmPicture{std::move(*picture), int(layout->maxval)};
}

namespace {

void appendText(ByteBuffer& out, const std::string& text)
{
    append(out, asBytes(text));
}

// Valid for the 16-bit kinds only, where a sample takes two bytes. The copy avoids reading a
// uint16_t at an unaligned address.
uint16_t sample16(const Raster& picture, int x, int y, int channel)
{
    uint16_t value;
    std::memcpy(&value,
        picture.row(y).data() + (size_t(x) * size_t(picture.channels()) + size_t(channel)) * 2, 2);
    return value;
}

} // namespace

ByteBuffer write(const Raster& picture)
{
    ByteBuffer out;
    const int width = picture.width();
    const int height = picture.height();
    const std::string size = std::to_string(width) + " " + std::to_string(height) + "\n";
    switch (picture.kind()) {
    case PixelKind::Bit:
        appendText(out, "P4\n" + size);
        for (int y = 0; y < height; ++y) {
            std::vector<std::byte> packed(size_t((width + 7) / 8));
            // The leftmost pixel is the high bit: x = 9 sets 0x40 in the second byte. Padding bits
            // stay 0.
            for (int x = 0; x < width; ++x)
                if (picture.row(y)[size_t(x)])
                    packed[size_t(x / 8)] |= std::byte(0x80 >> (x % 8));
            append(out, packed);
        }
        return out;
    case PixelKind::Gray8:
    case PixelKind::Rgb8: {
        appendText(out, (picture.kind() == PixelKind::Gray8 ? "P5\n" : "P6\n") + size + "255\n");
        const auto samples = picture.samples();
        // Copied in one piece, which relies on rows lying one after another without padding.
        append(out, std::as_bytes(samples));
        return out;
    }
    case PixelKind::Gray16:
    case PixelKind::Rgb16:
    case PixelKind::Rgba16: {
        const int channels = picture.channels();
        // P5 and P6 have no place for alpha, so four channels go out as PAM.
        if (channels == 4)
            appendText(out,
                "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height)
                    + "\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
        else
            appendText(out, (channels == 1 ? "P5\n" : "P6\n") + size + "65535\n");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int channel = 0; channel < channels; ++channel) {
                    const uint16_t value = sample16(picture, x, y, channel);
                    out.push_back(std::byte(value >> 8));
                    out.push_back(std::byte(value & 0xFF));
                }
        return out;
    }
    case PixelKind::Rgba8:
        appendText(out,
            "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height)
                + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
        append(out, std::as_bytes(picture.samples()));
        return out;
    case PixelKind::Indexed8:
        appendText(out, "P6\n" + size + "255\n");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba colour = picture.pixel(x, y);
                out.push_back(std::byte(colour.red));
                out.push_back(std::byte(colour.green));
                out.push_back(std::byte(colour.blue));
            }
        return out;
    }
    return out;
}

// Text output at 8 bits a channel, one raster row a line, however long. 16-bit pictures lose
// precision because pixel gives 8-bit colours, which is why the header says 255 for them too.
ByteBuffer writePlain(const Raster& picture)
{
    ByteBuffer out;
    const int width = picture.width();
    const int height = picture.height();
    const std::string size = std::to_string(width) + " " + std::to_string(height) + "\n";
    const bool bitmap = picture.kind() == PixelKind::Bit;
    const bool grey = picture.kind() == PixelKind::Gray8 || picture.kind() == PixelKind::Gray16;
    appendText(out,
        bitmap     ? "P1\n" + size
            : grey ? "P2\n" + size + "255\n"
                   : "P3\n" + size + "255\n");
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const Rgba colour = picture.pixel(x, y);
            if (bitmap)
                line += picture.row(y)[size_t(x)] ? "1 " : "0 ";
            else if (grey)
                line += std::to_string(colour.green) + " ";
            else
                line += std::to_string(colour.red) + " " + std::to_string(colour.green) + " "
                    + std::to_string(colour.blue) + " ";
        }
        // Replaces the blank after the last sample; the line must not be empty, so a row needs at
        // least one pixel.
        line.back() = '\n';
        appendText(out, line);
    }
    return out;
}

} // namespace zel::pnm

namespace zel::pnm {

namespace {

// Text output of plain samples, broken before a line would pass 70 characters.
class PlainLine
{
public:
    explicit PlainLine(ByteBuffer& out)
        : out_(out)
    {
    }
    void word(const std::string& text)
    {
        // Seventeen samples of 255 fill 67 characters; an eighteenth with its blank would make 71,
        // so it starts a new line.
        if (length_ > 0 && length_ + 1 + text.size() > 70) {
            out_.push_back(std::byte('\n'));
            length_ = 0;
        } else if (length_ > 0) {
            out_.push_back(std::byte(' '));
            ++length_;
        }
        appendText(out_, text);
        length_ += text.size();
    }
    void end()
    {
        if (length_ > 0)
            out_.push_back(std::byte('\n'));
        length_ = 0;
    }

private:
    ByteBuffer& out_;
    size_t length_ = 0;
};

} // namespace

ByteBuffer write(const Raster& picture, const WriteOptions& options)
{
    const PixelKind kind = picture.kind();
    const bool bitmap = kind == PixelKind::Bit;
    const bool grey = kind == PixelKind::Gray8;
    // These kinds, 16-bit or with alpha, take their format from the other write; of the options
    // only the comment applies.
    if (!bitmap && !grey && kind != PixelKind::Rgb8 && kind != PixelKind::Indexed8) {
        ByteBuffer written = write(picture);
        if (options.comment.empty())
            return written;
        const std::string comment = "# " + std::string(options.comment) + "\n";
        const auto* commentBytes = reinterpret_cast<const std::byte*>(comment.data());
        // Offset 3 is just behind the two-character magic and its line break, the earliest place
        // where a comment can stand.
        written.insert(written.begin() + 3, commentBytes, commentBytes + comment.size());
        return written;
    }
    const int maxval = options.maxval < 1 || options.maxval > 255 ? 255 : options.maxval;
    const int digit = (bitmap ? 1 : grey ? 2 : 3) + (options.plain ? 0 : 3);
    std::string header = "P" + std::to_string(digit) + "\n";
    if (!options.comment.empty())
        header += "# " + std::string(options.comment) + "\n";
    header += std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n";
    if (!bitmap)
        header += std::to_string(maxval) + "\n";
    ByteBuffer out;
    appendText(out, header);
    // Reverses the scaling done on reading, rounded to nearest: with maxval 15, 119 gives (1785 +
    // 127) / 255 = 7.
    const auto down = [maxval](uint8_t sample) { return (sample * maxval + 127) / 255; };
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        if (bitmap && !options.plain) {
            std::vector<std::byte> packed(size_t((picture.width() + 7) / 8));
            for (int x = 0; x < picture.width(); ++x)
                if (row[size_t(x)])
                    packed[size_t(x / 8)] |= std::byte(0x80 >> (x % 8));
            append(out, packed);
            continue;
        }
        PlainLine line(out);
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            const int samples[3] = {colour.red, colour.green, colour.blue};
            if (bitmap) {
                if (options.plain)
                    line.word(row[size_t(x)] ? "1" : "0");
            } else if (grey) {
                if (options.plain)
                    line.word(std::to_string(down(row[size_t(x)])));
                else
                    out.push_back(std::byte(down(row[size_t(x)])));
            } else {
                for (const int sample : samples) {
                    if (options.plain)
                        line.word(std::to_string(down(uint8_t(sample))));
                    else
                        out.push_back(std::byte(down(uint8_t(sample))));
                }
            }
        }
        // Adds nothing to binary output, since no word was written and the line's length is still
        // 0.
        line.end();
    }
    return out;
}

} // namespace zel::pnm
