/*
 * Turns a layer III frame into PCM. Main data is gathered in reservoir_, because a frame's bits
 * may begin in the bytes of earlier frames, and the side information says where they start and how
 * to read them. For each granule, scale factors and Huffman codes are read and requantised into
 * 576 spectral lines a channel; reordering, stereo processing, alias reduction and the hybrid
 * filter then yield 18 time slots of 32 subbands, which go to MpegAudioDecoder::synthesize.
 * reservoir_, scaleFactors_ and overlap_ outlive a call, so one decoder must get the frames in
 * stream order.
 */
#include "audio/mpeg/LayerThree.h"

#include "audio/mpeg/Decoder.h"
#include "audio/mpeg/InverseMdct.h"
#include "audio/mpeg/Tables.h"
#include "base/BitReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zel::mpeg {

namespace {

constexpr size_t reservoirBytes = 4096;
constexpr double pi = std::numbers::pi;

// A binary tree for each Huffman table. The first eight bits of a code are looked up in a table
// made from the tree; longer codes go on through the tree one bit at a time.
struct HuffmanTree
{
    // Children are indices into nodes, since push_back may move the vector and leave pointers
    // dangling; -1 marks a missing child.
    struct Node
    {
        int next[2] = {-1, -1};
        int x = -1; // a leaf when >= 0
        int y = 0;
    };
    // What the next eight bits give: a leaf reached after `length` bits, or the node that they
    // lead to, or (node < 0 and no leaf) bits that lead off the tree.
    struct Shortcut
    {
        int node = -1;
        int length = 0;
        int x = -1;
        int y = 0;
    };
    static constexpr int shortcutBits = 8;

    std::vector<Node> nodes{Node{}};
    std::vector<Shortcut> shortcuts;

    // Follows the code from its highest bit down and makes missing nodes on the way: code 101 of
    // length 3 takes branches 1, 0 and 1 from the root, and the node reached gets the value pair.
    void add(const HuffmanCode& code)
    {
        int at = 0;
        for (int bit = code.length - 1; bit >= 0; --bit) {
            const int branch = int((code.code >> bit) & 1);
            if (nodes[size_t(at)].next[branch] < 0) {
                nodes[size_t(at)].next[branch] = int(nodes.size());
                nodes.push_back(Node{});
            }
            at = nodes[size_t(at)].next[branch];
        }
        nodes[size_t(at)].x = code.x;
        nodes[size_t(at)].y = code.y;
    }

    // Made once all codes are added.
    void makeShortcuts()
    {
        shortcuts.assign(size_t(1) << shortcutBits, Shortcut{});
        for (size_t pattern = 0; pattern < shortcuts.size(); ++pattern) {
            int at = 0;
            int length = 0;
            // A leaf ends the walk early, so a short code fills many entries: a leaf at 101 is
            // found by all 32 patterns that begin with 101, each time with length 3.
            while (at >= 0 && nodes[size_t(at)].x < 0 && length < shortcutBits) {
                const int bit = int(pattern >> (shortcutBits - 1 - length)) & 1;
                at = nodes[size_t(at)].next[bit];
                ++length;
            }
            Shortcut& entry = shortcuts[pattern];
            if (at >= 0 && nodes[size_t(at)].x >= 0)
                entry = {-1, length, nodes[size_t(at)].x, nodes[size_t(at)].y};
            else if (at >= 0)
                entry.node = at;
        }
    }

