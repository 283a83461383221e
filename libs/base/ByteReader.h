// ByteReader: reads numbers and runs of bytes from a span and cannot pass its end. A read that does
// not fit yields zero, consumes the rest and marks the reader as overrun, so a decoder can read a
// whole header and check once with ok().
#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <string_view>

namespace zel {

class ByteReader
{
public:
    explicit ByteReader(Bytes data)
        : data_(data)
    {
    }

    uint8_t u8();
    uint16_t u16le();
    uint16_t u16be();
    uint32_t u24le();
    uint32_t u24be();
    uint32_t u32le();
    uint32_t u32be();
    int16_t s16le() { return static_cast<int16_t>(u16le()); }
    int32_t s32le() { return static_cast<int32_t>(u32le()); }
    float f32le();

    // Takes the next `count` bytes; a short span (and overrun) when fewer remain.
    Bytes bytes(size_t count);
    // Reads a text of `count` bytes, cut at its first zero byte.
    std::string text(size_t count);
    // True and consumed when the next bytes equal `signature`; otherwise nothing is consumed.
    bool expect(std::string_view signature);
    bool peekEquals(std::string_view signature) const;

    void skip(size_t count);
    // Moves to an absolute offset; an offset past the end marks overrun.
    void seek(size_t offset);

    size_t position() const { return position_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return data_.size() - position_; }
    bool atEnd() const { return position_ >= data_.size(); }
    // False once any read ran past the end.
    bool ok() const { return !overrun_; }
    Bytes rest() const { return data_.subspan(position_); }
    Bytes data() const { return data_; }

private:
    bool take(size_t count);
    uint64_t littleEndian(int count);
    uint64_t bigEndian(int count);

    Bytes data_;
    size_t position_ = 0;
    bool overrun_ = false;
};

} // namespace zel
