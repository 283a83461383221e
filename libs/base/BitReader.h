// BitReader: reads bit fields from a span, first bit either the most significant of each byte
// (MPEG, JPEG, fax, LHA) or the least significant (deflate-like streams). Past the end it yields
// zero bits and marks overrun, so no decoder can read outside its input.
#pragma once

#include "base/Bytes.h"

#include <cstdint>

namespace zel {

enum class BitOrder
{
    MostSignificantFirst,
    LeastSignificantFirst
};

class BitReader
{
public:
    explicit BitReader(Bytes data, BitOrder order = BitOrder::MostSignificantFirst)
        : data_(data)
        , order_(order)
    {
    }

    // Up to 32 bits; in MSB order the first bit read is the highest of the result, in LSB order
    // the lowest.
    uint32_t bits(int count)
    {
        const uint32_t value = peek(count);
        skip(size_t(count));
        return value;
    }
    uint32_t peek(int count) const
    {
        // Entropy decoders peek at every code: away from the end, eight whole bytes hold it.
        const size_t firstByte = bitPosition_ / 8;
        if (order_ != BitOrder::MostSignificantFirst || count == 0 || firstByte + 8 > data_.size())
            return peekAnywhere(count);
        const auto* at = reinterpret_cast<const unsigned char*>(data_.data()) + firstByte;
        const uint64_t window = uint64_t(at[0]) << 56 | uint64_t(at[1]) << 48
            | uint64_t(at[2]) << 40 | uint64_t(at[3]) << 32 | uint64_t(at[4]) << 24
            | uint64_t(at[5]) << 16 | uint64_t(at[6]) << 8 | uint64_t(at[7]);
        return uint32_t((window << (bitPosition_ % 8)) >> (64 - count));
    }
    bool bit() { return bits(1) != 0; }
    void skip(size_t count)
    {
        if (count > bitsLeft()) {
            markOverrun();
            return;
        }
        bitPosition_ += count;
    }
    void alignToByte();

    size_t bitPosition() const { return bitPosition_; }
    size_t bitsLeft() const
    {
        const size_t total = data_.size() * 8;
        return bitPosition_ < total ? total - bitPosition_ : 0;
    }
    bool atEnd() const { return bitsLeft() == 0; }
    bool ok() const { return !overrun_; }
    void seekBit(size_t position);

private:
    uint32_t peekAnywhere(int count) const;
    void markOverrun();

    Bytes data_;
    BitOrder order_;
    size_t bitPosition_ = 0;
    bool overrun_ = false;
};

// BitWriter: the mirror of BitReader, appending to a growing buffer.
class BitWriter
{
public:
    explicit BitWriter(BitOrder order = BitOrder::MostSignificantFirst)
        : order_(order)
    {
    }

    void bits(uint32_t value, int count);
    void bit(bool value) { bits(value ? 1 : 0, 1); }
    // Pads the last byte with `fill` bits.
    void alignToByte(bool fill = false);
    void bytes(Bytes data);

    size_t bitCount() const { return buffer_.size() * 8 - (pending_ ? 8 - pending_ : 0); }
    bool aligned() const { return pending_ == 0; }
    // The bytes written so far; a partial last byte is included, its free bits zero.
    const ByteBuffer& buffer() const { return buffer_; }
    ByteBuffer take();

private:
    ByteBuffer buffer_;
    BitOrder order_;
    int pending_ = 0; // bits used in the last byte
};

} // namespace zel
