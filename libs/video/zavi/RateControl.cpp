/*
 * Steers the quantiser so that the coded pictures meet the bit rate. A group of pictures adds its
 * bits to the budget, a picture gets a share of what is left, and each macroblock's quantiser
 * follows from how far the bits written run ahead of that share. The end of a picture feeds its
 * real size and mean quantiser into the next picture of its type. The calls must come in that
 * order, with each macroblock asked once; quantisers are twice the quantiser_scale, even numbers
 * from 2 to 62.
 */
#include "video/zavi/RateControl.h"

#include <algorithm>
#include <cmath>

namespace zel::zavi {

namespace {

constexpr double kp = 1.0;
constexpr double kb = 1.4;

double rounded(double value)
{
    return std::floor(value + 0.5);
}

// 1 + the smallest variance of the four 8 x 8 luma blocks of a macroblock, in floating point. The
// sums are whole numbers well within a double's precision, so adding them as integers gives the
// same values.
double activityOf(const YuvPicture& picture, int x, int y)
{
    double smallest = 0;
    for (int block = 0; block < 4; ++block) {
        const uint8_t* at
            = picture.y.data() + (y + (block / 2) * 8) * picture.width + x + (block % 2) * 8;
        int sum = 0;
        int squares = 0;
        for (int row = 0; row < 8; ++row, at += picture.width)
            for (int column = 0; column < 8; ++column) {
                sum += at[column];
                squares += at[column] * at[column];
            }
        const double mean = double(sum) / 64;
        const double variance = double(squares) / 64 - mean * mean;
        smallest = block == 0 ? variance : std::min(smallest, variance);
    }
    // The added one keeps the activity above zero even for a flat block.
    return 1 + smallest;
}

} // namespace

// The buffers' start values need r_, which is declared and so initialised before them. A start of
// 10 * r_ / 31 makes the first quantiser 2 * 10 = 20.
RateControl::RateControl(double bitRate, double framesPerSecond, int macroblocks, int vbvBufferSize)
    : bitRate_(bitRate)
    , framesPerSecond_(framesPerSecond)
    , macroblocks_(macroblocks)
    , vbvBufferSize_(vbvBufferSize)
    , r_(rounded(2 * bitRate / framesPerSecond))
    , xi_(rounded(160 * bitRate / 115))
    , xp_(rounded(60 * bitRate / 115))
    , xb_(rounded(42 * bitRate / 115))
    , d0i_(rounded(10 * r_ / 31))
    , d0p_(rounded(10 * r_ / 31))
    , d0b_(rounded(14 * r_ / 31))
{
}

double RateControl::complexity(PictureType type) const
{
    return type == PictureType::I ? xi_ : type == PictureType::P ? xp_ : xb_;
}

double RateControl::fullness(PictureType type) const
{
    return type == PictureType::I ? d0i_ : type == PictureType::P ? d0p_ : d0b_;
}

// Adds to what the last group left over or overspent. Fifteen pictures at 1150000 bit/s and 25 a
// second add 690000 bits.
void RateControl::startGop(int pPictures, int bPictures)
{
    remaining_ += rounded((1 + pPictures + bPictures) * bitRate_ / framesPerSecond_);
    np_ = pPictures;
    nb_ = bPictures;
}

void RateControl::startPicture(PictureType type, const YuvPicture& source, int64_t bitCount)
{
    type_ = type;
    switch (type) {
    case PictureType::I:
        // With 690000 bits, 4 P and 10 B pictures and the start complexities, the divisor is 1 +
        // 1.5 + 1.875 = 4.375 and the target 157714 bits.
        target_ = rounded(remaining_ / (1 + np_ * xp_ / (xi_ * kp) + nb_ * xb_ / (xi_ * kb)));
        d_ = d0i_;
        break;
    case PictureType::P:
        target_ = rounded(remaining_ / (np_ + nb_ * kp * xb_ / (kb * xp_)));
        d_ = d0p_;
        break;
    case PictureType::B:
        target_ = rounded(remaining_ / (nb_ + np_ * kb * xp_ / (kp * xb_)));
        d_ = d0b_;
        break;
    }
    // At least an eighth of an average picture, even when the budget is spent.
    target_ = std::max(target_, rounded(bitRate_ / (8 * framesPerSecond_)));
    start_ = bitCount;
    quantiserSum_ = 0;
    activitySum_ = 0;
    const int columns = source.width / 16;
    activity_.resize(size_t(macroblocks_));
    for (int index = 0; index < macroblocks_; ++index)
        activity_[size_t(index)] = activityOf(source, index % columns * 16, index / columns * 16);
}

int RateControl::firstQuantiser()
{
    const int q = int(2 * rounded(d_ * 31 / r_));
    previousQuantiser_ = std::clamp(q, 2, 62);
    return previousQuantiser_;
}

int RateControl::macroblockQuantiser(int index, int64_t bitCount)
{
    const double perMacroblock = std::floor(target_ / macroblocks_);
    const double dj = d_ + double(bitCount - start_) - index * perMacroblock;
    const double qj = dj * 31 / r_;
    const double activity = activity_[size_t(index)];
    activitySum_ += activity;
    // From about 0.5 in flat macroblocks to 2 in busy ones, and 1 at the last picture's average.
    const double normal = (2 * activity + avgAct_) / (activity + 2 * avgAct_);
    int q = int(std::clamp(2 * rounded(qj * normal), 2.0, 62.0));
    // A small change is not worth the bits of a new quantiser: after 20, a 24 stays 20 and a 26 is
    // taken.
    if (q >= 8 && std::abs(q - previousQuantiser_) <= 4)
        q = previousQuantiser_;
    previousQuantiser_ = q;
    quantiserSum_ += q;
    return q;
}

void RateControl::endPicture(int64_t bitCount)
{
    const double size = double(bitCount - start_);
    remaining_ -= size;
    // quantiserSum_ adds up doubled quantisers, so half of it gives the bits times the mean
    // quantiser_scale.
    const double x = rounded(size * (0.5 * quantiserSum_) / macroblocks_);
    d_ += size - target_;
    avgAct_ = activitySum_ / macroblocks_;
    switch (type_) {
    case PictureType::I:
        xi_ = x;
        d0i_ = d_;
        break;
    case PictureType::P:
        xp_ = x;
        d0p_ = d_;
        --np_;
        break;
    case PictureType::B:
        xb_ = x;
        d0b_ = d_;
        --nb_;
        break;
    }
}

// To be called once a picture, as it advances the decoding time. The first picture starts from a
// buffer seven eighths full; each later one adds a picture period.
int RateControl::vbvDelay(PictureType type, int64_t bitCount)
{
    double delay = 0;
    if (type == PictureType::B) {
        delay = 90000 / framesPerSecond_;
    } else {
        delay = nextAnchorDelay_;
        nextAnchorDelay_ = 90000 / framesPerSecond_;
    }
    if (decodingTime_ == 0)
        delay = double(int64_t(vbvBufferSize_) * 16384 * 7 / 8) * 90000 / bitRate_;
    decodingTime_ += delay;
    const double value = std::trunc(decodingTime_ - double(bitCount) * 90000 / bitRate_);
    return int(std::clamp(value, 0.0, 65535.0));
}

} // namespace zel::zavi
