// The rate control of the video encoder: a bit budget per picture from the complexity of the
// last picture of each type, a virtual buffer per type that sets each macroblock's quantiser;
// and the vbv_delay of each picture header.
#pragma once

#include "video/zavi/VideoInternal.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zel::zavi {

class RateControl
{
public:
    RateControl(double bitRate, double framesPerSecond, int macroblocks, int vbvBufferSize);

    void startGop(int pPictures, int bPictures);
    void startPicture(PictureType type, int64_t bitCount);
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
    double remaining_ = 0; // R
    int np_ = 0;
    int nb_ = 0;
    double target_ = 0; // T
    double d_ = 0;
    int64_t start_ = 0; // S
    double quantiserSum_ = 0;
    int previousQuantiser_ = 2;
    PictureType type_ = PictureType::I;
    double decodingTime_ = 0;
    double nextAnchorDelay_ = 0;
    // How the last picture of each type spent its bits: the complexity (bits x quantiser) of
    // each macroblock; and the current picture's plan, the bits due before each macroblock.
    std::array<std::vector<double>, 3> spread_;
    std::vector<double> plan_;
    std::vector<double> spent_;
    std::vector<int> quantisers_;
    int lastIndex_ = -1;
    int64_t lastBitCount_ = 0;
    void planMacroblocks();
    void chargeLastMacroblock(int64_t bitCount);
};

} // namespace zel::zavi
