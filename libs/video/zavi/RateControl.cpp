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

} // namespace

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

void RateControl::startGop(int pPictures, int bPictures)
{
    remaining_ += rounded((1 + pPictures + bPictures) * bitRate_ / framesPerSecond_);
    np_ = pPictures;
    nb_ = bPictures;
}

void RateControl::startPicture(PictureType type, int64_t bitCount)
{
    type_ = type;
    switch (type) {
    case PictureType::I:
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
    target_ = std::max(target_, rounded(bitRate_ / (8 * framesPerSecond_)));
    start_ = bitCount;
    quantiserSum_ = 0;
    planMacroblocks();
}

// Half the bits are planned over the macroblocks as the last picture of the type spent them and
// half evenly, so that the virtual buffer, and with it the quantiser, stays level across a
// picture whose costly parts are where they were. The first picture of a type plans them evenly.
void RateControl::planMacroblocks()
{
    const std::vector<double>& spread = spread_[size_t(type_) - 1];
    double total = 0;
    for (const double each : spread)
        total += each;
    plan_.assign(size_t(macroblocks_) + 1, 0);
    if (total <= 0) {
        const double perMacroblock = std::floor(target_ / macroblocks_);
        for (int index = 0; index <= macroblocks_; ++index)
            plan_[size_t(index)] = index * perMacroblock;
    } else {
        const double even = total / macroblocks_;
        double due = 0;
        for (int index = 0; index < macroblocks_; ++index) {
            due += spread[size_t(index)] + even;
            plan_[size_t(index) + 1] = target_ * due / (2 * total);
        }
    }
    spent_.assign(size_t(macroblocks_), 0);
    quantisers_.assign(size_t(macroblocks_), 2);
    lastIndex_ = -1;
}

void RateControl::chargeLastMacroblock(int64_t bitCount)
{
    if (lastIndex_ >= 0)
        spent_[size_t(lastIndex_)] += double(bitCount - lastBitCount_);
    lastBitCount_ = bitCount;
}

int RateControl::firstQuantiser()
{
    const int q = int(2 * rounded(d_ * 31 / r_));
    previousQuantiser_ = std::clamp(q, 2, 62);
    return previousQuantiser_;
}

int RateControl::macroblockQuantiser(int index, int64_t bitCount)
{
    chargeLastMacroblock(bitCount);
    lastIndex_ = index;
    const double dj = d_ + double(bitCount - start_) - plan_[size_t(index)];
    // The quantiser follows the virtual buffer alone. Scaled by each macroblock's spatial
    // activity (coarser in busy areas, finer in flat ones) it would move bits from where the
    // error is to where the picture is already cheap and close, at a loss of a few dB.
    const double qj = dj * 31 / r_;
    int q = int(std::clamp(2 * rounded(qj), 2.0, 62.0));
    // A small change is not worth sending: within a sixth of the last quantiser it is held. A
    // fixed margin of two steps would hold a low quantiser until the buffer asks for twice as
    // much, and swing the quality across the picture.
    if (q >= 8 && std::abs(q - previousQuantiser_) <= previousQuantiser_ / 6)
        q = previousQuantiser_;
    previousQuantiser_ = q;
    quantiserSum_ += q;
    quantisers_[size_t(index)] = q;
    return q;
}

void RateControl::endPicture(int64_t bitCount)
{
    chargeLastMacroblock(bitCount);
    std::vector<double>& spread = spread_[size_t(type_) - 1];
    spread.resize(size_t(macroblocks_));
    for (int index = 0; index < macroblocks_; ++index)
        spread[size_t(index)] = spent_[size_t(index)] * quantisers_[size_t(index)];
    const double size = double(bitCount - start_);
    remaining_ -= size;
    const double x = rounded(size * (0.5 * quantiserSum_) / macroblocks_);
    d_ += size - target_;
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
