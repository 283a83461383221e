// The psychoacoustic model of the audio encoder: for one channel of one frame at 44.1 kHz, the
// signal-to-mask ratio of each of the 32 subbands, from the tonality and spreading of the
// spectrum's energy in critical-band partitions against the threshold in quiet.
#pragma once

#include <array>
#include <vector>

namespace zel::zavi {

class PsychoacousticModel
{
public:
    explicit PsychoacousticModel(int layer);

    // `samples`: the frame's analysis input of the channel (layer I: 448, layer II: 1152
    // samples); channel 0 is asked before channel 1.
    std::array<double, 32> signalToMask(const double* samples, int channel);

private:
    std::array<double, 32> pass(const double* samples, int channel);

    int layer_;
    int keep_; // samples kept from the last window
    int advance_;
    std::array<std::vector<double>, 2> saved_; // 1056 samples a channel
    std::vector<double> window_;
    std::vector<int> partition_;
    std::vector<int> lines_;
    std::vector<double> bark_;
    std::vector<double> norm_;
    std::vector<double> toneMasking_;
    std::vector<double> minimumSnr_;
    std::vector<std::vector<double>> spreading_;
    std::vector<double> quiet_;
    std::array<std::vector<double>, 2> lastThreshold_;
    // Magnitudes and phases of two earlier analyses, by channel and age.
    std::array<std::array<std::vector<double>, 2>, 2> magnitude_;
    std::array<std::array<std::vector<double>, 2>, 2> phase_;
    int newAge_ = 0;
    int oldAge_ = 1;
    int oldestAge_ = 0;
};

// In-place radix-2 FFT of 1024 points; energy and phase of each line, the floor rules applied.
void fftEnergyPhase(std::vector<double>& real, std::vector<double>& imaginary,
    std::vector<double>& energy, std::vector<double>& phase);

} // namespace zel::zavi
