/*
 * Walks the marker segments of a JPEG-LS file, gathers what they say in one Decoder, and decodes
 * the scans into interleaved 16-bit samples. A frame header has to come before the first scan,
 * because it sizes the sample array and the completion flags that scans write to. The first scan
 * builds the Coder from the parameters known by then, and later scans reuse it. At the
 * end-of-image marker the colour transform is undone first and the mapping table applied second.
 * The result then goes out either as PNM with its own maximum value or as a Raster scaled to 8 or
 * 16 bits.
 */
#include "base/ByteReader.h"
#include "imageconv/jpegls/JpegLs.h"
#include "imageconv/jpegls/JpegLsCoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace zel::imageconv::jpegls {

namespace {

// The byte that follows 0xFF. The underlying type matches what nextMarker returns, so the two
// compare directly; 0 is left out because nextMarker uses it for the end of the data.
enum Marker : uint8_t
{
    StartOfImage = 0xD8,
    EndOfImage = 0xD9,
    StartOfScan = 0xDA,
    RestartInterval = 0xDD,
    ColourTransform = 0xE8,
    StartOfFrame = 0xF7,
    Extension = 0xF8,
};

struct Frame
{
    int width = 0;
    int height = 0;
    // Stays 0 until a frame header is read. A second frame header and a scan that comes too early
    // are both detected by this value.
    int components = 0;
    int precision = 0;
    // In frame order. The position of an identifier in this list is the component's index
    // everywhere else.
    std::vector<int> identifiers;
};

struct MappingTable
{
    int width = 0; // bytes an entry
    // One value an entry, whatever its width. An entry of three bytes is packed with its first
    // byte highest.
    std::vector<uint32_t> entries;
};

// What the segments read so far have established. The segment readers fill it in file order, and
// decode draws the finished picture from it.
struct Decoder
{
    Frame frame;
    CodingParameters parameters;
    // True once a preset segment has set a nonzero maxval, which a frame header coming later must
    // not overwrite.
    bool presetGiven = false;
    // Counted in lines; 0 means that the scan has no restarts.
    int restartInterval = 0;
    // Indexed by the identifier byte of the table, so 256 places cover every possible value.
    std::array<MappingTable, 256> tables;
    // The one table that the scans name, or -1 while none has named any.
    int tableUsed = -1;
    Image image;
    // One flag a component, set after its scan has decoded. It rejects a component coded twice
    // and, at the end, a picture with a component left out.
    std::vector<bool> componentDone;
    int scans = 0;
    int colourTransform = 0; // 0: none; 1, 2: the differences from green of an APP8 "mrfx"
};

// The next marker code at or after the reader's position, fill bytes skipped; 0 at the end.
uint8_t nextMarker(ByteReader& in)
{
    // Bytes before the next 0xFF are passed over, so the search also works from a position that is
    // not exactly on a marker.
    while (!in.atEnd()) {
        if (in.u8() != 0xFF)
            continue;
        uint8_t code = 0xFF;
        while (code == 0xFF && !in.atEnd())
            code = in.u8();
        // A 0xFF followed by 0 is not a marker, and the search goes on behind it. A code still
        // 0xFF here means that the data ended within fill bytes.
        if (code != 0 && code != 0xFF)
            return code;
    }
    return 0;
}

// The end of an entropy-coded segment: the first 0xFF followed by a byte with its top bit set.
size_t segmentEnd(Bytes data, size_t from)
{
    // The bound keeps the look-ahead byte inside the data. FF 7F belongs to the coded bits, since
    // the byte after 0xFF carries seven bits and has its top bit clear, whereas FF D9 ends the
    // segment.
    for (size_t index = from; index + 1 < data.size(); ++index)
        if (data[index] == std::byte(0xFF) && (std::to_integer<uint8_t>(data[index + 1]) & 0x80))
            return index;
    // With no marker left, the segment runs to the end of the data.
    return data.size();
}

Status readFrame(ByteReader& in, Decoder& decoder)
{
    const int length = in.u16be();
    Frame& frame = decoder.frame;
    frame.precision = in.u8();
    frame.height = in.u16be();
    frame.width = in.u16be();
    frame.components = in.u8();
    for (int index = 0; index < frame.components; ++index) {
        frame.identifiers.push_back(in.u8());
        const int sampling = in.u8();
        in.u8();
        // The high and low halves of the byte are the horizontal and vertical factors, so 0x11 is
        // one by one: all components have the full size of the picture.
        if (sampling != 0x11)
            return fail("components with sampling factors other than 1 are not supported");
    }
    if (!in.ok())
        return fail("the file ends inside its frame header");
    // The length counts its own two bytes: 8 fixed bytes and 3 for each component, so 17 for three
    // components.
    if (length != 3 * frame.components + 8)
        return fail("inconsistent frame header length: expected "
            + std::to_string(3 * frame.components + 8) + ", got " + std::to_string(length));
    if (frame.precision < 2 || frame.precision > 16)
        return fail("Allowed range for bpp is [2..16]: got " + std::to_string(frame.precision));
    if (frame.components < 1 || frame.components > 4)
        return fail(
            "pictures of " + std::to_string(frame.components) + " components are not supported");
    if (frame.width < 1 || frame.height < 1)
        return fail("Image size must be positive for this implementation.");
    // Encoders number the components from 0 or from 1; any distinct numbers will do.
    for (int index = 0; index < frame.components; ++index)
        if (std::count(frame.identifiers.begin(), frame.identifiers.end(),
                frame.identifiers[size_t(index)])
            != 1)
            return fail("Components id in frame not compatible with this implementation.");
    // The default is the largest value of the precision, 4095 for 12 bits. A maxval from an
    // earlier preset segment stays.
    if (!decoder.presetGiven)
        decoder.parameters.maxval = (1 << frame.precision) - 1;
    return ok();
}

Status readExtension(ByteReader& in, Decoder& decoder)
{
    const int length = in.u16be();
    const int type = in.u8();
    if (type == 1) {
        // Two length bytes, the type byte and five values of two bytes make 13.
        if (length != 13)
            return fail("bad preset parameters length " + std::to_string(length));
        decoder.parameters.maxval = in.u16be();
        decoder.parameters.t1 = in.u16be();
        decoder.parameters.t2 = in.u16be();
        decoder.parameters.t3 = in.u16be();
        decoder.parameters.reset = in.u16be();
        // A maxval of 0 asks for the default. Leaving the flag false lets a frame header that
        // comes later derive it from the precision.
        decoder.presetGiven = decoder.parameters.maxval != 0;
        // The frame header has already been read in this case and will not come again, so the
        // default is worked out here.
        if (decoder.parameters.maxval == 0 && decoder.frame.precision)
            decoder.parameters.maxval = (1 << decoder.frame.precision) - 1;
        // 0 stands for the default here too. Thresholds of 0 are passed on as they are, since
        // CodingParameters gives 0 that meaning.
        if (decoder.parameters.reset == 0)
            decoder.parameters.reset = 64;
        return in.ok() ? ok() : fail("the file ends inside its preset parameters");
    }
    if (type == 2) {
        const int identifier = in.u8();
        const int width = in.u8();
        if (width < 1 || width > 3)
            return fail(
                "Width of mapping table entries must be either 1,2 or 3 in this implementation.");
        // Length, type, identifier and width take 5 bytes. A smaller length would make the entry
        // count below negative.
        if (length < 5)
            return fail("bad mapping table length");
        MappingTable& table = decoder.tables[size_t(identifier)];
        table.width = width;
        // A later table with the same identifier replaces the earlier one instead of extending it.
        table.entries.clear();
        // The entry count follows from the length: 773 with a width of 3 gives 768 / 3 = 256
        // entries.
        for (int index = 0; index < (length - 5) / width; ++index)
            table.entries.push_back(uint32_t(width == 1 ? in.u8()
                    : width == 2                        ? in.u16be()
                                                        : in.u24be()));
        return in.ok() ? ok() : fail("the file ends inside its mapping table");
    }
    return fail(
        "LSE marker type " + std::to_string(type) + " not supported in this implementation.");
}

Status readRestartInterval(ByteReader& in, Decoder& decoder)
{
    const int length = in.u16be();
    // The interval takes one to four bytes, highest first, after the two length bytes. A length of
    // 4 with the bytes 01 00 gives 256 lines.
    if (length < 3 || length > 6)
        return fail("bad restart interval length");
    uint32_t interval = 0;
    for (int index = 0; index < length - 2; ++index)
        interval = interval << 8 | in.u8();
    // The cap keeps the conversion to int positive. It changes no result, because a height of 16
    // bits cannot reach such an interval.
    decoder.restartInterval = int(std::min<uint32_t>(interval, 1u << 30));
    return in.ok() ? ok() : fail("the file ends inside its restart interval");
}

// APP8 "mrfx" names a colour transform that the encoder applied before coding.
Status readColourTransform(ByteReader& in, Decoder& decoder)
{
    const int length = in.u16be();
    // The position just behind the length field. The segment's end is measured from here, however
    // many bytes the signature test consumes.
    const size_t start = in.position();
    // 7 is the least length with room for the signature and the transform byte: 2 + 4 + 1. Other
    // APP8 segments are skipped.
    if (length >= 7 && in.expect("mrfx")) {
        decoder.colourTransform = in.u8();
        if (decoder.colourTransform > 2)
            return fail("the colour transform " + std::to_string(decoder.colourTransform)
                + " of this file is not supported");
    }
    in.seek(start);
    // A length below 2 would turn into a huge unsigned count without the lower bound of 0.
    in.skip(size_t(std::max(0, length - 2)));
    return in.ok() ? ok() : fail("the file ends inside an application segment");
}

// Undoes the colour transform: red and blue were coded as their difference from green (1) or
// blue from the mean of red and green (2), offset by half the range.
Status undoColourTransform(Image& image, int transform)
{
    if (transform == 0)
        return ok();
    if (image.components != 3)
        return fail("a colour transform needs a picture of three components");
    const int range = image.maxval + 1;
    const int half = range / 2;
    // The remainder of a negative number is negative in C++, so the range is added before the
    // second remainder. With a range of 256, -5 becomes 251.
    const auto wrap = [range](int value) { return uint16_t(((value % range) + range) % range); };
    for (size_t index = 0; index + 2 < image.samples.size(); index += 3) {
        uint16_t* pixel = image.samples.data() + index;
        const int green = pixel[1];
        // Red comes first because transform 2 needs the restored red for blue. With 8 bits, green
        // 100 and coded red 150 give 150 + 100 - 128 = 122; coded blue 130 then gives 130 + 111 -
        // 128 = 113, where 111 is the mean of 122 and 100.
        const int red = wrap(pixel[0] + green - half);
        pixel[0] = uint16_t(red);
        pixel[2] = wrap(pixel[2] + (transform == 1 ? green : (red + green) >> 1) - half);
    }
    return ok();
}

// Decodes the lines of one scan from the reader's position up to the marker that ends it.
class ScanDecoder
{
public:
    // Keeps references, so the three objects must outlive it. It reads from the reader's current
    // position, which has to be just behind the scan header.
    ScanDecoder(Decoder& decoder, Coder& coder, ByteReader& in)
        : decoder_(decoder)
        , coder_(coder)
        , in_(in)
    {
    }

