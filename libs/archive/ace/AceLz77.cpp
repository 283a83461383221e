/*
 * Turns ACE's LZ77 bit stream into bytes, one output buffer at a time. start() binds an input and
 * must come before decode(), which reads a new pair of codes whenever a block's symbols are used
 * up, then writes literals and copies out of a circular window. All bits pass through peek() and
 * skip() or bits(), which share one place in the stream. A copy or block left unfinished when the
 * output is full stays in the members and goes on in the next call.
 */
#include "archive/ace/AceLz77.h"

#include <algorithm>
#include <utility>

namespace zel::archive::ace {

namespace {

constexpr int mainSymbols = 283; // 256 literals, 4 recent distances, 23 distance classes
constexpr int lengthSymbols = 256;
constexpr int widestCode = 11;
// A power of two, so masking with windowSize - 1 wraps a position around the window.
constexpr uint32_t windowSize = 1u << Lz77Decoder::largestDictionaryBits;

struct Width
{
    uint8_t width;
    uint16_t symbol;
};

// The format's own sort of symbols by falling width. It is not stable, and the order it leaves
// among equal widths decides the codes, so it is followed step by step.
void sortByWidth(std::vector<Width>& items, int left, int right)
{
    const auto narrower = [&](int first, int second) {
        return items[size_t(first)].width < items[size_t(second)].width;
    };
    const uint8_t pivot = items[size_t(right)].width;
    int low = left;
    int high = right;
    do {
        while (low < right && items[size_t(low)].width > pivot)
            ++low;
        while (high > left && items[size_t(high)].width < pivot)
            --high;
        if (low <= high) {
            std::swap(items[size_t(low)], items[size_t(high)]);
            ++low;
            --high;
        }
    } while (low < high);
    // When low and high end on the same item, both ranges include it. This too affects the order
    // among equal widths.
    for (const auto& [first, last] : {std::pair{left, high}, std::pair{low, right}}) {
        if (last - first + 1 >= 3)
            sortByWidth(items, first, last);
        else if (last - first + 1 == 2 && narrower(first, last))
            std::swap(items[size_t(first)], items[size_t(last)]);
    }
}

} // namespace

Lz77Decoder::Lz77Decoder()
    : window_(windowSize, 0)
{
}

void Lz77Decoder::start(PackedInput& input, bool keepWindow)
{
    // The input is held by pointer and must outlive the decoding. With symbolsLeft_ at 0 the next
    // decode() reads fresh codes before it uses any. Keeping position_ lets an entry of a solid
    // archive copy from the entries before it.
    input_ = &input;
    buffer_ = 0;
    available_ = 0;
    padding_ = 0;
    if (!keepWindow)
        position_ = 0;
    recent_.fill(0);
    copyLength_ = 0;
    symbolsLeft_ = 0;
}

// Bits come from little-endian 32-bit words, the highest bit first.
uint32_t Lz77Decoder::peek(int count)
{
    // The bytes 01 02 03 04 form the word 04030201, so the first eight bits read are 04. Whole
    // words are fetched, so padding_ can grow before the bits behind the end are needed.
    while (available_ < count) {
        uint32_t word = 0;
        for (int index = 0; index < 4; ++index) {
            word |= uint32_t(input_->byte()) << (8 * index);
            if (input_->overrun())
                ++padding_;
        }
        buffer_ = (buffer_ << 32) | word;
        available_ += 32;
    }
    return count == 0 ? 0 : uint32_t(buffer_ >> (available_ - count)) & ((1u << count) - 1);
}

void Lz77Decoder::skip(int count)
{
    peek(count);
    available_ -= count;
}

uint32_t Lz77Decoder::bits(int count)
{
    const uint32_t value = peek(count);
    available_ -= count;
    return value;
}

int Lz77Decoder::symbol(const Code& code)
{
    // Even a code of a single symbol takes one bit for each use.
    if (code.only >= 0) {
        skip(1);
        return code.only;
    }
    // Looks at as many bits as the longest code has, but takes only those of the match.
    const HuffmanTable::Match match = code.table.lookup(peek(code.table.maxLength()));
    skip(match.length);
    return match.symbol;
}

// Codes are given out narrowest first, from the end of the sorted order, starting at zero.
Result<Lz77Decoder::Code> Lz77Decoder::makeCode(std::span<const uint8_t> widths)
{
    std::vector<Width> items;
    for (size_t symbol = 0; symbol < widths.size(); ++symbol)
        items.push_back({widths[symbol], uint16_t(symbol)});
    // The whole alphabet is always partitioned, even one of two symbols, whose equal widths the
    // partition swaps; only the ranges it leaves have the shortcut for two.
    if (items.size() >= 2)
        sortByWidth(items, 0, int(items.size()) - 1);
    // Width 0 marks an unused symbol, and falling order puts these last. Widths 1, 2, 2 sort to
    // the symbols 2, 1, 0; taken from the end, they get the codes 0, 10 and 11.
    size_t used = 0;
    while (used < items.size() && items[used].width != 0)
        ++used;
    Code code;
    if (used < 2) {
        code.only = items.empty() ? 0 : items[0].symbol;
        return code;
    }
    std::vector<uint16_t> order;
    for (size_t index = used; index-- > 0;)
        order.push_back(items[index].symbol);
    auto table = HuffmanTable::fromOrder(widths, order);
    if (!table)
        return fail("a damaged code in the packed data");
    code.table = std::move(*table);
    return code;
}

Result<Lz77Decoder::Code> Lz77Decoder::readCode(int largestSymbols)
{
    const int count = int(bits(9)) + 1;
    const int low = int(bits(4));
    const int span = int(bits(4));
    if (count > largestSymbols)
        return fail("a damaged code in the packed data");
    std::array<uint8_t, 16> helperWidths{};
    for (int index = 0; index <= span; ++index)
        helperWidths[size_t(index)] = uint8_t(bits(3));
    auto helper = makeCode(std::span(helperWidths).first(size_t(span) + 1));
    if (!helper)
        return fail(helper.error());
    std::vector<uint8_t> widths(size_t(count), 0);
    for (int index = 0; index < count;) {
        const int value = symbol(*helper);
        if (value < 0 || overrun())
            return fail("a damaged code in the packed data");
        // A value below span is a width still in coded form; span itself starts a run of 4 to 19
        // zeros, cut off at count.
        if (value < span) {
            widths[size_t(index++)] = uint8_t(value);
            continue;
        }
        for (int zeros = int(bits(4)) + 4; zeros > 0 && index < count; --zeros)
            widths[size_t(index++)] = 0;
    }
    // Each value is the difference from the width before it, modulo span: with span 5, the values
    // 3, 4, 1 become 3, 2, 3, and a low of 2 then makes them 5, 4, 5. A run of zeros therefore
    // repeats the width before it.
    if (span != 0)
        for (size_t index = 1; index < widths.size(); ++index)
            widths[index] = uint8_t((widths[index] + widths[index - 1]) % span);
    for (uint8_t& width : widths) {
        if (width != 0)
            width = uint8_t(width + low);
        if (width > widestCode)
            return fail("a damaged code in the packed data");
    }
    return makeCode(widths);
}

Status Lz77Decoder::readBlock()
{
    auto main = readCode(mainSymbols);
    if (!main)
        return fail(main.error());
    auto lengths = readCode(lengthSymbols);
    if (!lengths)
        return fail(lengths.error());
    main_ = std::move(*main);
    lengths_ = std::move(*lengths);
    // Counts main symbols only, not the length symbols that follow some of them. It may be 0,
    // which is why decode() asks for blocks in a loop.
    symbolsLeft_ = bits(15);
    if (overrun())
        return fail("the packed data ends early");
    return ok();
}

Status Lz77Decoder::decode(std::span<std::byte> output)
{
    const uint32_t mask = windowSize - 1;
    size_t done = 0;
    // Goes byte by byte because source and target may overlap: distance 0 with length 5 writes the
    // last byte five times.
    const auto copy = [&] {
        while (copyLength_ > 0 && done < output.size()) {
            const uint8_t value = window_[(position_ - copyDistance_ - 1) & mask];
            window_[position_++ & mask] = value;
            output[done++] = std::byte(value);
            --copyLength_;
        }
    };
    copy();
    while (done < output.size()) {
        while (symbolsLeft_ == 0)
            if (auto block = readBlock(); !block)
                return block;
        --symbolsLeft_;
        const int value = symbol(main_);
        if (value < 0)
            return fail("damaged packed data");
        if (value < 256) {
            window_[position_++ & mask] = uint8_t(value);
            output[done++] = std::byte(value);
            continue;
        }
        uint32_t distance = 0;
        uint32_t extra = 0;
        if (value < 260) {
            // The chosen distance moves to the front: picking index 2 of 9, 7, 5, 3 leaves 5, 9,
            // 7, 3.
            const size_t which = size_t(value - 256);
            distance = recent_[which];
            std::rotate(
                recent_.begin(), recent_.begin() + long(which), recent_.begin() + long(which) + 1);
            extra = value < 258 ? 2 : 3;
        } else {
            const int kind = value - 260;
            // Kind 5 gives 16 plus four bits, so 16 to 31. The new distance then pushes out the
            // oldest.
            distance = kind < 2 ? uint32_t(kind) : (1u << (kind - 1)) + bits(kind - 1);
            std::rotate(recent_.begin(), recent_.begin() + 3, recent_.end());
            recent_[0] = distance;
            // Far copies are longer at the least: length symbol 10 at distance 300 copies 13
            // bytes.
            extra = 2 + (distance > 255 ? 1 : 0) + (distance > 8191 ? 1 : 0);
        }
        const int length = symbol(lengths_);
        if (length < 0 || distance >= windowSize)
            return fail("damaged packed data");
        copyLength_ = uint32_t(length) + extra;
        copyDistance_ = distance;
        copy();
        if (overrun())
            return fail("the packed data ends early");
    }
    // Literals skip the check in the loop, so a run of them that passes the end is caught here.
    if (overrun())
        return fail("the packed data ends early");
    return ok();
}

} // namespace zel::archive::ace
