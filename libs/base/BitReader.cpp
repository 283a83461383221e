/*
 * Reads and writes fields of up to 32 bits in either bit order. The reader keeps one bit position
 * over its data, and running past the end sets overrun_, parks the position at the end and tells
 * DecodeScope. The writer appends to buffer_, where pending_ is the number of bits used in the
 * last byte, 0 when that byte is full.
 */
#include "base/BitReader.h"

#include "base/DecodeScope.h"

#include <algorithm>
#include <cassert>

namespace zel {

uint32_t BitReader::peekAnywhere(int count) const
{
    assert(count >= 0 && count <= 32);
    if (count == 0)
        return 0;
    // Gather the five bytes that can hold `count` bits from the current position.
    const size_t firstByte = bitPosition_ / 8;
    // At most 7 bits are skipped, and 7 + 32 = 39 still fit the 40-bit window.
    const int offset = int(bitPosition_ % 8);
    uint64_t window = 0;
    for (int index = 0; index < 5; ++index) {
        const size_t at = firstByte + size_t(index);
        // Bytes behind the end read as zero, so peeking there is allowed and does not set the
        // overrun.
        const uint64_t byte = at < data_.size() ? std::to_integer<uint64_t>(data_[at]) : 0;
        if (order_ == BitOrder::MostSignificantFirst)
            window |= byte << (32 - 8 * index);
        else
            window |= byte << (8 * index);
    }
    const uint64_t mask = (uint64_t{1} << count) - 1;
    // The first byte sits in bits 32 to 39: offset 3 and count 5 shift by 32 and leave its low
    // five bits.
    if (order_ == BitOrder::MostSignificantFirst)
        return uint32_t((window >> (40 - offset - count)) & mask);
    return uint32_t((window >> offset) & mask);
}

void BitReader::markOverrun()
{
    overrun_ = true;
    bitPosition_ = data_.size() * 8;
    DecodeScope::noteOverrun();
}

void BitReader::alignToByte()
{
    bitPosition_ = (bitPosition_ + 7) / 8 * 8;
    if (bitPosition_ > data_.size() * 8)
        bitPosition_ = data_.size() * 8;
}

void BitReader::seekBit(size_t position)
{
    // Seeking exactly to the end is no overrun.
    if (position > data_.size() * 8) {
        overrun_ = true;
        DecodeScope::noteOverrun();
        position = data_.size() * 8;
    }
    bitPosition_ = position;
}

void BitWriter::bits(uint32_t value, int count)
{
    assert(count >= 0 && count <= 32);
    if (order_ == BitOrder::MostSignificantFirst) {
        // As many bits at a time as the last byte has room for.
        while (count > 0) {
            if (pending_ == 0)
                buffer_.push_back(std::byte{0});
            const int room = 8 - pending_;
            const int taken = std::min(room, count);
            // With 6 bits used and 5 to write, the top 2 fill the byte and the other 3 start the
            // next one, shifted up by 5. Bits of value above count are masked off.
            const uint32_t chunk = (value >> (count - taken)) & ((1u << taken) - 1);
            buffer_.back() |= std::byte(chunk << (room - taken));
            pending_ = (pending_ + taken) % 8;
            count -= taken;
        }
        return;
    }
    // Least significant first: the value's lowest bit goes to the lowest free bit of the byte.
    for (int index = 0; index < count; ++index) {
        const uint32_t bitValue = order_ == BitOrder::MostSignificantFirst
            ? (value >> (count - 1 - index)) & 1u
            : (value >> index) & 1u;
        if (pending_ == 0)
            buffer_.push_back(std::byte{0});
        const int shift = order_ == BitOrder::MostSignificantFirst ? 7 - pending_ : pending_;
        buffer_.back() |= std::byte(bitValue << shift);
        pending_ = (pending_ + 1) % 8;
    }
}

void BitWriter::alignToByte(bool fill)
{
    while (pending_ != 0)
        bit(fill);
}

void BitWriter::bytes(Bytes data)
{
    // On a byte boundary the data is appended whole; otherwise each byte is split over two.
    if (aligned()) {
        append(buffer_, data);
        return;
    }
    for (const std::byte byte : data)
        bits(std::to_integer<uint32_t>(byte), 8);
}

ByteBuffer BitWriter::take()
{
    // Without this, the next bits() could write into the last byte of a buffer that has been moved
    // away.
    pending_ = 0;
    return std::move(buffer_);
}

} // namespace zel
