// The checksums that archive formats store beside their entries.
#pragma once

#include "base/Bytes.h"

#include <cstdint>

namespace zel::archive {

// CRC-32 with the reflected polynomial 0xEDB88320, carried as the running register: start with
// 0xFFFFFFFF and complement at the end for the usual value.
uint32_t updateCrc32(uint32_t crc, Bytes data);
inline uint32_t crc32(Bytes data)
{
    return ~updateCrc32(0xFFFFFFFFu, data);
}

// CRC-16 with the reflected polynomial 0xA001, starting from 0.
uint16_t updateCrc16(uint16_t crc, Bytes data);

} // namespace zel::archive