    // Takes component indices of the frame, not identifiers. On success the reader stands on the
    // marker that ended the coded data.
    Status run(const std::vector<int>& components, int interleave)
    {
        const Image& image = decoder_.image;
        const int width = image.width;
        const int count = int(components.size());
        // Interleaving by pixel puts all components into one line buffer. Otherwise each component
        // of the scan has its own pair of buffers, and their lines alternate.
        const bool pixels = interleave == 2 && count > 1;
        // The two extra pixels are the margins that the coder sets. At a width of 100, three
        // components take one buffer of 306 samples by pixel, or three of 102 by line.
        const size_t lineSamples = size_t(width + 2) * size_t(pixels ? count : 1);
        const int lines = pixels ? 1 : count;
        const std::vector<uint16_t> blank(lineSamples, 0);
        // The line above the first one counts as all zeros.
        std::vector<std::vector<uint16_t>> previous(size_t(lines), blank);

        std::vector<std::vector<uint16_t>> current = previous;
        coder_.startScan();
        if (auto started = startSegment(); !started)
            return started;
        for (int y = 0; y < image.height; ++y) {
            if (decoder_.restartInterval > 0 && y > 0 && y % decoder_.restartInterval == 0) {
                // A restart begins afresh, as the scan's first line does: statistics, run
                // states and the line above are all reset.
                if (auto restarted = restart(); !restarted)
                    return restarted;
                for (auto& above : previous)
                    std::fill(above.begin(), above.end(), 0);
            }
            for (int line = 0; line < lines; ++line) {
                const bool decoded = pixels
                    ? coder_.decodePixelLine(*bits_, previous[0].data(), current[0].data(), width)
                    : coder_.decodeLine(*bits_, previous[size_t(line)].data(),
                        current[size_t(line)].data(), width, line);
                if (!decoded)
                    return fail("the file ends inside its coded data");
                // Storing must come before the swap, while the decoded samples are still in
                // current.
                store(y, pixels ? components : std::vector<int>{components[size_t(line)]},
                    current[size_t(line)], pixels ? count : 1);
                // The decoded line becomes the line above for the next row, and the older buffer
                // is free to be overwritten. No samples are copied.
                std::swap(previous[size_t(line)], current[size_t(line)]);
            }
        }
        // The bits were read through a separate BitInput, so the reader itself has to be moved
        // behind them for nextMarker to find the closing marker.
        in_.seek(end_);
        return ok();
    }

private:
    Status startSegment()
    {
        end_ = segmentEnd(in_.data(), in_.position());
        // A new BitInput for every segment drops the leftover bits of the one before and cannot
        // read beyond the marker at end_.
        bits_.emplace(in_.data().subspan(in_.position(), end_ - in_.position()));
        return ok();
    }

