/*
 * Turns a byte buffer into a one-file LZX cabinet. The data is first call-translated frame by
 * frame, then each frame is parsed into literals and matches, given Huffman trees built from its
 * own symbol counts, and written as one block. A single Encoder handles all frames in order,
 * because the recent offsets and the previous tree lengths carry over from one frame to the next
 * just as they do in a decoder. The finished blocks go to oneFileCab.
 */
#include "LzxWriter.h"

#include "ArchiveFixtures.h"
#include "base/BitReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <queue>

namespace zel::test {

namespace {

constexpr int windowBits = 16;
constexpr uint32_t frameSize = 32768;
// The first frame announces this value and translate() computes with it; the two must agree or
// decoded call targets come out wrong.
constexpr int32_t translationSize = 12000000;

struct Slot
{
    uint32_t base;
    int extra;
};

// Each slot covers 2^extra offsets, so the next base follows from the last: slot 4 starts at 4
// with 1 extra bit, slot 5 at 6, slot 6 at 8 with 2. With 16 window bits the loop stops at base
// 65536, leaving 32 slots and a main tree of 256 + 8 * 32 = 512 symbols.
std::vector<Slot> slotTable()
{
    std::vector<Slot> slots;
    uint32_t base = 0;
    for (int slot = 0; base < (1u << windowBits); ++slot) {
        const int extra = slot < 4 ? 0 : std::min(17, slot / 2 - 1);
        slots.push_back({base, extra});
        base += 1u << extra;
    }
    return slots;
}

// Code lengths from symbol counts; counts are evened out until no code is longer than 16 bits.
std::vector<uint8_t> huffmanLengths(const std::vector<uint32_t>& counts)
{
    // Smoothing runs through 0, 1, 3, 7 and so on. Adding the same amount to every used count
    // flattens the tree, so the retries end once the depth fits.
    for (uint32_t smoothing = 0;; smoothing = smoothing * 2 + 1) {
        using Node = std::pair<uint64_t, int>;
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        // Leaves use their symbol number and joined nodes are numbered from counts.size() up.
        // Joining n leaves makes n - 1 nodes, so twice the size is enough; -1 marks the root.
        std::vector<int> parent(counts.size() * 2, -1);
        int next = int(counts.size());
        for (size_t symbol = 0; symbol < counts.size(); ++symbol)
            if (counts[symbol] > 0)
                queue.push({counts[symbol] + smoothing, int(symbol)});
        while (queue.size() > 1) {
            const Node first = queue.top();
            queue.pop();
            const Node second = queue.top();
            queue.pop();
            parent[size_t(first.second)] = next;
            parent[size_t(second.second)] = next;
            queue.push({first.first + second.first, next++});
        }
        std::vector<uint8_t> lengths(counts.size(), 0);
        bool fits = true;
        for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
            if (counts[symbol] == 0)
                continue;
            // The depth is the number of steps to the root. A lone used symbol would be the root
            // itself and get length 0, meaning no code, so callers must supply at least two
            // nonzero counts.
            int depth = 0;
            for (int at = int(symbol); parent[size_t(at)] >= 0; at = parent[size_t(at)])
                ++depth;
            lengths[symbol] = uint8_t(depth);
            fits = fits && depth <= 16;
        }
        if (fits)
            return lengths;
    }
}

// Codes are handed out by length, then by symbol number, so the lengths alone let a decoder
// rebuild them. Lengths {2, 1, 2} give symbol 1 the code 0, symbol 0 the code 10 and symbol 2 the
// code 11. Symbols of length 0 keep code 0 and must not be written.
std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths)
{
    std::vector<uint32_t> codes(lengths.size(), 0);
    uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
            if (lengths[symbol] == length)
                codes[symbol] = code++;
        code <<= 1;
    }
    return codes;
}

struct Symbol
{
    // Values below 256 are literal bytes; a match is 256 + slot * 8 + length header.
    int main; // main-tree symbol
    int length = -1; // length-tree symbol, or -1
    uint32_t extra = 0; // the offset's extra bits (all of them)
    int extraBits = 0;
};

class Encoder
{
public:
    Encoder()
        : slots_(slotTable())
        , mainLengths_(256 + 8 * slots_.size(), 0)
        , lengthLengths_(249, 0)
    {
    }

