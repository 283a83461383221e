// What the parts of the video encoder share: the per-macroblock decisions, the picture kinds and
// the motion search and prediction.
#pragma once

#include "video/zavi/VideoEncoder.h"

#include <vector>

namespace zel::zavi {

enum class PictureType
{
    I = 1,
    P = 2,
    B = 3
};

struct MacroblockInfo
{
    int mbType = 0; // MacroblockFlags
    int forward[2] = {0, 0}; // half pels, relative to the macroblock
    int backward[2] = {0, 0};
    int variance = 0;
    double activity = 0;
    int quantiser = 2;
    int codedBlockPattern = 0;
    bool skipped = false;
};

struct SearchRange
{
    int fCode = 1;
    int range = 0; // pixels, the same both ways
};

// The search ranges of one picture: forward, and backward for B pictures.
struct PictureSearch
{
    SearchRange forward;
    SearchRange backward;
};

// The presets' ranges: P pictures, then the first and the second B picture after an anchor.
PictureSearch searchFor(int preset, PictureType type, int bPosition);

// The sums of the 16 x 16 luma blocks at every whole-pel position of an anchor. The sum of
// absolute differences of two blocks is never less than the difference of their sums, so a
// candidate whose sum is too far from the macroblock's cannot be the best and is not compared.
class BlockSums
{
public:
    void compute(const YuvPicture& picture);
    int at(int x, int y) const { return sums_[size_t(y) * size_t(across_) + size_t(x)]; }
    const uint16_t* row(int y) const { return sums_.data() + size_t(y) * size_t(across_); }

private:
    int across_ = 0; // positions in a row
    std::vector<uint16_t> sums_; // at most 256 x 255
    std::vector<uint16_t> rows_; // the sums of 16 samples of each row
};

// The source anchors with their block sums.
struct AnchorSource
{
    const YuvPicture& picture;
    const BlockSums& sums;
};

// Chooses intra, forward, backward, interpolated or no-motion prediction for each macroblock.
void estimateMotion(const AnchorSource& oldSource, const AnchorSource& newSource,
    const YuvPicture& oldReconstructed, const YuvPicture& newReconstructed,
    const YuvPicture& current, PictureType type, const PictureSearch& search,
    std::vector<MacroblockInfo>& macroblocks);

// Writes the prediction of every macroblock: 128 for intra, else the motion-compensated anchors.
void buildPrediction(const YuvPicture& oldReconstructed, const YuvPicture& newReconstructed,
    PictureType type, const std::vector<MacroblockInfo>& macroblocks, YuvPicture& prediction);

// The sum of the 256 luma samples of a macroblock and the sum of their squares.
struct BlockMoments
{
    int sum = 0;
    int squares = 0;
};
BlockMoments momentsOf(const uint8_t* block, int stride);

} // namespace zel::zavi

namespace zel::zavi {

// Frames a second of a frame_rate_code (1 to 8).
double framesPerSecondOf(int frameRateCode);

} // namespace zel::zavi