    Status restart()
    {
        // Goes straight to the marker that ended the segment, whatever padding the last line left
        // unread.
        in_.seek(end_);
        const uint8_t first = in_.u8();
        const uint8_t code = in_.u8();
        // Restart markers have the codes 0xD0 to 0xD7. Any other marker means that the data
        // stopped before all lines were coded.
        if (!in_.ok() || first != 0xFF || code < 0xD0 || code > 0xD7)
            return fail("a restart marker is missing");
        coder_.startScan();
        return startSegment();
    }

    // Spreads one decoded line over the interleaved row. The stride is the number of samples a
    // pixel takes in the line buffer, and image.samples must already have its full size.
    void store(
        int y, const std::vector<int>& components, const std::vector<uint16_t>& line, int stride)
    {
        Image& image = decoder_.image;
        const size_t channels = size_t(image.components);
        uint16_t* row = image.samples.data() + size_t(y) * size_t(image.width) * channels;
        // x + 1 steps over the left margin. In a picture of three components, x = 2 with a stride
        // of 3 copies line[9..11] to row[6..8]; component 1 alone, with a stride of 1, copies
        // line[3] to row[7].
        for (int x = 0; x < image.width; ++x)
            for (size_t index = 0; index < components.size(); ++index)
                row[size_t(x) * channels + size_t(components[index])]
                    = line[size_t(x + 1) * size_t(stride) + index];
    }

