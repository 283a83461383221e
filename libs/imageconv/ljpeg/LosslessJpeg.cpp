/*
 * Decodes the first scan of a Huffman-coded lossless JPEG into raw PNM bytes. readToPnm() walks
 * the marker segments and keeps the Huffman tables, frame header and restart interval it meets;
 * the frame and the tables a scan names must come before that scan. There it sets a ScanBits on
 * the bytes after the scan header and rebuilds each sample as a prediction from neighbours already
 * decoded plus a Huffman-coded difference. Samples stay in one plane per component, padded to
 * whole MCUs, until the output loop interleaves them and leaves the padding out. Unusable codes
 * decode as zero differences, while malformed segments and wrong restart markers end in an error.
 */
#include "imageconv/ljpeg/LosslessJpeg.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace zel::imageconv::ljpeg {

namespace {

// A canonical Huffman code: the codes of one length are consecutive numbers, so the first, the
// last and a start index into the values describe them all. The arrays are indexed by code length
// from 1; entry 0 stays unused.
struct HuffmanTable
{
    // The last code of each length, or -1 where a length has none: every code read is greater than
    // -1, so the search goes on to the next length.
    std::array<int, 18> maxcode{};
    // The index in `values` of the first code of each length.
    std::array<int, 17> valptr{};
    std::array<int, 17> mincode{};
    std::vector<uint8_t> values;
};

// Assigns codes in order of length, doubling the running code at each step to a longer length.
// With one code of 2 bits and two of 3 bits, the codes are 00, 010 and 011: length 2 gets mincode
// 0 and maxcode 0, length 3 gets mincode 2, maxcode 3 and valptr 1. counts[0] is not read.
Result<HuffmanTable> buildTable(const std::array<int, 17>& counts, std::vector<uint8_t> values)
{
    HuffmanTable table;
    table.values = std::move(values);
    int code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        table.valptr[size_t(length)] = index;
        table.mincode[size_t(length)] = code;
        code += counts[size_t(length)];
        index += counts[size_t(length)];
        table.maxcode[size_t(length)] = counts[size_t(length)] ? code - 1 : -1;
        code <<= 1;
    }
    table.maxcode[17] = 0x7FFFFFFF;
    return table;
}

// Entropy-coded data: 0xFF 0x00 is a data byte 0xFF; a marker ends the data with zero bits.
class ScanBits
{
public:
    ScanBits(Bytes data, size_t position)
        : data_(data)
        , position_(position)
    {
    }

    int bit()
    {
        // A byte is fetched only when a bit of it is needed, so the reader never runs ahead of the
        // decoder into a marker.
        if (count_ == 0) {
            current_ = nextByte();
            count_ = 8;
        }
        // Bits leave the byte from the most significant end: the first shift is by 7.
        --count_;
        return (current_ >> count_) & 1;
    }

    // The first bit read becomes the highest; a count of 0 reads nothing and gives 0.
    int bits(int count)
    {
        int value = 0;
        for (int index = 0; index < count; ++index)
            value = value << 1 | bit();
        return value;
    }

    // Drops the rest of the byte and moves past the next marker, giving its code (0 at the end).
    int nextMarker()
    {
        count_ = 0;
        while (position_ + 1 < data_.size()) {
            // 0xFF 0x00 is data, and in a run of 0xFF bytes only the last one introduces the
            // marker, so both cases step on by one byte.
            if (data_[position_] == std::byte(0xFF) && data_[position_ + 1] != std::byte(0)
                && data_[position_ + 1] != std::byte(0xFF)) {
                const int code = std::to_integer<int>(data_[position_ + 1]);
                position_ += 2;
                // Lets nextByte() read data again after it had stopped at this marker.
                atMarker_ = false;
                return code;
            }
            ++position_;
        }
        return 0;
    }

    size_t position() const { return position_; }

private:
    uint8_t nextByte()
    {
        // Bits asked for past the data are missing samples: the picture is damaged.
        if (atMarker_ || position_ >= data_.size()) {
            DecodeScope::noteOverrun();
            return 0;
        }
        const uint8_t byte = std::to_integer<uint8_t>(data_[position_]);
        if (byte != 0xFF) {
            ++position_;
            return byte;
        }
        // The stuffed zero is skipped together with its 0xFF, so it never reaches the decoder as
        // data.
        if (position_ + 1 < data_.size() && data_[position_ + 1] == std::byte(0)) {
            position_ += 2;
            return 0xFF;
        }
        // position_ stays on the 0xFF, so that nextMarker() can still find this marker.
        atMarker_ = true;
        return 0;
    }

