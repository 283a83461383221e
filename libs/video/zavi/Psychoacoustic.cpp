/*
 * Turns windows of 1024 samples into 32 signal-to-mask ratios in decibels. The constructor builds
 * the tables that depend on frequency alone. An analysis then slides the channel's saved samples,
 * transforms them and measures how far each line strays from a prediction made out of the two
 * analyses before it. That unpredictability decides how strongly a partition masks, and the
 * thresholds are compared with the energy of each band. Samples and spectra carry over from call
 * to call, so an instance serves one stream whose frames arrive in order.
 */
#include "video/zavi/Psychoacoustic.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace zel::zavi {

namespace {

constexpr int fftSize = 1024;
constexpr int lineCount = 513;
// quietThreshold has the same rate written into it as 44.1, so the two change together.
constexpr double rate = 44100;
constexpr double initialThreshold = 60802371420160.0;
constexpr double noiseMaskingTone = 5.5;

constexpr std::array<double, 27> bandEdges{0, 100, 200, 300, 400, 510, 630, 770, 920, 1080, 1270,
    1480, 1720, 2000, 2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500, 25000,
    30000};

// The least signal-to-noise ratio by rounded critical-band rate.
constexpr std::array<double, 27> minimumSnrByBark{20, 20, 20, 20, 20, 17, 15, 10, 7, 4.4, 4.5, 4.5,
    4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 3.5, 3.5, 3.5};

double barkOf(int line)
{
    const double f = line * rate / fftSize;
    size_t edge = 1;
    while (edge < bandEdges.size() - 1 && bandEdges[edge] < f)
        ++edge;
    return double(edge - 1) + (f - bandEdges[edge - 1]) / (bandEdges[edge] - bandEdges[edge - 1]);
}

// The threshold in quiet of a line, as an energy in the scale of 16-bit samples.
double quietThreshold(int line)
{
    // In kilohertz; the added one keeps k above zero, where the power of -0.8 would be infinite.
    const double k = (line + 1) * 44.1 / 1024;
    const double t = 3.64 * std::pow(k, -0.8) - 6.5 * std::exp(-0.6 * (k - 3.3) * (k - 3.3))
        + 0.001 * std::pow(k, 4);
    return std::pow(10.0, (std::min(t, 96.0) + 41.837) / 10);
}

} // namespace

// Overwrites its inputs, whose common length must be a power of two: the samples are put in
// bit-reversed order, then butterflies of doubling length combine them.
void fftEnergyPhase(std::vector<double>& real, std::vector<double>& imaginary,
    std::vector<double>& energy, std::vector<double>& phase)
{
    const size_t n = real.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(real[i], real[j]);
            std::swap(imaginary[i], imaginary[j]);
        }
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::numbers::pi / double(length);
        for (size_t start = 0; start < n; start += length)
            for (size_t k = 0; k < length / 2; ++k) {
                const double c = std::cos(angle * double(k));
                const double s = std::sin(angle * double(k));
                const size_t a = start + k;
                const size_t b = a + length / 2;
                const double tr = real[b] * c - imaginary[b] * s;
                const double ti = real[b] * s + imaginary[b] * c;
                real[b] = real[a] - tr;
                imaginary[b] = imaginary[a] - ti;
                real[a] += tr;
                imaginary[a] += ti;
            }
    }
    energy.resize(n);
    phase.resize(n);
    for (size_t line = 0; line < n; ++line) {
        energy[line] = real[line] * real[line] + imaginary[line] * imaginary[line];
        // The floor is for even lines only. As a band sums 17 neighbouring lines, it also keeps
        // the band's energy above zero for the logarithm in pass.
        if (line % 2 == 0 && energy[line] <= 0.0005) {
            energy[line] = 0.0005;
            phase[line] = 0;
        } else if (energy[line] == 0) {
            phase[line] = 0;
        } else {
            phase[line] = std::atan2(imaginary[line], real[line]);
        }
    }
}

