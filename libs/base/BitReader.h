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
    uint32_t bits(int count);
    uint32_t peek(int count) const;
    bool bit() { return bits(1) != 0; }
    void skip(size_t count);
    void alignToByte();

    size_t bitPosition() const { return bitPosition_; }
    size_t bytePosition() const { return (bitPosition_ + 7) / 8; }
    size_t bitsLeft() const
    {
        const size_t total = data_.size() * 8;
        return bitPosition_ < total ? total - bitPosition_ : 0;
    }
    bool atEnd() const { return bitsLeft() == 0; }
    bool ok() const { return !overrun_; }
    void seekBit(size_t position);

private:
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