    Decoder& decoder_;
    Coder& coder_;
    ByteReader& in_;
    std::optional<BitInput> bits_;
    // File offset of the marker that ends the current segment. Both restart and the end of run
    // continue from it.
    size_t end_ = 0;
};

Status readScan(ByteReader& in, Decoder& decoder, std::optional<Coder>& coder)
{
    const int length = in.u16be();
    const int count = in.u8();
    std::vector<int> components;
    for (int index = 0; index < count; ++index) {
        const int identifier = in.u8();
        const int table = in.u8();
        // 0 means no table. All others must agree, because one table is applied to the whole
        // picture after the last scan.
        if (table != 0) {
            if (decoder.tableUsed >= 0 && decoder.tableUsed != table)
                return fail("scans with different mapping tables are not supported");
            decoder.tableUsed = table;
        }
        const auto& identifiers = decoder.frame.identifiers;
        const auto found = std::find(identifiers.begin(), identifiers.end(), identifier);
        // An unknown identifier is noted as -1 and refused further down, after the header's own
        // checks.
        components.push_back(found == identifiers.end() ? -1 : int(found - identifiers.begin()));
    }
    const int near = in.u8();
    int interleave = in.u8();
    const int transform = in.u8();
    if (!in.ok())
        return fail("the file ends inside a scan header");
    // 6 fixed bytes, the length field included, and 2 for each component: 12 for three components.
    if (length != 2 * count + 6)
        return fail("inconsistent scan header length: expected " + std::to_string(2 * count + 6)
            + ", got " + std::to_string(length));
    if (decoder.frame.components == 0)
        return fail("the scan comes before the frame header");
    if (count < 1 || count > decoder.frame.components)
        return fail("Allowed range for scan components is [1.."
            + std::to_string(decoder.frame.components) + "]: got " + std::to_string(count));
    // A single component has nothing to interleave, so whatever the file says is replaced by 0.
    // For several, 1 is by line and 2 by pixel.
    if (count == 1)
        interleave = 0;
    else if (interleave < 1 || interleave > 2)
        return fail("Interleave for multi-component scan must be nonzero: got "
            + std::to_string(interleave));
    // A scan holds either one component or all of them, so a picture of three comes in one scan or
    // in three.
    if (count > 1 && count != decoder.frame.components)
        return fail(
            "In this implementation, when single scan, all components must be in the scan.");
    for (int index = 0; index < count; ++index) {
        const int component = components[size_t(index)];
        // The order of the tests matters: the range is checked before the index is used on
        // componentDone. Scans of several components must list them in frame order.
        if (component < 0 || component >= decoder.frame.components
            || decoder.componentDone[size_t(component)] || (count > 1 && component != index))
            return fail("Components id in scan not compatible with this implementation.");
    }
    if (transform != 0)
        return fail("a point transform is not supported");
    // The tables in the coder depend on maxval, NEAR and the thresholds, so it is built once, and
    // a later scan with a different NEAR is refused.
    if (!coder) {
        decoder.parameters.near = near;
        auto created = Coder::create(decoder.parameters, decoder.frame.components);
        if (!created)
            return fail(created.error());
        coder.emplace(std::move(*created));
    } else if (near != decoder.parameters.near) {
        return fail("the scans of one picture must share their NEAR value");
    }
    if (auto decoded = ScanDecoder(decoder, *coder, in).run(components, interleave); !decoded)
        return decoded;
    // Marked only after the whole scan has decoded, so a failed scan does not count as finished.
    for (const int component : components)
        decoder.componentDone[size_t(component)] = true;
    ++decoder.scans;
    return ok();
}

} // namespace

