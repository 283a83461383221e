// Layer III: side information, the bit reservoir, scale factors, Huffman decoding, requantisation,
// stereo processing, reordering, alias reduction and the hybrid filter bank.
#pragma once

#include "audio/mpeg/Frame.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zel::mpeg {

class MpegAudioDecoder;

class LayerThreeDecoder
{
public:
    LayerThreeDecoder();
    void decode(const Frame& frame, MpegAudioDecoder& output, std::vector<int16_t>& pcm);

    struct Granule
    {
        int part23Length = 0;
        int bigValues = 0;
        int globalGain = 0;
        int scalefacCompress = 0;
        bool windowSwitching = false;
        int blockType = 0;
        bool mixed = false;
        std::array<int, 3> tableSelect{};
        std::array<int, 3> subblockGain{};
        int region0Count = 0;
        int region1Count = 0;
        bool preflag = false;
        bool scalefacScale = false;
        bool count1Table = false;
    };

private:
    struct SideInformation
    {
        int mainDataBegin = 0;
        std::array<std::array<bool, 4>, 2> scfsi{};
        std::array<std::array<Granule, 2>, 2> granules{}; // [granule][channel]
    };
    struct ScaleFactors
    {
        std::array<int, 22> longBands{};
        std::array<std::array<int, 3>, 13> shortBands{};
        // The widths they were read with, for the intensity positions of the low rates.
        std::array<int, 22> longWidths{};
        std::array<std::array<int, 3>, 13> shortWidths{};
    };

    bool readSideInformation(const Frame& frame, SideInformation& side) const;

    std::vector<uint8_t> reservoir_;
    std::array<ScaleFactors, 2> scaleFactors_{};
    std::array<std::array<std::array<float, 18>, 32>, 2> overlap_{};
};

} // namespace zel::mpeg