    ByteBuffer frame(const ByteBuffer& data, size_t start, size_t size, LzxBlock kind, bool first);

private:
    std::vector<Symbol> match(const ByteBuffer& data, size_t start, size_t size);
    void writeTree(BitWriter& out, std::vector<uint8_t>& previous,
        const std::vector<uint8_t>& lengths, size_t first, size_t end);

    std::vector<Slot> slots_;
    // The last three match distances, latest first. They survive from frame to frame, and an
    // uncompressed block writes them out unchanged.
    std::array<uint32_t, 3> recent_{1, 1, 1};
    // Lengths last written for each tree, zero before the first compressed block. An uncompressed
    // block leaves them alone.
    std::vector<uint8_t> mainLengths_;
    std::vector<uint8_t> lengthLengths_;
};

// Parses greedily, taking the best match at each position without looking ahead. It updates
// recent_ as it goes, so it must run exactly once per compressed frame, in stream order.
std::vector<Symbol> Encoder::match(const ByteBuffer& data, size_t start, size_t size)
{
    std::vector<Symbol> symbols;
    std::map<uint32_t, size_t> last; // the last place of each three bytes
    const auto at = [&](size_t index) { return std::to_integer<uint8_t>(data[index]); };
    const size_t end = start + size;
    const auto key = [&](size_t index) {
        return uint32_t(at(index)) << 16 | uint32_t(at(index + 1)) << 8 | at(index + 2);
    };
    // Seeds the table with the three bytes just before the frame, if there are that many. Other
    // earlier data is reachable only through a recent distance.
    for (size_t position = std::max<size_t>(start, 3) - 3; position + 3 <= start; ++position)
        last[key(position)] = position;
    for (size_t position = start; position < end;) {
        // The source may overlap the bytes being matched: distance 1 over a run of equal bytes
        // gives a long match. Stopping at `end` keeps a match from crossing into the next frame.
        const auto lengthAt = [&](uint32_t distance) {
            size_t length = 0;
            if (distance == 0 || distance > position)
                return length;
            while (position + length < end && length < 257
                && data[position + length] == data[position + length - distance])
                ++length;
            return length;
        };
        uint32_t bestDistance = 0;
        size_t best = 0;
        int bestRepeat = -1;
        for (int repeat = 0; repeat < 3; ++repeat)
            if (const size_t length = lengthAt(recent_[size_t(repeat)]); length > best) {
                best = length;
                bestDistance = recent_[size_t(repeat)];
                bestRepeat = repeat;
            }
        if (position + 3 <= end) {
            if (auto found = last.find(key(position)); found != last.end()) {
                const uint32_t distance = uint32_t(position - found->second);
                // A new distance costs extra bits and a repeated one doesn't, so it must be at
                // least two bytes longer: against a repeat of 4, it needs 6.
                if (const size_t length = lengthAt(distance); length > best + 1 && length >= 3) {
                    best = length;
                    bestDistance = distance;
                    bestRepeat = -1;
                }
            }
        }
        if (best < 2 || (bestRepeat < 0 && best < 3)) {
            symbols.push_back({at(position)});
            if (position + 3 <= end)
                last[key(position)] = position;
            ++position;
            continue;
        }
        Symbol symbol{};
        int slot = 0;
        if (bestRepeat >= 0) {
            slot = bestRepeat;
            // A repeated distance swaps places with the first instead of shifting the others:
            // using index 2 of (5, 9, 7) gives (7, 9, 5). The decoder does the same, so any other
            // order would break later repeats.
            std::swap(recent_[0], recent_[size_t(bestRepeat)]);
        } else {
            // Adding 2 keeps slots 0 to 2 free for the repeated distances. Distance 13 becomes 15,
            // which falls in slot 7 (base 12) with 3 as its two extra bits.
            const uint32_t formatted = bestDistance + 2;
            slot = 3;
            while (size_t(slot + 1) < slots_.size() && slots_[size_t(slot + 1)].base <= formatted)
                ++slot;
            symbol.extra = formatted - slots_[size_t(slot)].base;
            symbol.extraBits = slots_[size_t(slot)].extra;
            recent_ = {bestDistance, recent_[0], recent_[1]};
        }
        // Lengths 2 to 8 fit in the header as 0 to 6. Header 7 means a length symbol follows:
        // length 9 gives symbol 0 and the longest, 257, gives 248, hence the 249 symbols of that
        // tree.
        const int header = int(std::min<size_t>(best - 2, 7));
        symbol.main = 256 + slot * 8 + header;
        if (header == 7)
            symbol.length = int(best - 2 - 7);
        symbols.push_back(symbol);
        // Positions inside the match are recorded too, so later matches can start in its middle.
        // This loop also moves `position` past the match.
        for (size_t index = 0; index < best; ++index, ++position)
            if (position + 3 <= end)
                last[key(position)] = position;
    }
    return symbols;
}