Result<Image> decode(Bytes file)
{
    ByteReader in(file);
    if (in.u8() != 0xFF || in.u8() != StartOfImage)
        return fail("not a JPEG-LS file");
    Decoder decoder;
    std::optional<Coder> coder;
    for (;;) {
        // Each segment reader is entered just behind its marker code, with the length field next.
        const uint8_t marker = nextMarker(in);
        Status step;
        switch (marker) {
        case 0:
            return fail("the file ends before its last scan");
        case StartOfFrame:
            if (decoder.frame.components)
                return fail("the file holds two frame headers");
            step = readFrame(in, decoder);
            if (step) {
                Image& image = decoder.image;
                image.width = decoder.frame.width;
                image.height = decoder.frame.height;
                image.components = decoder.frame.components;
                // This raster is not kept. Creating it puts the dimensions to Raster::create, and
                // a size refused there ends decoding before the sample array is allocated.
                auto size = Raster::create(image.width, image.height,
                    image.components == 1 ? PixelKind::Gray16 : PixelKind::Rgba16);
                if (!size)
                    return fail(size.error());
                // The scans write by index into this array, possibly one component at a time, so
                // it gets its full size now.
                image.samples.assign(
                    size_t(image.width) * size_t(image.height) * size_t(image.components), 0);
                decoder.componentDone.assign(size_t(image.components), false);
            }
            break;
        case Extension:
            step = readExtension(in, decoder);
            break;
        case RestartInterval:
            step = readRestartInterval(in, decoder);
            break;
        case StartOfScan:
            step = readScan(in, decoder, coder);
            break;
        case ColourTransform:
            step = readColourTransform(in, decoder);
            break;
        case EndOfImage: {
            // The only way to a decoded picture leads through here: a scan must have built the
            // coder, and no component may be unfinished.
            if (!coder
                || std::find(decoder.componentDone.begin(), decoder.componentDone.end(), false)
                    != decoder.componentDone.end())
                return fail("the file ends before every component was decoded");
            // The coder holds the maxval actually used, which a preset may have set apart from the
            // precision. The colour transform needs it for its range.
            decoder.image.maxval = coder->maxval();
            Image image = std::move(decoder.image);
            if (auto undone = undoColourTransform(image, decoder.colourTransform); !undone)
                return fail(undone.error());
            if (decoder.tableUsed >= 0) {
                const MappingTable& table = decoder.tables[size_t(decoder.tableUsed)];
                // An empty table would also make entries.size() - 1 below wrap round.
                if (table.entries.empty())
                    return fail("the file names a mapping table it does not hold");
                // Entries of three bytes turn one sample into a red, green and blue triple, so the
                // picture must start with one component.
                if (table.width == 3 && image.components != 1)
                    return fail("a colour mapping table needs a picture of one component");
                Image mapped = image;
                if (table.width == 3) {
                    mapped.components = 3;
                    mapped.maxval = 255;
                    mapped.samples.assign(image.samples.size() * 3, 0);
                } else {
                    // Narrower tables keep the number of components and look up every sample in
                    // the same table. The new maximum follows the entry width, not the old maxval.
                    mapped.maxval = table.width == 1 ? 255 : 65535;
                }
                for (size_t index = 0; index < image.samples.size(); ++index) {
                    // A sample beyond the table takes the last entry: with 4 entries, sample 9
                    // gives entry 3.
                    const uint32_t entry = table.entries[std::min<size_t>(
                        image.samples[index], table.entries.size() - 1)];
                    if (table.width == 3) {
                        // The entry 0x102030 becomes red 16, green 32 and blue 48.
                        mapped.samples[index * 3] = uint16_t(entry >> 16 & 0xFF);
                        mapped.samples[index * 3 + 1] = uint16_t(entry >> 8 & 0xFF);
                        mapped.samples[index * 3 + 2] = uint16_t(entry & 0xFF);
                    } else {
                        mapped.samples[index] = uint16_t(entry);
                    }
                }
                return mapped;
            }
            return image;
        }
        default:
            // Application and comment segments carry nothing that the picture needs.
            if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
                // The length includes its own two bytes, already read. Skipping the payload keeps
                // any 0xFF inside it from being taken for a marker.
                const int length = in.u16be();
                in.skip(size_t(std::max(0, length - 2)));
            }
            break;
        }
        if (!step)
            return fail(step.error());
    }
}

