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

} // namespace zel
