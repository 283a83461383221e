// The sample coder of JPEG-LS (ITU-T T.87): context modelling, prediction, limited-length Golomb
// codes, run mode and the bit stream in which a 0xFF byte is followed by a byte of seven bits.
// The reader and the writer drive it one line of one component at a time.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zel::imageconv::jpegls {

struct CodingParameters
{
    int maxval = 255;
    int near = 0;
    int t1 = 0; // 0: the default for maxval and near
    int t2 = 0;
    int t3 = 0;
    int reset = 64;
};

// The default thresholds of T.87 for a maximum value and a NEAR.
std::array<int, 3> defaultThresholds(int maxval, int near);

// Reads bits from one entropy-coded segment (up to the next marker). Past the end it yields zero
// bits and counts them, so that a damaged file is found without reading outside its bytes.
class BitInput
{
public:
    explicit BitInput(Bytes segment);
    uint32_t bits(int count);
    bool bit() { return bits(1) != 0; }
    int leadingZeros(); // counts and consumes the zeros before the next 1 (at most 57)
    // True while no more than a few bits past the segment's end were needed.
    bool ok() const { return paddingBits_ <= 64 && consumedPastEnd() <= 32; }

private:
    void refill();
    int64_t consumedPastEnd() const;

    Bytes data_;
    size_t position_ = 0;
    uint64_t register_ = 0; // valid bits at the top
    int valid_ = 0;
    bool afterFF_ = false;
    int64_t paddingBits_ = 0; // zero bits fed after the end
};

class BitOutput
{
public:
    void bits(uint32_t value, int count);
    void ones(int count);
    void flush();
    ByteBuffer& bytes() { return bytes_; }

private:
    void emit();
    ByteBuffer bytes_;
    uint64_t register_ = 0; // pending bits at the bottom
    int pending_ = 0;
    bool afterFF_ = false;
};

// The statistics and tables of one image, reset for every scan.
class Coder
{
public:
    static Result<Coder> create(const CodingParameters& parameters, int components);

    void startScan();

    // One line of one component. `previous` and `current` hold the line's samples at 1..width
    // and the margins of T.87 at 0 and width + 1, which the coder sets itself.
    bool decodeLine(BitInput& in, uint16_t* previous, uint16_t* current, int width, int component);
    void encodeLine(
        BitOutput& out, uint16_t* previous, uint16_t* current, int width, int component);
    // One line of a pixel-interleaved scan: `components` samples a pixel, pixel 0 and
    // width + 1 the margins.
    bool decodePixelLine(BitInput& in, uint16_t* previous, uint16_t* current, int width);

    int maxval() const { return maxval_; }

private:
    struct Context
    {
        int a = 0;
        int b = 0;
        int c = 0;
        int n = 1;
    };
    struct RunContext
    {
        int a = 0;
        int n = 1;
        int nn = 0;
    };

    Coder() = default;

    int quantise(int difference) const { return gradient_[size_t(difference + gradientOffset_)]; }
    int contextOf(int d1, int d2, int d3) const
    {
        return 81 * quantise(d1) + 9 * quantise(d2) + quantise(d3);
    }
    int predicted(int ra, int rb, int rc) const;
    int reconstructed(int prediction, int error) const;
    int reduced(int error) const; // quantised by NEAR and brought into the range
    void updateRegular(Context& context, int error);
    void updateRun(RunContext& context, int error, int mapped, int type);

    int decodeRegular(BitInput& in, int q, int ra, int rb, int rc);
    void encodeRegular(BitOutput& out, int q, int ra, int rb, int rc, int sample);
    int decodeInterruption(BitInput& in, int ra, int rb, int type, int runIndex);
    void encodeInterruption(BitOutput& out, int ra, int rb, int sample, int runIndex);
    int decodeMapped(BitInput& in, int k, int limit);
    void encodeMapped(BitOutput& out, int value, int k, int limit);
    int decodeRun(BitInput& in, int remaining, int& runIndex);

    int maxval_ = 255;
    int near_ = 0;
    int range_ = 256;
    int qbpp_ = 8;
    int limit_ = 32;
    int reset_ = 64;
    int gradientOffset_ = 0;
    int components_ = 1;
    std::vector<int8_t> gradient_;
    std::array<Context, 365> contexts_{};
    std::array<RunContext, 2> runContexts_{};
    std::vector<int> runIndex_;
};

} // namespace zel::imageconv::jpegls
