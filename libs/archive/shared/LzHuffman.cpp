/*
 * Unpacks LZ77 data into blocks of output whose size the caller chooses. decode() picks one of two
 * loops; both write literals and matches through put(), which stores each byte in the output and
 * in a circular window that later matches copy from. The window, an unfinished match, the symbols
 * left in the block and the bit position live on between calls, so one decoder serves one entry
 * from start to end. After a failure it refuses further calls.
 */
#include "archive/shared/LzHuffman.h"

#include <cstring>

namespace zel::archive {

namespace {

constexpr int literalCodes = 510; // 256 literals and match lengths 3 to 256
constexpr int literalCountBits = 9;
// Symbols 0 to 2 stand for runs of zero lengths, 3 to 18 for the lengths 1 to 16.
constexpr int preCodes = 19;
constexpr int preCountBits = 5;

} // namespace

// The window starts zeroed, so a match that reaches back before the first output byte copies
// zeros.
LzHuffmanDecoder::LzHuffmanDecoder(PackedInput& input, LzMethod method, LzHuffmanShape shape)
    : bits_(input)
    , method_(method)
    , shape_(shape)
    , window_(new uint8_t[windowSize]())
{
}

// Peeks at the longest possible code but takes just the bits of the one found. Callers treat a
// negative symbol as damage.
int LzHuffmanDecoder::decodeSymbol(const HuffmanTable& table)
{
    const HuffmanTable::Match match = table.lookup(bits_.peek(table.maxLength()));
    bits_.skip(match.length);
    return match.symbol;
}

// The lengths of the pre-tree or of the position code: 3-bit values, 7 and more in unary; for the
// pre-tree a 2-bit count of zero lengths follows the third.
Status LzHuffmanDecoder::readPreLengths(
    int count, int countBits, int special, std::array<uint8_t, 32>& lengths, HuffmanTable& table)
{
    // The caller passes the same array for the pre-tree and the position code; old lengths left
    // past `stored` would become codes of the second table.
    lengths.fill(0);
    const int stored = int(bits_.bits(countBits));
    // No lengths stored means that a single symbol makes up the whole code.
    if (stored == 0) {
        const int symbol = int(bits_.bits(countBits));
        if (symbol >= count)
            return fail("a damaged code table");
        table = HuffmanTable::single(symbol);
        return ok();
    }
    if (stored > count)
        return fail("a damaged code table");
    for (int index = 0; index < stored;) {
        int length = int(bits_.bits(3));
        // A 7 followed by the bits 1, 1, 0 gives the length 9. More than 16 is refused, which also
        // ends an endless row of ones.
        if (length == 7) {
            while (bits_.bits(1) == 1) {
                if (++length > 16)
                    return fail("a damaged code table");
            }
        }
        lengths[size_t(index++)] = uint8_t(length);
        // With `special` at -1 this never holds, as index is at least 1 here. The zeros may run
        // past `stored`, which ends the loop, but not past `count`.
        if (index == special) {
            for (int zeros = int(bits_.bits(2)); zeros > 0 && index < count; --zeros)
                lengths[size_t(index++)] = 0;
        }
    }
    auto built = HuffmanTable::fromLengths(std::span(lengths).first(size_t(count)));
    if (!built)
        return fail("a damaged code table");
    table = std::move(*built);
    return ok();
}

Status LzHuffmanDecoder::readLiteralLengths()
{
    std::array<uint8_t, literalCodes> lengths{};
    const int stored = int(bits_.bits(literalCountBits));
    if (stored == 0) {
        const int symbol = int(bits_.bits(literalCountBits));
        if (symbol >= literalCodes)
            return fail("a damaged code table");
        literals_ = HuffmanTable::single(symbol);
        return ok();
    }
    // Nine bits can say 511, one more than the array holds.
    if (stored > literalCodes)
        return fail("a damaged code table");
    for (int index = 0; index < stored;) {
        // These lengths are themselves coded with the pre-tree, so pre_ must be read first.
        const int value = decodeSymbol(pre_);
        if (value < 0)
            return fail("a damaged code table");
        if (value > 2) {
            lengths[size_t(index++)] = uint8_t(value - 2);
            continue;
        }
        // Symbol 0 is one zero, 1 is a run of 3 to 18, and 2 a run of 20 to 531. The longest
        // exceeds the array, hence the test below.
        const int zeros = value == 0 ? 1
            : value == 1             ? int(bits_.bits(4)) + 3
                                     : int(bits_.bits(9)) + 20;
        if (index + zeros > stored)
            return fail("a damaged code table");
        // Skipping is enough, because the array began zeroed.
        index += zeros;
    }
    auto built = HuffmanTable::fromLengths(lengths, BitOrder::MostSignificantFirst, 12);
    if (!built)
        return fail("a damaged code table");
    literals_ = std::move(*built);
    return ok();
}

Status LzHuffmanDecoder::readBlockHeader()
{
    symbolsLeft_ = bits_.bits(16);
    // A block of 65536 symbols does not fit in 16 bits and is sent as 0.
    if (symbolsLeft_ == 0)
        symbolsLeft_ = 65536;
    std::array<uint8_t, 32> lengths{};
    if (auto read = readPreLengths(preCodes, preCountBits, 3, lengths, pre_); !read)
        return read;
    if (auto read = readLiteralLengths(); !read)
        return read;
    return readPreLengths(shape_.positionCodes, shape_.positionCountBits, -1, lengths, positions_);
}

// Copies byte by byte because a match may overlap its own output: distance 0 repeats the last
// byte. What does not fit in `output` stays in copyLength_ for the next call.
void LzHuffmanDecoder::copyPending(std::span<std::byte> output, size_t& done)
{
    std::byte* out = output.data();
    while (copyLength_ > 0 && done < output.size()) {
        const uint8_t value = window_[copyFrom_];
        copyFrom_ = (copyFrom_ + 1) & (windowSize - 1);
        --copyLength_;
        put(out, done, value);
    }
}

Status LzHuffmanDecoder::decodeHuffman(std::span<std::byte> output)
{
    size_t done = 0;
    copyPending(output, done);
    while (done < output.size()) {
        // Blocks are independent of the caller's output size, so a header can fall due anywhere in
        // a call.
        if (symbolsLeft_ == 0) {
            if (auto header = readBlockHeader(); !header)
                return header;
        }
        --symbolsLeft_;
        const int symbol = decodeSymbol(literals_);
        if (symbol < 0)
            return fail("a damaged compressed stream");
        if (symbol < 256) {
            put(output.data(), done, uint8_t(symbol));
            continue;
        }
        int slot = decodeSymbol(positions_);
        if (slot < 0)
            return fail("a damaged compressed stream");
        // Slots 0 and 1 are the distances 0 and 1; from there the slot gives the highest bit and
        // the stream the rest: slot 5 is 16 plus 4 bits, so 16 to 31.
        const uint32_t distance = slot == 0 ? 0 : (1u << (slot - 1)) + bits_.bits(slot - 1);
        // Symbol 256 is length 3, symbol 509 length 256.
        copyLength_ = uint32_t(symbol - 253);
        // Distance 0 means the byte just written. The unsigned subtraction may wrap; the mask
        // brings it back into the window.
        copyFrom_ = (position_ - distance - 1) & (windowSize - 1);
        copyPending(output, done);
        if (bits_.overrun())
            return fail("the compressed data ends early");
    }
    return ok();
}

Status LzHuffmanDecoder::decodeFast(std::span<std::byte> output)
{
    size_t done = 0;
    copyPending(output, done);
    while (done < output.size()) {
        // The length's prefix: up to 7 one bits, each doubling the part that follows.
        int width = 0;
        uint32_t plus = 0;
        // The bits 1, 1, 0 give width 2 and plus 3, so two more bits make a length of 3 to 6.
        // After seven ones no closing 0 is read.
        for (uint32_t power = 1; width < 7 && bits_.bits(1) == 1; ++width, power <<= 1)
            plus += power;
        const uint32_t length = (width ? bits_.bits(width) : 0) + plus;
        if (length == 0) {
            put(output.data(), done, uint8_t(bits_.bits(8)));
            continue;
        }
        // The distance works the same way from 9 bits up to 13: the bits 1, 0 give width 10 and
        // plus 512, so 512 to 1535.
        width = 9;
        plus = 0;
        for (uint32_t power = 1u << 9; width < 13 && bits_.bits(1) == 1; ++width, power <<= 1)
            plus += power;
        const uint32_t distance = bits_.bits(width) + plus;
        // Length 0 marked a literal, so 1 is the shortest match, of 3 bytes.
        copyLength_ = length + 2;
        copyFrom_ = (position_ - distance - 1) & (windowSize - 1);
        copyPending(output, done);
        if (bits_.overrun())
            return fail("the compressed data ends early");
    }
    return ok();
}

Status LzHuffmanDecoder::decode(std::span<std::byte> output)
{
    if (failed_)
        return fail("a damaged compressed stream");
    Status result = method_ == LzMethod::Fast ? decodeFast(output) : decodeHuffman(output);
    // The loops test for the end after matches; this catches output that ended in literals.
    if (result && bits_.overrun())
        result = fail("the compressed data ends early");
    failed_ = !result;
    return result;
}

} // namespace zel::archive