// Tells JPEG-LS from other JPEG files by the frame header, as both begin with the same two bytes.
// The head must reach as far as that marker, or the answer is false.
bool recognises(Bytes head)
{
    ByteReader in(head);
    if (in.u8() != 0xFF || in.u8() != StartOfImage)
        return false;
    for (;;) {
        const uint8_t marker = nextMarker(in);
        if (marker == StartOfFrame)
            return true;
        // The codes 0xC0 to 0xCF belong to the other JPEG processes. A scan before any JPEG-LS
        // frame header also settles the matter.
        if (marker == 0 || marker == StartOfScan || (marker >= 0xC0 && marker <= 0xCF))
            return false;
        // Image start, image end and restart markers have no length field. Other segments are
        // jumped over, so that a thumbnail inside one cannot decide the result.
        if (marker != StartOfImage && marker != EndOfImage && (marker < 0xD0 || marker > 0xD7))
            in.skip(size_t(std::max(0, in.u16be() - 2)));
    }
}

// Writes the samples unscaled and states their maxval in the header, so a 12-bit picture keeps its
// values with a maximum of 4095. Two or four components need P7, which can describe an alpha
// channel.
ByteBuffer toPnm(const Image& image)
{
    std::string header;
    const std::string size = std::to_string(image.width) + " " + std::to_string(image.height);
    if (image.components == 1 || image.components == 3)
        header = (image.components == 1 ? "P5\n" : "P6\n") + size + "\n"
            + std::to_string(image.maxval) + "\n";
    else
        header = "P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT "
            + std::to_string(image.height) + "\nDEPTH " + std::to_string(image.components)
            + "\nMAXVAL " + std::to_string(image.maxval)
            + (image.components == 2 ? "\nTUPLTYPE GRAYSCALE_ALPHA" : "\nTUPLTYPE RGB_ALPHA")
            + "\nENDHDR\n";
    ByteBuffer out = toBuffer(header);
    // PNM takes two bytes a sample, high byte first, as soon as the maximum exceeds 255.
    const bool wide = image.maxval > 255;
    out.reserve(out.size() + image.samples.size() * (wide ? 2 : 1));
    for (const uint16_t sample : image.samples) {
        if (wide)
            out.push_back(std::byte(sample >> 8));
        out.push_back(std::byte(sample & 0xFF));
    }
    return out;
}

