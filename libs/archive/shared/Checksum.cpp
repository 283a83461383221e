/*
 * Computes CRC-32 and CRC-16 a byte at a time through 256-entry tables built at compile time; data
 * can come in pieces, each call taking the register that the last returned.
 */
#include "archive/shared/Checksum.h"

#include <array>

namespace zel::archive {

namespace {

// Entry n is n after eight bit steps; entry 0x80 reaches 1 after seven shifts, so it equals the
// polynomial.
template <class Word> constexpr std::array<Word, 256> reflectedTable(Word polynomial)
{
    std::array<Word, 256> table{};
    for (unsigned index = 0; index < 256; ++index) {
        Word value = Word(index);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? Word((value >> 1) ^ polynomial) : Word(value >> 1);
        table[index] = value;
    }
    return table;
}

constexpr auto crc32Table = reflectedTable<uint32_t>(0xEDB88320u);
constexpr auto crc16Table = reflectedTable<uint16_t>(0xA001u);

} // namespace

uint32_t updateCrc32(uint32_t crc, Bytes data)
{
    for (const std::byte byte : data)
        crc = crc32Table[(crc ^ std::to_integer<uint32_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint16_t updateCrc16(uint16_t crc, Bytes data)
{
    for (const std::byte byte : data)
        crc = uint16_t(crc16Table[(crc ^ std::to_integer<unsigned>(byte)) & 0xFF] ^ (crc >> 8));
    return crc;
}

} // namespace zel::archive
