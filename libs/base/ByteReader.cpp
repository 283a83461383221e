#include "base/ByteReader.h"

#include "base/DecodeScope.h"

#include <bit>
#include <cstring>

namespace zel {

bool ByteReader::take(size_t count)
{
    if (count > remaining()) {
        position_ = data_.size();
        overrun_ = true;
        DecodeScope::noteOverrun();
        return false;
    }
    return true;
}

uint8_t ByteReader::u8()
{
    if (!take(1))
        return 0;
    return std::to_integer<uint8_t>(data_[position_++]);
}

uint64_t ByteReader::littleEndian(int count)
{
    if (!take(size_t(count)))
        return 0;
    uint64_t value = 0;
    for (int index = 0; index < count; ++index)
        value |= std::to_integer<uint64_t>(data_[position_++]) << (8 * index);
    return value;
}

uint64_t ByteReader::bigEndian(int count)
{
    if (!take(size_t(count)))
        return 0;
    uint64_t value = 0;
    for (int index = 0; index < count; ++index)
        value = (value << 8) | std::to_integer<uint64_t>(data_[position_++]);
    return value;
}

uint16_t ByteReader::u16le()
{
    return uint16_t(littleEndian(2));
}

uint16_t ByteReader::u16be()
{
    return uint16_t(bigEndian(2));
}

uint32_t ByteReader::u24le()
{
    return uint32_t(littleEndian(3));
}

uint32_t ByteReader::u24be()
{
    return uint32_t(bigEndian(3));
}

uint32_t ByteReader::u32le()
{
    return uint32_t(littleEndian(4));
}

uint32_t ByteReader::u32be()
{
    return uint32_t(bigEndian(4));
}

float ByteReader::f32le()
{
    return std::bit_cast<float>(u32le());
}

Bytes ByteReader::bytes(size_t count)
{
    const size_t available = count < remaining() ? count : remaining();
    const Bytes result = data_.subspan(position_, available);
    if (take(count))
        position_ += count;
    return result;
}

std::string ByteReader::text(size_t count)
{
    const Bytes raw = bytes(count);
    std::string result(reinterpret_cast<const char*>(raw.data()), raw.size());
    if (const size_t zero = result.find('\0'); zero != std::string::npos)
        result.resize(zero);
    return result;
}

bool ByteReader::peekEquals(std::string_view signature) const
{
    if (signature.size() > remaining())
        return false;
    return std::memcmp(data_.data() + position_, signature.data(), signature.size()) == 0;
}

bool ByteReader::expect(std::string_view signature)
{
    if (!peekEquals(signature))
        return false;
    position_ += signature.size();
    return true;
}

void ByteReader::skip(size_t count)
{
    if (take(count))
        position_ += count;
}

void ByteReader::seek(size_t offset)
{
    if (offset > data_.size()) {
        position_ = data_.size();
        overrun_ = true;
        DecodeScope::noteOverrun();
        return;
    }
    position_ = offset;
}

} // namespace zel