PsychoacousticModel::PsychoacousticModel(int layer)
    : layer_(layer)
    , keep_(layer == 1 ? 576 : 480)
    , advance_(layer == 1 ? 384 : 576)
{
    for (auto& samples : saved_)
        samples.assign(1056, 0.0);
    window_.resize(fftSize);
    for (int i = 0; i < fftSize; ++i)
        window_[size_t(i)] = 0.5 * (1 - std::cos(2 * std::numbers::pi * (i - 0.5) / fftSize));
    for (auto& threshold : lastThreshold_)
        threshold.assign(lineCount, initialThreshold);
    for (auto& ages : magnitude_)
        for (auto& values : ages)
            values.assign(lineCount, 0.0);
    phase_ = magnitude_;

    partition_.resize(lineCount);
    int firstLine = 0;
    std::vector<double> barkSum;
    for (int line = 0; line < lineCount; ++line) {
        const double bark = barkOf(line);
        // A partition ends once a line lies more than 0.33 Bark above its first line. The lowest
        // lines are 0.43 Bark apart and stand alone; higher up, many lines share one partition.
        if (line == 0 || bark - barkOf(firstLine) > 0.33) {
            firstLine = line;
            lines_.push_back(0);
            barkSum.push_back(0);
        }
        partition_[size_t(line)] = int(lines_.size()) - 1;
        ++lines_.back();
        barkSum.back() += bark;
    }
    const size_t partitions = lines_.size();
    for (size_t index = 0; index < partitions; ++index) {
        bark_.push_back(barkSum[index] / lines_[index]);
        toneMasking_.push_back(std::max(15.5 + bark_[index], 24.5));
        minimumSnr_.push_back(
            minimumSnrByBark[size_t(std::clamp(int(std::lround(bark_[index])), 0, 26))]);
    }
    spreading_.assign(partitions, std::vector<double>(partitions, 0.0));
    norm_.assign(partitions, 0.0);
    for (size_t i = 0; i < partitions; ++i)
        for (size_t j = 0; j < partitions; ++j) {
            // Row i weighs the energy of partition j as it masks partition i. At equal Bark t is
            // 0, y comes to about 0 dB and the weight to about 1; toward higher partitions it
            // falls more slowly than toward lower ones.
            const double t = (bark_[i] - bark_[j]) * 1.05;
            const double x = t >= 0.5 && t <= 2.5 ? 8 * ((t - 0.5) * (t - 0.5) - 2 * (t - 0.5)) : 0;
            const double shifted = t + 0.474;
            const double y = 15.811389 + 7.5 * shifted - 17.5 * std::sqrt(1 + shifted * shifted);
            spreading_[i][j] = y <= -100 ? 0 : std::pow(10.0, (x + y) / 10);
            norm_[i] += spreading_[i][j];
        }
    quiet_.resize(lineCount);
    for (int line = 0; line < lineCount; ++line)
        quiet_[size_t(line)] = quietThreshold(line);
}

// Layer II analyses the frame in two halves of 576 samples and keeps the larger ratio of each
// band, so the more demanding half decides.
std::array<double, 32> PsychoacousticModel::signalToMask(const double* samples, int channel)
{
    if (layer_ == 1)
        return pass(samples, channel);
    const auto first = pass(samples, channel);
    const auto second = pass(samples + 576, channel);
    std::array<double, 32> larger{};
    for (size_t band = 0; band < 32; ++band)
        larger[band] = std::max(first[band], second[band]);
    return larger;
}