    Bytes data_;
    size_t position_;
    uint8_t current_ = 0;
    // Bits of current_ not yet handed out; 0 makes the next bit() fetch a byte.
    int count_ = 0;
    bool atMarker_ = false;
};

// Lengthens the code bit by bit until it is no greater than the last code of its length, then
// takes its distance from the first code of that length as an offset into the values. With codes
// 00, 010 and 011, the bits 011 fail at lengths 1 and 2, then give index 1 + 3 - 2 = 2.
int decodeCategory(ScanBits& in, const HuffmanTable& table)
{
    int code = in.bit();
    int length = 1;
    while (length <= 16 && code > table.maxcode[size_t(length)]) {
        code = code << 1 | in.bit();
        ++length;
    }
    if (length > 16)
        return 0; // a bad code: the difference is 0
    const size_t index
        = size_t(table.valptr[size_t(length)] + code - table.mincode[size_t(length)]);
    // The counts may describe more codes than their length can hold, so the index is checked
    // before use.
    return index < table.values.size() ? table.values[index] : 0;
}

// The category is the number of extra bits that follow. Those starting with a 1 are the difference
// itself, and those starting with a 0 stand for a negative one: in category 3, bits 4 to 7 mean 4
// to 7, while 0 to 3 mean -7 to -4.
int decodeDifference(ScanBits& in, const HuffmanTable& table)
{
    const int category = decodeCategory(in, table);
    if (category == 0)
        return 0;
    // Category 16 has no extra bits: its one difference is 32768, which is its own negative modulo
    // 65536.
    if (category >= 16)
        return 32768;
    const int bits = in.bits(category);
    return bits < (1 << (category - 1)) ? bits - (1 << category) + 1 : bits;
}

struct Frame
{
    int precision = 0;
    int width = 0;
    int height = 0;
    int horizontal = 1; // every component's sampling factors; others are refused
    int vertical = 1;
    // Component identifiers in frame order; a scan may name only these, and the first scan must
    // name as many.
    std::vector<int> identifiers;
};

} // namespace

