// The byte types that decoders read and encoders write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

using Bytes = std::span<const std::byte>;
using ByteBuffer = std::vector<std::byte>;

inline Bytes asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

inline Bytes asBytes(const ByteBuffer& buffer)
{
    return {buffer.data(), buffer.size()};
}

inline std::string_view asText(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline ByteBuffer toBuffer(std::string_view text)
{
    const Bytes bytes = asBytes(text);
    return {bytes.begin(), bytes.end()};
}

inline void append(ByteBuffer& buffer, Bytes bytes)
{
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

// Numbers written as the formats store them: the low byte first (le) or the high byte first (be).
inline void appendU16le(ByteBuffer& buffer, uint32_t value)
{
    buffer.push_back(std::byte(value & 0xFF));
    buffer.push_back(std::byte(value >> 8 & 0xFF));
}

inline void appendU32le(ByteBuffer& buffer, uint32_t value)
{
    appendU16le(buffer, value & 0xFFFF);
    appendU16le(buffer, value >> 16);
}

inline void appendU16be(ByteBuffer& buffer, uint32_t value)
{
    buffer.push_back(std::byte(value >> 8 & 0xFF));
    buffer.push_back(std::byte(value & 0xFF));
}

inline void appendU32be(ByteBuffer& buffer, uint32_t value)
{
    appendU16be(buffer, value >> 16);
    appendU16be(buffer, value & 0xFFFF);
}

} // namespace zel