// Lengths through the pre-tree, each as its difference from the previous block's.
void Encoder::writeTree(BitWriter& out, std::vector<uint8_t>& previous,
    const std::vector<uint8_t>& lengths, size_t first, size_t end)
{
    // A complete pre-tree: symbols 0 to 11 take 4 bits, 12 to 19 take 5.
    std::vector<uint8_t> pre(20, 4);
    std::fill(pre.begin() + 12, pre.end(), 5);
    for (const uint8_t length : pre)
        out.bits(length, 4);
    const std::vector<uint32_t> codes = canonicalCodes(pre);
    for (size_t index = first; index < end; ++index) {
        // Differences wrap modulo 17 because lengths run from 0 to 16: going from 3 to 5 is
        // written as 15, and the decoder gets 5 back from (3 - 15 + 17) % 17. Pre-tree symbols 17
        // to 19 therefore never occur.
        const int value = (previous[index] + 17 - lengths[index]) % 17;
        out.bits(codes[size_t(value)], pre[size_t(value)]);
        previous[index] = lengths[index];
    }
}

ByteBuffer Encoder::frame(
    const ByteBuffer& data, size_t start, size_t size, LzxBlock kind, bool first)
{
    BitWriter out(BitOrder::MostSignificantFirst);
    // The translation flag and size open the stream once, high half first; later frames start
    // directly with their block header.
    if (first) {
        out.bits(1, 1);
        out.bits(uint32_t(translationSize) >> 16, 16);
        out.bits(uint32_t(translationSize) & 0xFFFF, 16);
    }
    out.bits(uint32_t(kind), 3);
    out.bits(uint32_t(size) >> 8, 16);
    out.bits(uint32_t(size) & 0xFF, 8);
    // LZX reads its bits from little-endian 16-bit words, while BitWriter fills bytes from the
    // top, so the bytes of each pair trade places.
    const auto swapWords = [](ByteBuffer bytes) {
        if (bytes.size() % 2)
            bytes.push_back(std::byte{0});
        for (size_t index = 0; index + 1 < bytes.size(); index += 2)
            std::swap(bytes[index], bytes[index + 1]);
        return bytes;
    };
    if (kind == LzxBlock::Uncompressed) {
        // To the next 16-bit boundary (the header never ends on one here), then R0 to R2 and the
        // bytes themselves.
        while (out.bitCount() % 16 != 0)
            out.bit(false);
        // Only the bit-packed header is swapped. The offsets, low byte first, and the raw data are
        // plain bytes and have to be appended afterwards.
        ByteBuffer result = swapWords(out.take());
        for (const uint32_t offset : recent_)
            for (int shift = 0; shift < 32; shift += 8)
                result.push_back(std::byte(offset >> shift));
        result.insert(result.end(), data.begin() + long(start), data.begin() + long(start + size));
        // An odd block gets a filler byte so that what follows starts on a 16-bit boundary again.
        if (size % 2)
            result.push_back(std::byte{0});
        return result;
    }
    const std::vector<Symbol> symbols = match(data, start, size);
    std::vector<uint32_t> mainCounts(mainLengths_.size(), 0);
    std::vector<uint32_t> lengthCounts(249, 0);
    for (const Symbol& symbol : symbols) {
        ++mainCounts[size_t(symbol.main)];
        if (symbol.length >= 0)
            ++lengthCounts[size_t(symbol.length)];
    }
    // Every tree is complete: two spare symbols make sure of at least two codes.
    mainCounts[0] += mainCounts[0] == 0;
    mainCounts[1] += mainCounts[1] == 0;
    lengthCounts[0] += lengthCounts[0] == 0;
    lengthCounts[1] += lengthCounts[1] == 0;
    const std::vector<uint8_t> mainLengths = huffmanLengths(mainCounts);
    const std::vector<uint8_t> lengthLengths = huffmanLengths(lengthCounts);
    const bool aligned = kind == LzxBlock::Aligned;
    if (aligned)
        for (int index = 0; index < 8; ++index)
            out.bits(3, 3); // every aligned symbol takes 3 bits: its code is itself
    // The literal and match parts of the main tree are sent separately, each behind its own
    // pre-tree, in the order the decoder reads them.
    writeTree(out, mainLengths_, mainLengths, 0, 256);
    writeTree(out, mainLengths_, mainLengths, 256, mainLengths.size());
    writeTree(out, lengthLengths_, lengthLengths, 0, 249);
    const std::vector<uint32_t> mainCodes = canonicalCodes(mainLengths);
    const std::vector<uint32_t> lengthCodes = canonicalCodes(lengthLengths);
    for (const Symbol& symbol : symbols) {
        out.bits(mainCodes[size_t(symbol.main)], mainLengths[size_t(symbol.main)]);
        if (symbol.length >= 0)
            out.bits(lengthCodes[size_t(symbol.length)], lengthLengths[size_t(symbol.length)]);
        // In an aligned block the low three extra bits go through the aligned tree and the rest go
        // first as they are: 29 in five bits is written as 3 in two bits, then 5 in three.
        if (aligned && symbol.extraBits >= 3) {
            out.bits(symbol.extra >> 3, symbol.extraBits - 3);
            out.bits(symbol.extra & 7, 3);
        } else if (symbol.extraBits > 0) {
            out.bits(symbol.extra, symbol.extraBits);
        }
    }
    while (out.bitCount() % 16 != 0)
        out.bit(false);
    return swapWords(out.take());
}

