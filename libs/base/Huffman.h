// Huffman decoding tables built from code lengths, for the prefix codes of compressed streams
// (deflate-like, LZ-Huffman archives, MPEG). A table answers "which symbol do these bits start
// with, and how many bits is its code" from the next maxLength() bits of the stream.
#pragma once

#include "base/BitReader.h"
#include "base/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zel {

class HuffmanTable
{
public:
    struct Match
    {
        int symbol = -1; // -1 when the bits start no code of the table
        int length = 0;
    };

    HuffmanTable() = default;

    // Canonical codes: shorter codes first, and within one length the lower symbol first. Codes
    // are counted from zero; a length of 0 means the symbol is not used. Over-subscribed lengths,
    // or lengths above 24, are refused; an incomplete set is allowed (its missing codes decode to
    // no symbol). `order` selects whether the first bit of the stream is the code's highest
    // (MostSignificantFirst) or, as in deflate, the code is stored reversed.
    static Result<HuffmanTable> fromLengths(std::span<const uint8_t> lengths,
        BitOrder order = BitOrder::MostSignificantFirst, int fastBits = 10);
    // Codes given out in the order of `symbols`, which must list the used symbols with their
    // lengths never falling; formats whose ties are not settled by the symbol number use it.
    static Result<HuffmanTable> fromOrder(std::span<const uint8_t> lengths,
        std::span<const uint16_t> symbols, BitOrder order = BitOrder::MostSignificantFirst,
        int fastBits = 10);
    // A code of one symbol that takes no bits at all.
    static HuffmanTable single(int symbol);

    // The longest code's length: how many bits lookup() wants to see.
    int maxLength() const { return maxLength_; }
    // `bits` holds the next maxLength() bits of the stream, its first bit the highest (in
    // MostSignificantFirst order) or the lowest (in LeastSignificantFirst order).
    Match lookup(uint32_t bits) const
    {
        if (fastBits_ > 0) {
            const uint32_t index = order_ == BitOrder::MostSignificantFirst
                ? bits >> (maxLength_ - fastBits_)
                : bits & ((1u << fastBits_) - 1);
            if (const uint32_t entry = fast_[index]; entry != 0)
                return {int(entry >> 8), int(entry & 0xFF)};
        }
        return slowLookup(bits);
    }
    bool empty() const { return symbolCount_ == 0 && singleSymbol_ < 0; }

private:
    Match slowLookup(uint32_t bits) const;

    int maxLength_ = 0;
    int fastBits_ = 0;
    int singleSymbol_ = -1;
    int symbolCount_ = 0;
    BitOrder order_ = BitOrder::MostSignificantFirst;
    // Per length: the first code, and where its symbols start in sorted_.
    std::vector<uint32_t> firstCode_;
    std::vector<uint32_t> count_;
    std::vector<uint32_t> offset_;
    std::vector<uint16_t> sorted_;
    // Codes of at most fastBits_ bits, indexed by the next fastBits_ bits: symbol << 8 | length.
    std::vector<uint32_t> fast_;
};

// Reverses the lowest `count` bits of `value`.
uint32_t reverseBits(uint32_t value, int count);

} // namespace zel