    // False when the bits lead off the tree.
    bool decode(BitReader& in, int& x, int& y) const
    {
        int at = 0;
        if (!shortcuts.empty()) {
            // Near the end of the data an entry may need more bits than are left. Then nothing is
            // skipped and the walk below starts from the root, where in.ok() tells that the bits
            // ran out. An entry that leads nowhere takes the same path and ends in false.
            const Shortcut& entry = shortcuts[in.peek(shortcutBits)];
            if (entry.x >= 0 && size_t(entry.length) <= in.bitsLeft()) {
                in.skip(size_t(entry.length));
                x = entry.x;
                y = entry.y;
                return true;
            }
            if (entry.node >= 0 && size_t(shortcutBits) <= in.bitsLeft()) {
                in.skip(shortcutBits);
                at = entry.node;
            }
        }
        while (nodes[size_t(at)].x < 0) {
            const int next = nodes[size_t(at)].next[in.bit() ? 1 : 0];
            if (next < 0 || !in.ok())
                return false;
            at = next;
        }
        x = nodes[size_t(at)].x;
        y = nodes[size_t(at)].y;
        return true;
    }
};

// Trees 0 to 31 code pairs of values, 32 and 33 the quadruples. They are built together on the
// first call. A pair table without codes gets a lone root, which readHuffman does not walk, as it
// tests for empty codes first.
const std::array<HuffmanTree, 34>& trees()
{
    static const std::array<HuffmanTree, 34> built = [] {
        std::array<HuffmanTree, 34> result;
        for (size_t table = 0; table < huffmanTables.size(); ++table) {
            for (const HuffmanCode& code : huffmanTables[table].codes)
                result[table].add(code);
            result[table].makeShortcuts();
        }
        return result;
    }();
    return built;
}

// x^(4/3) for magnitudes 0 to 8206, the largest a Huffman value can reach: 15 plus 13 extra bits,
// 15 + 8191.
const std::array<float, 8207>& powerFourThirds()
{
    static const std::array<float, 8207> table = [] {
        std::array<float, 8207> values{};
        for (size_t index = 0; index < values.size(); ++index)
            values[index] = float(std::pow(double(index), 4.0 / 3.0));
        return values;
    }();
    return table;
}

// The windows of the block types: 0 normal, 1 start, 3 stop (each of 36 values), and the short one.
struct Windows
{
    // Entry 2 stays zero: hybridFilter sends block type 2 to the short window instead.
    std::array<std::array<float, 36>, 4> longWindows{};
    std::array<float, 12> shortWindow{};
    Windows()
    {
        for (int i = 0; i < 36; ++i)
            longWindows[0][size_t(i)] = float(std::sin(pi / 36 * (i + 0.5)));
        for (int i = 0; i < 36; ++i) {
            // Start and stop join long blocks to short ones, so each has one long half and one
            // half shaped like a short window. Start is 1 for 18 to 23, falls for 24 to 29 (from
            // sin 97.5 to sin 172.5 degrees) and is 0 from 30 on. Stop is its mirror image: 0 up
            // to 5, rising for 6 to 11, then 1 up to 17.
            float start = 0;
            float stop = 0;
            if (i < 18)
                start = longWindows[0][size_t(i)];
            else if (i < 24)
                start = 1;
            else if (i < 30)
                start = float(std::sin(pi / 12 * (i - 18 + 0.5)));
            if (i >= 6 && i < 12)
                stop = float(std::sin(pi / 12 * (i - 6 + 0.5)));
            else if (i >= 12 && i < 18)
                stop = 1;
            else if (i >= 18)
                stop = longWindows[0][size_t(i)];
            longWindows[1][size_t(i)] = start;
            longWindows[3][size_t(i)] = stop;
        }
        for (int i = 0; i < 12; ++i)
            shortWindow[size_t(i)] = float(std::sin(pi / 12 * (i + 0.5)));
    }
};

const Windows& windows()
{
    static const Windows instance;
    return instance;
}

// Entries 0 to 2 are the low rates and 3 to 5 those of the first standard, by samplingIndex: 44100
// Hz takes 3. The lowest rates must be tested first, as lowRates is set for them too; 11025 and
// 12000 Hz use entry 2, that of 16000 Hz, and 8000 Hz uses entry 6.
const ScaleFactorBands& bandsFor(const FrameHeader& header)
{
    if (header.lowestRates)
        return scaleFactorBands[header.samplingIndex == 2 ? 6 : 2];
    return scaleFactorBands[size_t(header.samplingIndex + (header.lowRates ? 0 : 3))];
}

// blockType counts only where windowSwitching is set. Mixed blocks are short here too, so callers
// test granule.mixed for their long part.
bool isShort(const LayerThreeDecoder::Granule& granule)
{
    return granule.windowSwitching && granule.blockType == 2;
}

} // namespace

LayerThreeDecoder::LayerThreeDecoder()
{
    reservoir_.reserve(reservoirBytes * 2);
}

