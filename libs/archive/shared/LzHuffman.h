// The LZ77 method with static Huffman coding that LHA's lh5 and ARJ's methods 1 to 3 share, and
// ARJ's fast method 4. Both read their bits highest first from the packed bytes of one entry.
#pragma once

#include "archive/shared/ArchiveInput.h"
#include "base/Bytes.h"
#include "base/Huffman.h"
#include "base/Result.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zel::archive {

// The bit stream of an entry's packed bytes, first bit the highest of each byte.
class PackedBits
{
public:
    explicit PackedBits(PackedInput& input)
        : input_(input)
    {
    }
    // Up to 24 bits.
    uint32_t peek(int count)
    {
        fill(count);
        return uint32_t(buffer_ >> (available_ - count)) & ((1u << count) - 1);
    }
    void skip(int count)
    {
        fill(count);
        available_ -= count;
    }
    uint32_t bits(int count)
    {
        const uint32_t value = peek(count);
        available_ -= count;
        return value;
    }
    // True once a bit past the packed bytes was taken (looking ahead is free).
    bool overrun() const { return padding_ * 8 > available_; }

private:
    void fill(int count)
    {
        while (available_ < count) {
            buffer_ = (buffer_ << 8) | input_.byte();
            available_ += 8;
            if (input_.overrun())
                ++padding_;
        }
    }

    PackedInput& input_;
    uint64_t buffer_ = 0;
    int available_ = 0;
    int padding_ = 0;
};

struct LzHuffmanShape
{
    int positionCodes; // 14 for lh5, 17 for ARJ
    int positionCountBits; // 4 for lh5, 5 for ARJ
};

constexpr LzHuffmanShape lh5Shape{14, 4};
constexpr LzHuffmanShape arjShape{17, 5};

enum class LzMethod
{
    Huffman, // lh5, ARJ 1 to 3
    Fast // ARJ 4
};

// Decodes one entry, a block of output at a time. The window is larger than either format's
// reach, so every distance either can send is served.
class LzHuffmanDecoder
{
public:
    LzHuffmanDecoder(PackedInput& input, LzMethod method, LzHuffmanShape shape = lh5Shape);

    // Fills `output` whole (the caller asks only for bytes that the entry holds); fails on a
    // damaged block.
    Status decode(std::span<std::byte> output);

private:
    static constexpr uint32_t windowSize = 65536;

    Status readBlockHeader();
    Status readPreLengths(int count, int countBits, int special, std::array<uint8_t, 32>& lengths,
        HuffmanTable& table);
    Status readLiteralLengths();
    int decodeSymbol(const HuffmanTable& table);
    Status decodeHuffman(std::span<std::byte> output);
    Status decodeFast(std::span<std::byte> output);
    void put(std::byte* output, size_t& done, uint8_t value)
    {
        window_[position_] = value;
        position_ = (position_ + 1) & (windowSize - 1);
        output[done++] = std::byte(value);
    }
    void copyPending(std::span<std::byte> output, size_t& done);

    PackedBits bits_;
    LzMethod method_;
    LzHuffmanShape shape_;
    std::unique_ptr<uint8_t[]> window_;
    uint32_t position_ = 0;
    uint32_t copyLength_ = 0;
    uint32_t copyFrom_ = 0;
    uint32_t symbolsLeft_ = 0;
    HuffmanTable literals_;
    HuffmanTable positions_;
    HuffmanTable pre_;
    bool failed_ = false;
};

} // namespace zel::archive