// Loops over marker segments until a scan has been decoded or an error is met; anything after the
// first scan is left unread.
Result<ByteBuffer> readToPnm(Bytes file)
{
    ByteReader in(file);
    if (in.u8() != 0xFF || in.u8() != 0xD8)
        return fail("Not a JPEG file");
    // A slot stays empty until its table is defined, which lets the scan header refuse a table it
    // never received. A later definition replaces an earlier one.
    std::array<std::optional<HuffmanTable>, 4> tables;
    std::optional<Frame> frame;
    int restartInterval = 0;
    for (;;) {
        // The next marker, fill bytes skipped.
        while (!in.atEnd() && in.u8() != 0xFF) { }
        int marker = 0xFF;
        while (marker == 0xFF && !in.atEnd())
            marker = in.u8();
        if (in.atEnd() && marker == 0xFF)
            return fail("the JPEG file ends before its first scan");
        // These markers stand alone, without a length field, so reading one would take unrelated
        // bytes for a length.
        if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9)
            return fail("the JPEG file holds no scan");
        // The length counts its own two bytes but not the marker, hence the least value of 2 and
        // the subtraction below.
        const int length = in.u16be();
        if (length < 2)
            return fail("a JPEG segment is shorter than its length field");
        // Parsing a segment through its own reader leaves `in` at the segment's end, however much
        // of it is used; unknown segments are skipped this way.
        ByteReader segment(in.bytes(size_t(length - 2)));
        if (!in.ok())
            return fail("the JPEG file ends inside a segment");
        if (marker == 0xC3) {
            Frame header;
            header.precision = segment.u8();
            header.height = segment.u16be();
            header.width = segment.u16be();
            const int components = segment.u8();
            if (header.width <= 0 || header.height <= 0 || components <= 0)
                return fail("Empty JPEG image (DNL not supported)");
            if (header.precision < 2 || header.precision > 16)
                return fail("Unsupported JPEG data precision");
            // Eight fixed bytes and three per component: 17 for three components.
            if (length != 3 * components + 8)
                return fail("Bogus SOF length");
            for (int index = 0; index < components; ++index) {
                header.identifiers.push_back(segment.u8());
                const int sampling = segment.u8();
                segment.u8();
                if (index == 0) {
                    header.horizontal = std::max(1, sampling >> 4);
                    header.vertical = std::max(1, sampling & 15);
                } else if (sampling != (header.horizontal << 4 | header.vertical)) {
                    return fail("Error: Downsampling is not supported.");
                }
            }
            // The result is a PGM or a PPM, which have one or three channels.
            if (components != 1 && components != 3)
                return fail("lossless JPEG pictures of " + std::to_string(components)
                    + " components are not supported");
            frame = header;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            // Baseline and progressive pictures are DCT coded, not lossless.
            char code[8];
            std::snprintf(code, sizeof code, "%02x", marker);
            return fail(std::string("Unsupported SOF marker type 0x") + code
                + ": not a lossless JPEG file");
        } else if (marker == 0xC4) {
            // One segment may define several tables, one after another.
            while (!segment.atEnd()) {
                const int index = segment.u8();
                // AC tables, which some writers add, mean nothing here and are passed over.
                const bool acTable = index & 0x10;
                if (!acTable && index > 3)
                    return fail("Bogus DHT index " + std::to_string(index));
                std::array<int, 17> counts{};
                int total = 0;
                for (int bits = 1; bits <= 16; ++bits)
                    total += counts[size_t(bits)] = segment.u8();
                if (total > 256)
                    return fail("Bogus DHT counts");
                std::vector<uint8_t> values;
                // The values of a passed-over table are read as well, since the next table starts
                // right after them.
                for (int value = 0; value < total; ++value)
                    values.push_back(segment.u8());
                if (!segment.ok())
                    return fail("the Huffman table ends early");
                if (!acTable)
                    tables[size_t(index)] = buildTable(counts, std::move(values)).value();
            }
        } else if (marker == 0xDD) {
            if (length != 4)
                return fail("Bogus length in DRI");
            // Counted in MCUs; 0 means that the scan has no restart markers.
            restartInterval = segment.u16be();
        } else if (marker == 0xDA) {
            if (!frame)
                return fail("the scan comes before the frame header");
            const int count = segment.u8();
            if (length != 2 * count + 6 || count < 1 || count > 4)
                return fail("Bogus SOS length");
            // These point into `tables`, which stays unchanged from here on because this branch
            // always returns.
            std::vector<const HuffmanTable*> scanTables;
            for (int index = 0; index < count; ++index) {
                const int identifier = segment.u8();
                // The high four bits select the DC table, the only kind that lossless coding uses.
                const int table = segment.u8() >> 4;
                if (std::find(frame->identifiers.begin(), frame->identifiers.end(), identifier)
                    == frame->identifiers.end())
                    return fail("Invalid component number in SOS");
                if (table > 3 || !tables[size_t(table)])
                    return fail("Error: Use of undefined Huffman table");
                scanTables.push_back(&*tables[size_t(table)]);
            }
            const int predictor = segment.u8();
            segment.u8();
            // The low four bits are the point transform: how many low bits were shifted out of
            // each sample before coding.
            const int transform = segment.u8() & 15;
            if (count != int(frame->identifiers.size()))
                return fail("a first scan without every component is not supported");
            // The raster itself is not kept: creating it tests the dimensions before the planes
            // are allocated.
            if (auto size = Raster::create(frame->width, frame->height, PixelKind::Rgb16); !size)
                return fail(size.error());
            // Samples are coded in MCUs of horizontal x vertical samples of each component in
            // turn; the picture is padded to whole MCUs.
            const int width = frame->width;
            const int height = frame->height;
            const int mcuWidth = frame->horizontal;
            const int mcuHeight = frame->vertical;
            // Rounds up to a whole MCU: a width of 5 with MCUs 2 wide gives 6.
            const int paddedWidth = (width + mcuWidth - 1) / mcuWidth * mcuWidth;
            const int paddedHeight = (height + mcuHeight - 1) / mcuHeight * mcuHeight;
            const size_t channels = size_t(count);
            std::vector<std::vector<int>> planes(
                channels, std::vector<int>(size_t(paddedWidth) * size_t(paddedHeight)));
            const int maxval = (1 << frame->precision) - 1;
            const bool wide = maxval > 255;
            // `in` has just passed the scan header, so the entropy-coded data starts at its
            // position.
            ScanBits bits(file, in.position());
            const int mcusPerRow = paddedWidth / mcuWidth;
            // Turns the interval from MCUs into MCU rows: 200 MCUs at 100 a row make a restart
            // every 2 rows. 0 turns restarts off.
            const int rowsPerRestart
                = restartInterval > 0 ? std::max(1, restartInterval / mcusPerRow) : 0;
            int rowsToGo = rowsPerRestart;
            int expectedRestart = 0;
            int restartRow = 0; // the first sample row after the last restart
            for (int mcuY = 0; mcuY < paddedHeight; mcuY += mcuHeight) {
                if (rowsPerRestart > 0 && mcuY > 0 && rowsToGo == 0) {
                    const int found = bits.nextMarker();
                    // Restart markers count from 0xD0 to 0xD7 and start over, so a lost or
                    // repeated one shows up as a wrong number.
                    if (found != 0xD0 + expectedRestart)
                        return fail("Error: Corrupt JPEG data.");
                    expectedRestart = (expectedRestart + 1) % 8;
                    rowsToGo = rowsPerRestart;
                    // Prediction starts afresh here, so no sample refers to one above the restart.
                    restartRow = mcuY;
                }
                if (rowsPerRestart > 0)
                    --rowsToGo;
                for (int mcuX = 0; mcuX < paddedWidth; mcuX += mcuWidth)
                    for (size_t channel = 0; channel < channels; ++channel) {
                        std::vector<int>& plane = planes[channel];
                        for (int dy = 0; dy < mcuHeight; ++dy)
                            for (int dx = 0; dx < mcuWidth; ++dx) {
                                const int x = mcuX + dx;
                                const int y = mcuY + dy;
                                // Reads a neighbour to the left or above; the MCU order has
                                // already filled it in, also inside an MCU of several samples.
                                const auto at = [&](int px, int py) {
                                    return plane[size_t(py) * size_t(paddedWidth) + size_t(px)];
                                };
                                int prediction;
                                // The first row after a start or restart has nothing to use above
                                // it: its first sample is predicted as half the range, 128 for 8
                                // bits without a point transform, and the others from the left.
                                if (y == restartRow)
                                    prediction = x == 0 ? 1 << (frame->precision - transform - 1)
                                                        : at(x - 1, y);
                                else if (x == 0)
                                    prediction = at(x, y - 1);
                                else {
                                    // Left, above and above left, the neighbours that the
                                    // predictor formulas combine.
                                    const int ra = at(x - 1, y);
                                    const int rb = at(x, y - 1);
                                    const int rc = at(x - 1, y - 1);
                                    switch (predictor) {
                                    case 1:
                                        prediction = ra;
                                        break;
                                    case 2:
                                        prediction = rb;
                                        break;
                                    case 3:
                                        prediction = rc;
                                        break;
                                    case 4:
                                        prediction = ra + rb - rc;
                                        break;
                                    case 5:
                                        // The shift rounds down for negative differences too: -3
                                        // becomes -2, where a division would give -1.
                                        prediction = ra + ((rb - rc) >> 1);
                                        break;
                                    case 6:
                                        prediction = rb + ((ra - rc) >> 1);
                                        break;
                                    case 7:
                                        prediction = (ra + rb) >> 1;
                                        break;
                                    default:
                                        // With any other predictor number the difference alone is
                                        // the sample, except in the first row and column handled
                                        // above.
                                        prediction = 0;
                                        break;
                                    }
                                }
                                // Sums wrap modulo 65536, as the coding requires: a prediction of
                                // 40000 and a difference of 32768 give 7232.
                                plane[size_t(y) * size_t(paddedWidth) + size_t(x)] = int(uint16_t(
                                    prediction + decodeDifference(bits, *scanTables[channel])));
                            }
                    }
            }
            std::string header = (count == 1 ? "P5\n" : "P6\n") + std::to_string(width) + " "
                + std::to_string(height) + "\n" + std::to_string(maxval) + "\n";
            ByteBuffer out = toBuffer(header);
            out.reserve(out.size() + size_t(width) * size_t(height) * channels * (wide ? 2 : 1));
            // Runs over the true width and height, while the index still uses the padded width as
            // the row stride.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (const auto& plane : planes) {
                        // Undoes the point transform: a stored 5 with a transform of 2 becomes 20.
                        // The mask keeps the value within the bytes written per sample.
                        const int value
                            = int(uint32_t(plane[size_t(y) * size_t(paddedWidth) + size_t(x)])
                                  << transform)
                            & (wide ? 0xFFFF : 0xFF);
                        if (wide)
                            out.push_back(std::byte(value >> 8));
                        out.push_back(std::byte(value & 0xFF));
                    }
            return out;
        }
    }
}

Result<Raster> read(Bytes file)
{
    return pnm::readMade(readToPnm(file));
}

} // namespace zel::imageconv::ljpeg