std::array<double, 32> PsychoacousticModel::pass(const double* samples, int channel)
{
    std::vector<double>& saved = saved_[size_t(channel)];
    std::copy(saved.begin() + advance_, saved.begin() + advance_ + keep_, saved.begin());
    const int fresh = layer_ == 1 ? 448 : 576;
    std::copy(samples, samples + fresh, saved.begin() + keep_);

    std::vector<double> real(fftSize);
    std::vector<double> imaginary(fftSize, 0.0);
    for (int i = 0; i < fftSize; ++i)
        real[size_t(i)] = saved[size_t(i)] * window_[size_t(i)];
    std::vector<double> energy;
    std::vector<double> phase;
    fftEnergyPhase(real, imaginary, energy, phase);

    if (layer_ == 2 || channel == 0) {
        const int previousNew = newAge_;
        newAge_ = 1 - previousNew;
        oldestAge_ = 1 - previousNew;
        oldAge_ = 1 - oldAge_;
    }
    auto& magnitudes = magnitude_[size_t(channel)];
    auto& phases = phase_[size_t(channel)];
    std::vector<double> unpredictability(lineCount);
    for (size_t line = 0; line < size_t(lineCount); ++line) {
        const double r = std::sqrt(energy[line]);
        const double p = phase[line];
        // Extends the last two values in a straight line: magnitudes 3, then 5, predict 7. These
        // reads must precede the writes below, since the oldest and the new slot are the same.
        const double predicted
            = 2 * magnitudes[size_t(oldAge_)][line] - magnitudes[size_t(oldestAge_)][line];
        const double predictedPhase
            = 2 * phases[size_t(oldAge_)][line] - phases[size_t(oldestAge_)][line];
        const double sum = r + std::abs(predicted);
        if (sum != 0) {
            const double dx = r * std::cos(p) - predicted * std::cos(predictedPhase);
            const double dy = r * std::sin(p) - predicted * std::sin(predictedPhase);
            // The distance between the found and the predicted value over the sum of their
            // magnitudes: 0 where the prediction holds, at most 1.
            unpredictability[line] = std::sqrt(dx * dx + dy * dy) / sum;
        } else {
            unpredictability[line] = 0;
        }
        magnitudes[size_t(newAge_)][line] = r;
        phases[size_t(newAge_)][line] = p;
    }

    const size_t partitions = lines_.size();
    std::vector<double> grouped(partitions, 0.0);
    std::vector<double> groupedC(partitions, 0.0);
    for (size_t line = 0; line < size_t(lineCount); ++line) {
        grouped[size_t(partition_[line])] += energy[line];
        groupedC[size_t(partition_[line])] += energy[line] * unpredictability[line];
    }
    std::vector<double> noise(partitions, 0.0);
    for (size_t i = 0; i < partitions; ++i) {
        double ecb = 0;
        double ct = 0;
        for (size_t k = 0; k < partitions; ++k) {
            ecb += spreading_[i][k] * grouped[k];
            ct += spreading_[i][k] * groupedC[k];
        }
        // At the limits, 0.05 gives a tonality of 1 and 0.5 gives 0, so the ratio below moves
        // between the partition's tone value and the 5.5 dB of noise.
        const double cb = std::clamp(ecb != 0 ? ct / ecb : 0.0, 0.05, 0.5);
        const double tonality = -0.434294482 * std::log(cb) - 0.301029996;
        const double snr = std::max(
            toneMasking_[i] * tonality + noiseMaskingTone * (1 - tonality), minimumSnr_[i]);
        const double norm = norm_[i] * lines_[i];
        noise[i] = norm != 0 ? ecb * std::pow(10.0, -snr / 10) / norm : 0;
    }

    std::vector<double> threshold(lineCount);
    std::vector<double>& last = lastThreshold_[size_t(channel)];
    for (size_t line = 0; line < size_t(lineCount); ++line) {
        const double thr = std::max(noise[size_t(partition_[line])], quiet_[line]);
        threshold[line] = layer_ == 1 ? std::max(std::min(thr, last[line]), 0.00316 * thr) : thr;
        last[line] = 32 * thr;
    }

    std::array<double, 32> smr{};
    for (size_t band = 0; band < 32; ++band) {
        double sum = 0;
        double smallest = initialThreshold;
        double thresholds = 0;
        for (size_t line = 16 * band; line <= 16 * band + 16; ++line) {
            sum += energy[line];
            smallest = std::min(smallest, threshold[line]);
            thresholds += threshold[line];
        }
        // Up to band 12 the strictest line stands for all 17; above it each line's own threshold
        // counts.
        smr[band] = band <= 12 ? 10 * std::log10(sum / (17 * smallest))
                               : 10 * std::log10(sum / thresholds);
    }
    return smr;
}

} // namespace zel::zavi
