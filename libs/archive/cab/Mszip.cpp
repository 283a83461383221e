// MSZIP: each data block is "CK" and a deflate stream; the blocks of one folder share a history of
// 32768 bytes.
#include "archive/cab/Codec.h"

#include "base/Huffman.h"

#include <array>
#include <cstring>
#include <vector>

namespace zel::archive::cab {

namespace {

// Inflates the data blocks of one folder into a window that holds the history followed by the
// block being made, then copies the new part out. Each data block is a complete deflate stream
// with its own bits; only the window and its fill level pass on to the next call, so the blocks
// must come in order. The methods that write test limit_, the announced end, before they do. After
// a failure size_ may stand inside a block, and the folder cannot be continued.
constexpr size_t historySize = 32768;

// Indexed by the length symbol less 257, with the extra bits added to the base: symbol 266 is slot
// 9, base 13 with one bit, so 13 or 14.
constexpr std::array<uint16_t, 29> lengthBase{3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> lengthExtra{
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The last slot reaches 24577 + 8191 = 32768, exactly the size of the history.
constexpr std::array<uint16_t, 30> distanceBase{1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97,
    129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distanceExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7,
    7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the lengths of the code-length code are sent.
constexpr std::array<uint8_t, 19> codeLengthOrder{
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bits of a deflate stream, first bit the lowest of each byte. Past the end it yields zeros and
// counts them, so that looking ahead is free and taking them is noticed.
class LowBits
{
public:
    explicit LowBits(Bytes data)
        : data_(data)
    {
    }
    uint32_t peek(int count)
    {
        fill(count);
        return uint32_t(buffer_ & ((uint64_t{1} << count) - 1));
    }
    void skip(int count)
    {
        fill(count);
        buffer_ >>= count;
        available_ -= count;
    }
    uint32_t bits(int count)
    {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }
    // Whole bytes are loaded, so the remainder is the unread part of the current byte: of 13
    // available bits 5 are dropped and a full byte stays.
    void alignToByte() { skip(available_ % 8); }
    bool overrun() const { return padding_ * 8 > available_; }

private:
    void fill(int count)
    {
        while (available_ < count) {
            uint64_t byte = 0;
            if (position_ < data_.size())
                byte = std::to_integer<uint64_t>(data_[position_++]);
            else
                ++padding_;
            // The bits above available_ are zero, since skip shifts zeros in, so the new byte can
            // simply be joined on.
            buffer_ |= byte << available_;
            available_ += 8;
        }
    }

    Bytes data_;
    size_t position_ = 0;
    uint64_t buffer_ = 0;
    int available_ = 0;
    int padding_ = 0;
};

class Mszip final : public BlockCodec
{
public:
    Status decode(Bytes input, std::span<std::byte> output) override;

private:
    Status inflateBlock(LowBits& bits, const HuffmanTable& literals, const HuffmanTable& distances);
    Status storedBlock(LowBits& bits);
    Status dynamicTables(LowBits& bits, HuffmanTable& literals, HuffmanTable& distances);
    static int symbol(LowBits& bits, const HuffmanTable& table)
    {
        const HuffmanTable::Match match = table.lookup(bits.peek(table.maxLength()));
        bits.skip(match.length);
        return match.symbol;
    }

    // The history of earlier blocks followed by this block's output.
    std::vector<uint8_t> window_ = std::vector<uint8_t>(historySize + largestBlock);
    // The bytes filled in window_, history included, and so the index of the next byte.
    size_t size_ = 0;
    size_t limit_ = 0;
};

// Literal lengths are 8 for symbols 0 to 143, 9 up to 255, 7 up to 279 and 8 for the rest. Symbols
// 286 and 287 only fill up the code; inflateBlock refuses them.
HuffmanTable fixedTable(bool literals)
{
    std::vector<uint8_t> lengths;
    if (literals) {
        lengths.assign(288, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    } else {
        lengths.assign(30, 5);
    }
    return HuffmanTable::fromLengths(lengths, BitOrder::LeastSignificantFirst, 9).value();
}

Status Mszip::storedBlock(LowBits& bits)
{
    bits.alignToByte();
    const uint32_t length = bits.bits(16);
    const uint32_t complement = bits.bits(16);
    // The second word is the first one inverted: a length of 0x0005 needs 0xFFFA.
    if ((length ^ 0xFFFF) != complement)
        return fail("a stored deflate block whose length is damaged");
    if (size_ + length > limit_)
        return fail("a deflate block longer than its data block");
    // The bytes go through the bit reader because earlier lookahead may already have loaded some
    // of them.
    for (uint32_t index = 0; index < length; ++index)
        window_[size_++] = uint8_t(bits.bits(8));
    return ok();
}

Status Mszip::dynamicTables(LowBits& bits, HuffmanTable& literals, HuffmanTable& distances)
{
    const int literalCount = int(bits.bits(5)) + 257;
    const int distanceCount = int(bits.bits(5)) + 1;
    const int codeLengthCount = int(bits.bits(4)) + 4;
    // The fields can express up to 288 and 32. The bounds also keep the total within the 316
    // entries of `lengths`.
    if (literalCount > 286 || distanceCount > 30)
        return fail("damaged deflate tables");
    std::array<uint8_t, 19> codeLengths{};
    for (int index = 0; index < codeLengthCount; ++index)
        codeLengths[codeLengthOrder[size_t(index)]] = uint8_t(bits.bits(3));
    auto lengthCode = HuffmanTable::fromLengths(codeLengths, BitOrder::LeastSignificantFirst, 7);
    if (!lengthCode)
        return fail("damaged deflate tables");
    std::array<uint8_t, 286 + 30> lengths{};
    const int total = literalCount + distanceCount;
    // The lengths of both tables form one sequence, so a repeat may cross over: with 257 literals,
    // six repeats from index 255 set the first four distance lengths.
    for (int index = 0; index < total;) {
        const int value = symbol(bits, *lengthCode);
        if (value < 0)
            return fail("damaged deflate tables");
        if (value < 16) {
            lengths[size_t(index++)] = uint8_t(value);
            continue;
        }
        int repeat = 0;
        uint8_t repeated = 0;
        if (value == 16) {
            if (index == 0)
                return fail("damaged deflate tables");
            repeated = lengths[size_t(index - 1)];
            repeat = 3 + int(bits.bits(2));
        } else {
            repeat = value == 17 ? 3 + int(bits.bits(3)) : 11 + int(bits.bits(7));
        }
        if (index + repeat > total)
            return fail("damaged deflate tables");
        while (repeat-- > 0)
            lengths[size_t(index++)] = repeated;
    }
    auto literalTable = HuffmanTable::fromLengths(
        std::span(lengths).first(size_t(literalCount)), BitOrder::LeastSignificantFirst, 10);
    auto distanceTable = HuffmanTable::fromLengths(
        std::span(lengths).subspan(size_t(literalCount), size_t(distanceCount)),
        BitOrder::LeastSignificantFirst, 8);
    if (!literalTable || !distanceTable)
        return fail("damaged deflate tables");
    literals = std::move(*literalTable);
    distances = std::move(*distanceTable);
    return ok();
}

Status Mszip::inflateBlock(
    LowBits& bits, const HuffmanTable& literals, const HuffmanTable& distances)
{
    for (;;) {
        const int value = symbol(bits, literals);
        // Zeros past the end still decode as symbols, so running out is tested at each one; extra
        // bits taken past the end show up at the next symbol.
        if (value < 0 || bits.overrun())
            return fail("a damaged deflate stream");
        if (value < 256) {
            if (size_ >= limit_)
                return fail("a deflate block longer than its data block");
            window_[size_++] = uint8_t(value);
            continue;
        }
        if (value == 256)
            return ok();
        const size_t lengthSlot = size_t(value - 257);
        if (lengthSlot >= lengthBase.size())
            return fail("a damaged deflate stream");
        const size_t length = lengthBase[lengthSlot] + bits.bits(lengthExtra[lengthSlot]);
        const int distanceSlot = symbol(bits, distances);
        if (distanceSlot < 0 || distanceSlot >= 30)
            return fail("a damaged deflate stream");
        const size_t distance
            = distanceBase[size_t(distanceSlot)] + bits.bits(distanceExtra[size_t(distanceSlot)]);
        // size_ includes the history, so a copy may reach into earlier blocks. Once 32768 bytes
        // are there, no distance can fail this test.
        if (distance > size_)
            return fail("a deflate copy from before the folder's start");
        if (size_ + length > limit_)
            return fail("a deflate block longer than its data block");
        uint8_t* to = window_.data() + size_;
        const uint8_t* from = to - distance;
        // The ascending order matters when the distance is shorter than the length: distance 1 and
        // length 5 repeat the last byte five times.
        for (size_t index = 0; index < length; ++index)
            to[index] = from[index];
        size_ += length;
    }
}

Status Mszip::decode(Bytes input, std::span<std::byte> output)
{
    if (input.size() < 2 || input[0] != std::byte{'C'} || input[1] != std::byte{'K'})
        return fail("an MSZIP block without its signature");
    static const HuffmanTable fixedLiterals = fixedTable(true);
    static const HuffmanTable fixedDistances = fixedTable(false);
    // Keep the last 32768 bytes of the folder as the history of this block.
    if (size_ > historySize) {
        // With full blocks size_ is 32768 at the second block, which moves nothing, and 65536 at
        // the third, when the upper half moves down. At sizes in between the two ranges overlap,
        // hence memmove.
        std::memmove(window_.data(), window_.data() + size_ - historySize, historySize);
        size_ = historySize;
    }
    const size_t start = size_;
    limit_ = start + output.size();
    LowBits bits(input.subspan(2));
    bool last = false;
    while (!last) {
        // The flag ends the stream of this data block only, not the folder.
        last = bits.bits(1) == 1;
        const uint32_t type = bits.bits(2);
        Status done;
        if (type == 0) {
            done = storedBlock(bits);
        } else if (type == 1) {
            done = inflateBlock(bits, fixedLiterals, fixedDistances);
        } else if (type == 2) {
            HuffmanTable literals;
            HuffmanTable distances;
            done = dynamicTables(bits, literals, distances);
            if (done)
                done = inflateBlock(bits, literals, distances);
        } else {
            done = fail("a deflate block of type 3");
        }
        if (!done)
            return done;
        if (bits.overrun())
            return fail("the deflate stream ends early");
    }
    // No write passes limit_, so a difference means too few bytes.
    if (size_ != limit_)
        return fail("an MSZIP block shorter than it announces");
    std::memcpy(output.data(), window_.data() + start, output.size());
    return ok();
}

} // namespace

std::unique_ptr<BlockCodec> makeMszip()
{
    return std::make_unique<Mszip>();
}

} // namespace zel::archive::cab