// Reads the fields in stream order. One channel of the first standard takes 9 + 5 + 4 + 2 * 59 =
// 136 bits, the 17 bytes that sideInformationBytes gives, so a changed field width here would
// shift what follows and break that match.
bool LayerThreeDecoder::readSideInformation(const Frame& frame, SideInformation& side) const
{
    const FrameHeader& header = frame.header;
    const int channels = header.channels();
    BitReader in(frame.bytes);
    in.skip(header.hasChecksum ? 48 : 32);
    const bool low = header.lowRates;
    side.mainDataBegin = int(in.bits(low ? 8 : 9));
    in.skip(size_t(low ? (channels == 1 ? 1 : 2) : (channels == 1 ? 5 : 3)));
    if (!low)
        for (int channel = 0; channel < channels; ++channel)
            for (bool& reuse : side.scfsi[size_t(channel)])
                reuse = in.bit();
    const int granules = low ? 1 : 2;
    for (int index = 0; index < granules; ++index)
        for (int channel = 0; channel < channels; ++channel) {
            Granule& granule = side.granules[size_t(index)][size_t(channel)];
            granule.part23Length = int(in.bits(12));
            // These are pairs of lines: 288 pairs make the 576 lines of a granule, and the cap
            // keeps readHuffman inside its array.
            granule.bigValues = std::min(int(in.bits(9)), 288);
            granule.globalGain = int(in.bits(8));
            granule.scalefacCompress = int(in.bits(low ? 9 : 4));
            granule.windowSwitching = in.bit();
            // Both branches take 22 bits, 2 + 1 + 10 + 9 or 15 + 4 + 3, so the fields after them
            // stand at the same place either way.
            if (granule.windowSwitching) {
                granule.blockType = int(in.bits(2));
                granule.mixed = in.bit();
                granule.tableSelect[0] = int(in.bits(5));
                granule.tableSelect[1] = int(in.bits(5));
                for (int& gain : granule.subblockGain)
                    gain = int(in.bits(3));
                if (granule.blockType == 0)
                    return false; // broken: decoded with what was read
                granule.region0Count = granule.blockType == 2 && !granule.mixed ? 8 : 7;
                granule.region1Count = 20 - granule.region0Count;
            } else {
                for (int& table : granule.tableSelect)
                    table = int(in.bits(5));
                granule.region0Count = int(in.bits(4));
                granule.region1Count = int(in.bits(3));
            }
            if (!low)
                granule.preflag = in.bit();
            granule.scalefacScale = in.bit();
            granule.count1Table = in.bit();
        }
    return in.ok();
}

