// ACE's LZ77 method: blocks of Huffman-coded literals and matches over a window that a solid
// archive keeps from one entry to the next.
#pragma once

#include "archive/shared/ArchiveInput.h"
#include "base/Huffman.h"
#include "base/Result.h"

#include <array>
#include <vector>

namespace zel::archive::ace {

class Lz77Decoder
{
public:
    static constexpr int largestDictionaryBits = 22;

    Lz77Decoder();

    // Starts an entry: its packed bytes come from `input`; `keepWindow` for the later entries of
    // a solid archive.
    void start(PackedInput& input, bool keepWindow);
    // Fills `output` whole.
    Status decode(std::span<std::byte> output);

private:
    struct Code
    {
        HuffmanTable table;
        int only = -1; // a code of one symbol, which takes one bit
    };

    uint32_t peek(int count);
    void skip(int count);
    uint32_t bits(int count);
    // True once a bit past the packed bytes was taken (looking ahead is free).
    bool overrun() const { return padding_ * 8 > available_; }
    Result<Code> readCode(int largestSymbols);
    Result<Code> makeCode(std::span<const uint8_t> widths);
    int symbol(const Code& code);
    Status readBlock();

    PackedInput* input_ = nullptr;
    uint64_t buffer_ = 0;
    int available_ = 0;
    int padding_ = 0;
    std::vector<uint8_t> window_;
    uint32_t position_ = 0;
    std::array<uint32_t, 4> recent_{};
    uint32_t copyLength_ = 0;
    uint32_t copyDistance_ = 0;
    uint32_t symbolsLeft_ = 0;
    Code main_;
    Code lengths_;
};

} // namespace zel::archive::ace