Result<ByteBuffer> readToPnm(Bytes file)
{
    auto image = decode(file);
    if (!image)
        return fail(image.error());
    return toPnm(*image);
}

// Unlike readToPnm, this stretches the samples to the full range of 8 or 16 bits, so their
// original maxval is not kept.
Result<Raster> read(Bytes file)
{
    auto image = decode(file);
    if (!image)
        return fail(image.error());
    const bool wide = image->maxval > 255;
    PixelKind kind;
    switch (image->components) {
    case 1:
        kind = wide ? PixelKind::Gray16 : PixelKind::Gray8;
        break;
    case 3:
        kind = wide ? PixelKind::Rgb16 : PixelKind::Rgb8;
        break;
    // Four components, and also two, whose grey is repeated into red, green and blue.
    default:
        kind = wide ? PixelKind::Rgba16 : PixelKind::Rgba8;
        break;
    }
    auto created = Raster::create(image->width, image->height, kind);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    const uint32_t top = wide ? 65535 : 255;
    const uint32_t maxval = uint32_t(image->maxval);
    const int channels = picture.channels();
    uint8_t* out = picture.samples().data();
    const size_t pixels = size_t(image->width) * size_t(image->height);
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        for (int channel = 0; channel < channels; ++channel) {
            // Two components are grey and alpha.
            const int source = image->components == 2 ? (channel < 3 ? 0 : 1) : channel;
            const uint32_t sample
                = image->samples[pixel * size_t(image->components) + size_t(source)];
            // Half of maxval is added to round to the nearest: with a maxval of 15, sample 7 gives
            // (1785 + 7) / 15 = 119. For samples up to maxval the sum fits 32 bits; the largest
            // case, 65534 * 65535 + 32767, is still below 2^32.
            const uint32_t value = maxval == top ? sample : (sample * top + maxval / 2) / maxval;
            if (wide) {
                const uint16_t wideValue = uint16_t(value);
                // The raster is addressed as bytes, so the 16-bit value is copied in the machine's
                // own byte order, without relying on alignment.
                std::memcpy(out, &wideValue, 2);
                out += 2;
            } else {
                *out++ = uint8_t(value);
            }
        }
    }
    return picture;
}

} // namespace zel::imageconv::jpegls