namespace {

// Scale factors of the first standard.
void readScaleFactors(BitReader& in, const LayerThreeDecoder::Granule& granule,
    const std::array<bool, 4>& scfsi, int granuleIndex, std::array<int, 22>& longBands,
    std::array<std::array<int, 3>, 13>& shortBands)
{
    const int slen1 = scaleFactorLengths[size_t(granule.scalefacCompress)][0];
    const int slen2 = scaleFactorLengths[size_t(granule.scalefacCompress)][1];
    if (isShort(granule)) {
        int band = 0;
        if (granule.mixed) {
            // In a mixed block long bands 0 to 7 stand in for short bands 0 to 2, so the short
            // ones go on from 3.
            for (; band < 8; ++band)
                longBands[size_t(band)] = int(in.bits(slen1));
            band = 3;
        }
        for (; band < 12; ++band)
            for (int& window : shortBands[size_t(band)])
                window = int(in.bits(band < 6 ? slen1 : slen2));
        // The top band has no factor in the stream. It must be cleared, as the array outlives the
        // frame and may hold an older value.
        shortBands[12] = {0, 0, 0};
        return;
    }
    // scfsi covers groups of bands: with scfsi[1] set, the second granule keeps bands 6 to 10 as
    // the first left them. That works because the caller passes the same arrays for both granules
    // and nothing clears them in between.
    static constexpr int groupStarts[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
        if (granuleIndex == 1 && scfsi[size_t(group)])
            continue; // kept from the first granule
        for (int band = groupStarts[group]; band < groupStarts[group + 1]; ++band)
            longBands[size_t(band)] = int(in.bits(group < 2 ? slen1 : slen2));
    }
    longBands[21] = 0;
}

// Scale factors of the low sampling rates, read in four partitions.
bool readLowRateScaleFactors(BitReader& in, const LayerThreeDecoder::Granule& granule,
    bool intensityChannel, std::array<int, 22>& longBands,
    std::array<std::array<int, 3>, 13>& shortBands, std::array<int, 22>& longWidths,
    std::array<std::array<int, 3>, 13>& shortWidths)
{
    // For the intensity channel the lowest bit is not part of the lengths; processStereo uses it
    // to choose the intensity step.
    const int compress = intensityChannel ? granule.scalefacCompress / 2 : granule.scalefacCompress;
    const int block = isShort(granule) ? (granule.mixed ? 2 : 1) : 0;
    const PartitionRow* row = nullptr;
    for (const PartitionRow& candidate : scaleFactorPartitions)
        if (candidate.intensity == intensityChannel && candidate.block == block
            && compress >= candidate.lowest && compress <= candidate.highest)
            row = &candidate;
    if (!row)
        return false;
    const int t = compress - row->lowest;
    std::array<int, 4> slen{};
    if (!intensityChannel) {
        // The offset t packs the widths as mixed-radix digits, the last one lowest. In the row
        // that starts at 0, compress 237 gives 2, 4, 3 and 1, as ((2 * 5 + 4) * 4 + 3) * 4 + 1 =
        // 237.
        if (row->lowest == 0)
            slen = {t / 80, t / 16 % 5, t / 4 % 4, t % 4};
        else if (row->lowest == 400)
            slen = {t / 20, t / 4 % 5, t % 4, 0};
        else
            slen = {t / 3, t % 3, 0, 0};
    } else {
        if (row->lowest == 0)
            slen = {t / 36, t / 6 % 6, t % 6, 0};
        else if (row->lowest == 180)
            slen = {t / 16, t / 4 % 4, t % 4, 0};
        else
            slen = {t / 3, t % 3, 0, 0};
    }
    longBands.fill(0);
    longWidths.fill(0);
    for (auto& band : shortBands)
        band = {0, 0, 0};
    for (auto& band : shortWidths)
        band = {0, 0, 0};
    // Each value read goes to the next band in order: long bands, or for short blocks each band
    // three times, once for each window; mixed blocks begin with six long bands.
    int longBand = 0;
    int shortBand = block == 2 ? 3 : 0;
    int window = 0;
    int longLeft = block == 2 ? 6 : (block == 0 ? 22 : 0);
    for (int partition = 0; partition < 4; ++partition) {
        for (int count = 0; count < row->counts[size_t(partition)]; ++count) {
            const int width = slen[size_t(partition)];
            const int value = int(in.bits(width));
            if (longLeft > 0 && longBand < 22) {
                longBands[size_t(longBand)] = value;
                // The width is kept beside the value because an intensity position of all ones,
                // such as 7 in 3 bits, means no intensity, and that cannot be told from the value
                // alone.
                longWidths[size_t(longBand)] = width;
                ++longBand;
                --longLeft;
            } else if (shortBand < 13) {
                shortBands[size_t(shortBand)][size_t(window)] = value;
                shortWidths[size_t(shortBand)][size_t(window)] = width;
                if (++window == 3) {
                    window = 0;
                    ++shortBand;
                }
            }
        }
    }
    return true;
}

// Huffman decoding of one granule's channel into 576 integers; returns the count of lines that
// may be non-zero.
int readHuffman(BitReader& in, size_t end, const LayerThreeDecoder::Granule& granule,
    const ScaleFactorBands& bands, std::array<int, 576>& values)
{
    values.fill(0);
    int region1 = 576;
    int region2 = 576;
    if (granule.windowSwitching) {
        // With window switching region2 stays at 576 and the third region comes out empty, which
        // fits the two tables read for such a granule.
        region1 = isShort(granule) ? 3 * bands.shortStarts[3] : bands.longStarts[8];
    } else {
        // The counts are stored less one: 5 and 3 put the borders at longStarts[6] and
        // longStarts[10]. The largest, 15 and 7, would give index 24, so the index is capped at
        // 22, the end of the last band.
        region1 = bands.longStarts[size_t(std::min(granule.region0Count + 1, 22))];
        region2 = bands.longStarts[size_t(
            std::min(granule.region0Count + granule.region1Count + 2, 22))];
    }
    const int bigEnd = granule.bigValues * 2;
    const int regionEnds[3] = {std::min(region1, bigEnd), std::min(region2, bigEnd), bigEnd};
    int line = 0;
    for (int region = 0; region < 3; ++region) {
        const size_t table = size_t(granule.tableSelect[size_t(region)]);
        const HuffmanTable& codes = huffmanTables[table];
        const HuffmanTree& tree = trees()[table];
        if (codes.codes.empty()) {
            line = std::max(
                line, regionEnds[region]); // table 0 (and the unused 4 and 14) give zeros
            continue;
        }
        // Extra bits come before the sign, and x is finished before y. With linbits 4, a 15
        // followed by 0110 and a sign bit of 1 is -(15 + 6) = -21; a zero has no sign bit.
        auto finish = [&](int value) {
            if (value == 15 && codes.linbits > 0)
                value += int(in.bits(codes.linbits));
            if (value != 0 && in.bit())
                value = -value;
            return value;
        };
        for (; line < regionEnds[region]; line += 2) {
            int x = 0;
            int y = 0;
            if (!tree.decode(in, x, y)) {
                // The break leaves the inner loop alone; 3 makes the outer loop end as well.
                region = 3; // broken: the quadruples follow what was read
                break;
            }
            values[size_t(line)] = finish(x);
            values[size_t(line + 1)] = finish(y);
        }
    }
    const HuffmanTree& quadruples = trees()[granule.count1Table ? 33 : 32];
    // The small values above the pairs have no count in the side information: they go on until the
    // granule's bits or the 576 lines are used up.
    while (line + 4 <= 576 && in.bitPosition() < end) {
        int packed = 0;
        int unused = 0;
        if (!quadruples.decode(in, packed, unused))
            break;
        // The highest bit belongs to the lowest line: packed 10 is 1, 0, 1, 0, and two sign bits
        // follow, for the first and the third value.
        int quad[4] = {(packed >> 3) & 1, (packed >> 2) & 1, (packed >> 1) & 1, packed & 1};
        for (int& value : quad)
            if (value && in.bit())
                value = -value;
        if (in.bitPosition() > end)
            break; // the last quadruple ran past the end: it is not part of the data
        for (int index = 0; index < 4; ++index)
            values[size_t(line + index)] = quad[index];
        line += 4;
    }
    return std::min(line, 576);
}

// Requantised values; short blocks are still in band, window, line order.
void requantise(const std::array<int, 576>& values, int count,
    const LayerThreeDecoder::Granule& granule, const ScaleFactorBands& bands,
    const std::array<int, 22>& longBands, const std::array<std::array<int, 3>, 13>& shortBands,
    bool preflag, std::array<float, 576>& out)
{
    out.fill(0);
    const float multiplier = granule.scalefacScale ? 1.0f : 0.5f;
    // Gains are exponents of 2 in quarter steps, with 210 as unity. globalGain 214 gives 1; a
    // factor of 2 at multiplier 0.5 takes 1 off again, so a value of 8 becomes 8^(4/3) * 2^0 = 16.
    const float gain = 0.25f * float(granule.globalGain - 210);
    const std::array<float, 8207>& powers = powerFourThirds();
    auto power = [&](int value) {
        const int magnitude = std::min(std::abs(value), 8206);
        return value < 0 ? -powers[size_t(magnitude)] : powers[size_t(magnitude)];
    };
    const int longEnd = isShort(granule) ? (granule.mixed ? bands.longStarts[8] : 0) : 576;
    const int longLimit = std::min(count, longEnd);
    for (int band = 0; band < 22 && bands.longStarts[size_t(band)] < longLimit; ++band) {
        const int factor = longBands[size_t(band)] + (preflag ? preEmphasis[size_t(band)] : 0);
        const float bandScale = std::exp2(gain - multiplier * float(factor));
        const int end = std::min(bands.longStarts[size_t(band + 1)], longLimit);
        // Zero gives zero: no branch on the values, which follow no pattern.
        for (int line = bands.longStarts[size_t(band)]; line < end; ++line)
            out[size_t(line)] = power(values[size_t(line)]) * bandScale;
    }
    if (longEnd >= 576)
        return;
    for (int shortBand = granule.mixed ? 3 : 0; shortBand < 13; ++shortBand) {
        const int start = bands.shortStarts[size_t(shortBand)];
        const int width = bands.shortStarts[size_t(shortBand + 1)] - start;
        for (int window = 0; window < 3; ++window) {
            // A step of subblockGain takes 2 off the exponent and so divides the window's values
            // by 4.
            const float windowGain = gain - 2.0f * float(granule.subblockGain[size_t(window)]);
            const float scale = std::exp2(
                windowGain - multiplier * float(shortBands[size_t(shortBand)][size_t(window)]));
            for (int k = 0; k < width; ++k) {
                // Within a band the stream has all lines of window 0, then 1, then 2. With start 4
                // and width 4, window 1 and k 2 give 12 + 4 + 2 = 18.
                const int line = 3 * start + window * width + k;
                if (line < count)
                    out[size_t(line)] = power(values[size_t(line)]) * scale;
            }
        }
    }
}

void reorder(const LayerThreeDecoder::Granule& granule, const ScaleFactorBands& bands,
    std::array<float, 576>& values)
{
    if (!isShort(granule))
        return;
    std::array<float, 576> reordered = values;
    for (int shortBand = granule.mixed ? 3 : 0; shortBand < 13; ++shortBand) {
        const int start = bands.shortStarts[size_t(shortBand)];
        const int width = bands.shortStarts[size_t(shortBand + 1)] - start;
        for (int window = 0; window < 3; ++window)
            for (int k = 0; k < width; ++k)
                reordered[size_t(3 * start + 3 * k + window)]
                    = values[size_t(3 * start + window * width + k)];
    }
    values = reordered;
}

// Applies eight butterflies across each border between long subbands, pairing lines that mirror
// each other: at the first border 17 with 18, and so on to 10 with 25. A mixed block has one such
// border, between subbands 0 and 1; a pure short block has none.
void reduceAliasing(const LayerThreeDecoder::Granule& granule, std::array<float, 576>& values)
{
    if (isShort(granule) && !granule.mixed)
        return;
    const int boundaries = isShort(granule) ? 1 : 31;
    for (int subband = 1; subband <= boundaries; ++subband)
        for (int i = 0; i < 8; ++i) {
            const size_t lower = size_t(18 * subband - 1 - i);
            const size_t upper = size_t(18 * subband + i);
            const float a = values[lower];
            const float b = values[upper];
            values[lower] = a * aliasCs[size_t(i)] - b * aliasCa[size_t(i)];
            values[upper] = b * aliasCs[size_t(i)] + a * aliasCa[size_t(i)];
        }
}

// Inverse MDCT, windowing and overlap-add: 18 time samples for each of 32 subbands.
void hybridFilter(const LayerThreeDecoder::Granule& granule, const std::array<float, 576>& values,
    std::array<std::array<float, 18>, 32>& overlap, float (*slots)[32])
{
    const Windows& tables = windows();
    for (int subband = 0; subband < 32; ++subband) {
        const int blockType
            = granule.windowSwitching && !(granule.mixed && subband < 2) ? granule.blockType : 0;
        const float* in = values.data() + 18 * subband;
        std::array<float, 36> out{};
        if (blockType == 2) {
            // The three windows land at 6, 12 and 18 and overlap by half, so outputs 0 to 5 and 30
            // to 35 stay zero.
            for (int window = 0; window < 3; ++window) {
                float times[12];
                inverseMdctShort(in + window, 3, times);
                for (int i = 0; i < 12; ++i)
                    out[size_t(6 + 6 * window + i)] += times[i] * tables.shortWindow[size_t(i)];
            }
        } else if (std::any_of(in, in + 18, [](float value) { return value != 0.0f; })) {
            float times[36];
            inverseMdctLong(in, times);
            const auto& window = tables.longWindows[size_t(blockType)];
            for (int i = 0; i < 36; ++i)
                out[size_t(i)] = times[i] * window[size_t(i)];
        }
        // The first half completes the previous granule's block, and the second half waits for the
        // next. This runs for all-zero subbands too, whose transform is skipped: their old overlap
        // must still be added, and then be replaced by zeros.
        for (int i = 0; i < 18; ++i) {
            float sample = out[size_t(i)] + overlap[size_t(subband)][size_t(i)];
            overlap[size_t(subband)][size_t(i)] = out[size_t(i + 18)];
            // The polyphase filter bank mirrors the spectrum of odd subbands; flipping every
            // second time sample undoes that before synthesis.
            if ((subband & 1) && (i & 1))
                sample = -sample; // frequency inversion
            slots[i][subband] = sample;
        }
    }
}

// Mid/side and intensity stereo of one granule.
void processStereo(const FrameHeader& header, const LayerThreeDecoder::Granule& right,
    const ScaleFactorBands& bands, const std::array<int, 22>& longFactors,
    const std::array<std::array<int, 3>, 13>& shortFactors, const std::array<int, 22>& longWidths,
    const std::array<std::array<int, 3>, 13>& shortWidths, int rightCount,
    std::array<float, 576>& leftValues, std::array<float, 576>& rightValues)
{
    if (header.mode != Mode::JointStereo)
        return;
    // Both may be set: intensity then runs first and marks its lines, and mid/side takes the rest.
    const bool midSide = header.modeExtension & 2;
    const bool intensity = header.modeExtension & 1;
    // Lines from `intensityStart` on are coded by intensity where their band allows it.
    std::array<bool, 576> byIntensity{};
    if (intensity) {
        // The last band has no position of its own and takes that of the band below. At the low
        // rates, when the last band alone is intensity coded, its position is 0: both channels
        // take the left one's values.
        const auto positionOf = [&](int band, int last, int first, int position, int width) {
            if (band == last && first == last && header.lowRates)
                return 0;
            // In the first standard 7 marks a band without intensity; at the low rates it is all
            // ones in the width read, 15 for 4 bits. Such a band gets -1 and is left to mid/side.
            const bool illegal = header.lowRates ? position == (1 << width) - 1 : position == 7;
            return illegal ? -1 : position;
        };
        auto apply = [&](int start, int end, int position) {
            if (position < 0)
                return;
            for (int line = start; line < end; ++line) {
                const float value = leftValues[size_t(line)];
                float leftScale = 1;
                float rightScale = 1;
                if (!header.lowRates) {
                    // The two factors add up to 1: position 0 gives 0 and 1, position 3 gives 0.5
                    // for both.
                    const double ratio = std::tan(position * pi / 12);
                    leftScale = float(ratio / (1 + ratio));
                    rightScale = float(1 / (1 + ratio));
                    if (position == 6) { // the tangent of pi/2
                        leftScale = 1;
                        rightScale = 0;
                    }
                } else if (position != 0) {
                    // Odd positions lower the left channel, even ones the right, and 0 changes
                    // neither. With step sqrt(0.5), position 3 gives left 0.5 and position 4 right
                    // 0.5, since (position + 1) / 2 is 2 for both.
                    const double step
                        = (right.scalefacCompress & 1) ? std::sqrt(0.5) : std::pow(2.0, -0.25);
                    const float scale = float(std::pow(step, (position + 1) / 2));
                    (position & 1 ? leftScale : rightScale) = scale;
                }
                leftValues[size_t(line)] = value * leftScale;
                rightValues[size_t(line)] = value * rightScale;
                byIntensity[size_t(line)] = true;
            }
        };
        if (isShort(right)) {
            for (int window = 0; window < 3; ++window) {
                // The first band of this window above the right channel's last non-zero line.
                int first = right.mixed ? 3 : 0;
                // band takes its start from first once; raising first inside the loop does not
                // move it, and the highest band with a non-zero value decides.
                for (int band = first; band < 13; ++band) {
                    const int start = bands.shortStarts[size_t(band)];
                    const int width = bands.shortStarts[size_t(band + 1)] - start;
                    for (int k = 0; k < width; ++k)
                        if (rightValues[size_t(3 * start + 3 * k + window)] != 0.0f)
                            first = band + 1;
                }
                for (int band = first; band < 13; ++band) {
                    const int start = bands.shortStarts[size_t(band)];
                    const int width = bands.shortStarts[size_t(band + 1)] - start;
                    const size_t factorBand = size_t(std::min(band, 11));
                    const int position
                        = positionOf(band, 12, first, shortFactors[factorBand][size_t(window)],
                            shortWidths[factorBand][size_t(window)]);
                    for (int k = 0; k < width; ++k) {
                        const int line = 3 * start + 3 * k + window;
                        apply(line, line + 1, position);
                    }
                }
            }
        } else {
            int first = 0;
            while (first < 22 && bands.longStarts[size_t(first + 1)] <= rightCount)
                ++first;
            // Bands that still hold non-zero right values are not intensity coded.
            for (int band = 0; band < 22; ++band)
                for (int line = bands.longStarts[size_t(band)];
                     line < bands.longStarts[size_t(band + 1)]; ++line)
                    if (rightValues[size_t(line)] != 0.0f)
                        first = std::max(first, band + 1);
            for (int band = first; band < 22; ++band) {
                const size_t factorBand = size_t(std::min(band, 20));
                apply(bands.longStarts[size_t(band)], bands.longStarts[size_t(band + 1)],
                    positionOf(band, 21, first, longFactors[factorBand], longWidths[factorBand]));
            }
        }
    }
    if (midSide) {
        const float root = float(1 / std::sqrt(2.0));
        for (size_t line = 0; line < 576; ++line) {
            if (byIntensity[line])
                continue;
            const float mid = leftValues[line];
            const float side = rightValues[line];
            leftValues[line] = (mid + side) * root;
            rightValues[line] = (mid - side) * root;
        }
    }
}

} // namespace