// The x86 CALL translation as an encoder applies it: relative targets become absolute.
void translate(ByteBuffer& frame, uint32_t position)
{
    // The last 10 bytes of a frame are never translated. Returning here also keeps the unsigned
    // subtraction below from wrapping.
    if (frame.size() <= 10)
        return;
    for (size_t at = 0; at < frame.size() - 10;) {
        if (frame[at] != std::byte{0xE8}) {
            ++at;
            continue;
        }
        const int32_t here = int32_t(position + at);
        int32_t value = 0;
        std::memcpy(&value, frame.data() + at + 1, 4);
        // At position 1000, a target of 500 becomes 1500. One of 11999500 would pass the limit, so
        // it becomes -500, which the decoder can tell apart and undo. Values outside both ranges
        // stay as they are.
        if (value >= -here && value < translationSize - here)
            value += here;
        else if (value >= translationSize - here && value < translationSize)
            value -= translationSize;
        std::memcpy(frame.data() + at + 1, &value, 4);
        // Skipping the four operand bytes keeps an E8 among them from being taken for another
        // call.
        at += 5;
    }
}

} // namespace

ByteBuffer lzxCabinet(
    const std::string& name, const ByteBuffer& data, const std::vector<LzxBlock>& kinds)
{
    // The encoder reads what the decoder will see: the translated bytes.
    ByteBuffer translated = data;
    for (size_t start = 0; start < data.size(); start += frameSize) {
        ByteBuffer frame(translated.begin() + long(start),
            translated.begin() + long(std::min<size_t>(data.size(), start + frameSize)));
        translate(frame, uint32_t(start));
        std::copy(frame.begin(), frame.end(), translated.begin() + long(start));
    }
    Encoder encoder;
    std::vector<CabBlock> blocks;
    for (size_t start = 0; start < data.size(); start += frameSize) {
        const size_t size = std::min<size_t>(frameSize, data.size() - start);
        // blocks.size() is still this frame's index here, so with two kinds, frames 0, 1 and 2 use
        // kinds 0, 1 and 0. `kinds` must not be empty, or the remainder divides by zero.
        blocks.push_back({encoder.frame(translated, start, size,
                              kinds[blocks.size() % kinds.size()], start == 0),
            unsigned(size)});
    }
    // The compression type packs method 3 in the low bits and the window bits from bit 8 up:
    // 0x1003.
    return oneFileCab(name, uint32_t(data.size()), 3 | windowBits << 8, blocks);
}

} // namespace zel::test
