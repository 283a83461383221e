#include "base/Huffman.h"

#include <algorithm>
#include <numeric>

namespace zel {

namespace {

constexpr int longestCode = 24;

} // namespace

uint32_t reverseBits(uint32_t value, int count)
{
    uint32_t result = 0;
    for (int index = 0; index < count; ++index) {
        result = (result << 1) | (value & 1u);
        value >>= 1;
    }
    return result;
}

Result<HuffmanTable> HuffmanTable::fromLengths(
    std::span<const uint8_t> lengths, BitOrder order, int fastBits)
{
    std::vector<uint16_t> symbols;
    for (int length = 1; length <= longestCode; ++length)
        for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
            if (lengths[symbol] == length)
                symbols.push_back(uint16_t(symbol));
    for (const uint8_t length : lengths)
        if (length > longestCode)
            return fail("a Huffman code longer than " + std::to_string(longestCode) + " bits");
    return fromOrder(lengths, symbols, order, fastBits);
}

Result<HuffmanTable> HuffmanTable::fromOrder(std::span<const uint8_t> lengths,
    std::span<const uint16_t> symbols, BitOrder order, int fastBits)
{
    HuffmanTable table;
    table.order_ = order;
    int previous = 0;
    for (const uint16_t symbol : symbols) {
        if (symbol >= lengths.size())
            return fail("a Huffman symbol outside its alphabet");
        const int length = lengths[symbol];
        if (length == 0 || length > longestCode || length < previous)
            return fail("Huffman codes out of order");
        previous = length;
        table.maxLength_ = length;
    }
    table.symbolCount_ = int(symbols.size());
    table.firstCode_.assign(size_t(table.maxLength_) + 2, 0);
    table.count_.assign(size_t(table.maxLength_) + 2, 0);
    table.offset_.assign(size_t(table.maxLength_) + 2, 0);
    for (const uint16_t symbol : symbols)
        ++table.count_[lengths[symbol]];
    // Kraft: the codes must fit their space; an over-subscribed set cannot be decoded.
    uint64_t code = 0;
    uint32_t offset = 0;
    for (int length = 1; length <= table.maxLength_; ++length) {
        code <<= 1;
        table.firstCode_[size_t(length)] = uint32_t(code);
        table.offset_[size_t(length)] = offset;
        code += table.count_[size_t(length)];
        offset += table.count_[size_t(length)];
        if (code > (uint64_t{1} << length))
            return fail("over-subscribed Huffman code lengths");
    }
    table.sorted_.assign(symbols.begin(), symbols.end());
    table.fastBits_ = std::min(fastBits, table.maxLength_);
    table.fast_.assign(size_t{1} << table.fastBits_, 0);
    size_t index = 0;
    for (int length = 1; length <= table.fastBits_; ++length) {
        for (uint32_t nth = 0; nth < table.count_[size_t(length)]; ++nth, ++index) {
            const uint32_t value = table.firstCode_[size_t(length)] + nth;
            const uint32_t entry = uint32_t(table.sorted_[index]) << 8 | uint32_t(length);
            const int spare = table.fastBits_ - length;
            for (uint32_t fill = 0; fill < (1u << spare); ++fill) {
                const uint32_t slot = order == BitOrder::MostSignificantFirst
                    ? (value << spare) | fill
                    : reverseBits(value, length) | (fill << length);
                table.fast_[slot] = entry;
            }
        }
    }
    return table;
}

HuffmanTable HuffmanTable::single(int symbol)
{
    HuffmanTable table;
    table.singleSymbol_ = symbol;
    return table;
}

HuffmanTable::Match HuffmanTable::slowLookup(uint32_t bits) const
{
    if (singleSymbol_ >= 0)
        return {singleSymbol_, 0};
    if (maxLength_ == 0)
        return {};
    const bool highFirst = order_ == BitOrder::MostSignificantFirst;
    const uint32_t inOrder = highFirst ? bits : reverseBits(bits, maxLength_);
    for (int length = fastBits_ + 1; length <= maxLength_; ++length) {
        const uint32_t code = inOrder >> (maxLength_ - length);
        const uint32_t nth = code - firstCode_[size_t(length)];
        if (code >= firstCode_[size_t(length)] && nth < count_[size_t(length)])
            return {int(sorted_[offset_[size_t(length)] + nth]), length};
    }
    return {};
}

} // namespace zel