// Appends 576 samples an output for each granule, or nothing when the frame is shorter than its
// headers or needs main data that the reservoir lacks.
void LayerThreeDecoder::decode(
    const Frame& frame, MpegAudioDecoder& output, std::vector<int16_t>& pcm)
{
    const FrameHeader& header = frame.header;
    const int channels = header.channels();
    SideInformation side;
    readSideInformation(frame, side);
    const size_t headerBytes = 4 + (header.hasChecksum ? 2 : 0);
    const size_t sideBytes = size_t(header.sideInformationBytes());
    if (frame.bytes.size() < headerBytes + sideBytes)
        return;
    const Bytes mainData = frame.bytes.subspan(headerBytes + sideBytes);

    // Measured before this frame's bytes are added, as mainDataBegin counts back from where they
    // begin: with 600 bytes held and a value of 100, decoding starts at byte 500.
    const bool available = size_t(side.mainDataBegin) <= reservoir_.size();
    const size_t start = available ? reservoir_.size() - size_t(side.mainDataBegin) : 0;
    // Added even when this frame cannot be decoded, because later frames may begin in these bytes.
    for (const std::byte value : mainData)
        reservoir_.push_back(std::to_integer<uint8_t>(value));
    if (!available) {
        // Main data from before the stream's start: the frame cannot be decoded.
        if (reservoir_.size() > reservoirBytes)
            reservoir_.erase(reservoir_.begin(), reservoir_.end() - long(reservoirBytes));
        return;
    }
    // This is a view into reservoir_, so the vector must not grow or shrink until the last granule
    // is read; the trimming therefore waits for the end.
    const Bytes data(reinterpret_cast<const std::byte*>(reservoir_.data()), reservoir_.size());
    BitReader in(data);
    in.seekBit(start * 8);

    const ScaleFactorBands& bands = bandsFor(header);
    const int granules = header.lowRates ? 1 : 2;
    static thread_local float slots[2][36][32];
    for (int granuleIndex = 0; granuleIndex < granules; ++granuleIndex) {
        std::array<std::array<float, 576>, 2> spectrum{};
        std::array<int, 2> counts{};
        for (int channel = 0; channel < channels; ++channel) {
            const Granule& granule = side.granules[size_t(granuleIndex)][size_t(channel)];
            const size_t part2Start = in.bitPosition();
            // part23Length covers the scale factors and the Huffman data together, so the end is
            // fixed before either is read.
            const size_t end = part2Start + size_t(granule.part23Length);
            // Held in the decoder and not in a local, since scfsi lets the second granule use the
            // first one's factors.
            ScaleFactors& factors = scaleFactors_[size_t(channel)];
            bool preflag = granule.preflag;
            if (header.lowRates) {
                const bool intensityChannel = channel == 1 && header.mode == Mode::JointStereo
                    && (header.modeExtension & 1);
                readLowRateScaleFactors(in, granule, intensityChannel, factors.longBands,
                    factors.shortBands, factors.longWidths, factors.shortWidths);
                // From 500 on, scalefacCompress implies the pre-emphasis that the first standard
                // signals with a bit of its own.
                preflag = !intensityChannel && granule.scalefacCompress >= 500;
            } else {
                readScaleFactors(in, granule, side.scfsi[size_t(channel)], granuleIndex,
                    factors.longBands, factors.shortBands);
            }
            std::array<int, 576> values;
            counts[size_t(channel)] = readHuffman(in, end, granule, bands, values);
            // The next channel's data starts here wherever readHuffman stopped. It may leave
            // padding unread or run past the end, and without the seek one damaged channel would
            // spoil those behind it.
            in.seekBit(std::min(end, data.size() * 8));
            requantise(values, counts[size_t(channel)], granule, bands, factors.longBands,
                factors.shortBands, preflag, spectrum[size_t(channel)]);
        }
        if (channels == 2) {
            const Granule& right = side.granules[size_t(granuleIndex)][1];
            const ScaleFactors& factors = scaleFactors_[1];
            // Intensity positions are looked up in the right channel's reordered lines.
            reorder(side.granules[size_t(granuleIndex)][0], bands, spectrum[0]);
            reorder(right, bands, spectrum[1]);
            processStereo(header, right, bands, factors.longBands, factors.shortBands,
                factors.longWidths, factors.shortWidths, counts[1], spectrum[0], spectrum[1]);
        } else {
            reorder(side.granules[size_t(granuleIndex)][0], bands, spectrum[0]);
        }
        for (int channel = 0; channel < channels; ++channel) {
            const Granule& granule = side.granules[size_t(granuleIndex)][size_t(channel)];
            reduceAliasing(granule, spectrum[size_t(channel)]);
            hybridFilter(
                granule, spectrum[size_t(channel)], overlap_[size_t(channel)], slots[channel]);
        }
        output.synthesize(slots, channels, 18, pcm);
    }
    if (reservoir_.size() > reservoirBytes)
        reservoir_.erase(reservoir_.begin(), reservoir_.end() - long(reservoirBytes));
}

} // namespace zel::mpeg
