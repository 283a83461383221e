// The rate control of the video encoder: a bit budget per picture from the complexity of the
// last picture of each type, a virtual buffer per type, and the quantiser modulated by each
// macroblock's spatial activity; and the vbv_delay of each picture header.
#pragma once

#include "video/zavi/VideoInternal.h"

#include <cstdint>
#include <vector>

namespace zel::zavi {

class RateControl
{
public:
    RateControl(double bitRate, double framesPerSecond, int macroblocks, int vbvBufferSize);

    void startGop(int pPictures, int bPictures);
    void startPicture(PictureType type, const YuvPicture& source, int64_t bitCount);
    int firstQuantiser();
    int macroblockQuantiser(int index, int64_t bitCount);
    void endPicture(int64_t bitCount);
    // The vbv_delay of the picture header about to be written.
    int vbvDelay(PictureType type, int64_t bitCount);

    double reaction() const { return r_; }
    double complexity(PictureType type) const;
    double fullness(PictureType type) const;

private:
    double bitRate_;
    double framesPerSecond_;
    int macroblocks_;
    int vbvBufferSize_;
    double r_;
    double xi_, xp_, xb_;
    double d0i_, d0p_, d0b_;
    double avgAct_ = 400.0;
    double remaining_ = 0; // R
    int np_ = 0;
    int nb_ = 0;
    double target_ = 0; // T
    double d_ = 0;
    int64_t start_ = 0; // S
    double quantiserSum_ = 0;
    double activitySum_ = 0;
    int previousQuantiser_ = 2;
    PictureType type_ = PictureType::I;
    std::vector<double> activity_;
    double decodingTime_ = 0;
    double nextAnchorDelay_ = 0;
};

} // namespace zel::zavi
