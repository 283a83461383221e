// The fixed tables of MPEG audio: bit allocation and quantisation of layer II, scale-factor bands,
// Huffman codes and partitions of layer III, and the synthesis window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zel::mpeg {

struct AllocationRow
{
    int bits = 0; // width of the allocation field; 0: none is sent
    std::array<int, 16> levels{}; // quantisation levels by allocation index
};

struct AllocationTable
{
    int subbands = 0; // subbands that carry an allocation
    std::array<AllocationRow, 32> rows{};
};

// Tables 3-B.2a, b, c, d of the first standard, and the one table of the low sampling rates.
enum AllocationTableIndex
{
    AllocationA,
    AllocationB,
    AllocationC,
    AllocationD,
    AllocationLowRate
};
extern const std::array<AllocationTable, 5> layerTwoAllocation;

struct QuantisationClass
{
    int levels;
    float c;
    float d;
    bool grouped;
    int bits; // bits of one codeword
    double snr; // signal-to-noise ratio of the class in dB, which encoders allocate by
};
extern const std::array<QuantisationClass, 17> quantisationClasses;

// First frequency line of each band, then the end: long blocks 22 bands, short blocks 13.
struct ScaleFactorBands
{
    std::array<int, 23> longStarts;
    std::array<int, 14> shortStarts;
};
// Indexed by sampling-rate index, plus 3 for the first standard's rates; 6 is 8000 Hz (11025 and
// 12000 Hz share the bands of 16000 Hz).
extern const std::array<ScaleFactorBands, 7> scaleFactorBands;

extern const std::array<std::array<uint8_t, 2>, 16> scaleFactorLengths;
extern const std::array<uint8_t, 22> preEmphasis;
extern const std::array<float, 8> aliasCs;
extern const std::array<float, 8> aliasCa;

struct PartitionRow
{
    bool intensity; // the right channel with intensity stereo on
    int lowest; // the range of scalefac_compress (halved for intensity)
    int highest;
    int block; // 0 long, 1 short, 2 mixed
    std::array<int, 4> counts;
};
extern const std::array<PartitionRow, 18> scaleFactorPartitions;

extern const std::array<float, 512> synthesisWindow;

struct HuffmanCode
{
    int x; // for quadruple tables: v<<3 | w<<2 | x<<1 | y
    int y;
    int length;
    uint32_t code;
};

struct HuffmanTable
{
    int linbits;
    int size; // values of x and y run from 0 to size - 1 (pair tables)
    std::vector<HuffmanCode> codes;
};
// Tables 0 to 31 of pairs, then 32 (A) and 33 (B) of quadruples.
extern const std::array<HuffmanTable, 34> huffmanTables;

} // namespace zel::mpeg
