// MpegAudioDecoder: MPEG audio layers I, II and III, at the rates of both standards and the lowest
// rates of layer III, free bit rates among them, into 16-bit PCM. Frames go in one at a time; each
// gives its samples, interleaved by output channel.
#pragma once

#include "audio/mpeg/Frame.h"
#include "audio/mpeg/Synthesis.h"

#include <array>
#include <memory>
#include <vector>

namespace zel::mpeg {

enum class ChannelChoice
{
    Both,
    Left,
    Right,
    Downmix
};

class LayerThreeDecoder;

class MpegAudioDecoder
{
public:
    MpegAudioDecoder(ChannelChoice choice, float scale = 32768.0f);
    ~MpegAudioDecoder();

    // Output channels for a stream whose frames have at most `channels` channels.
    int outputChannels(int channels) const;
    // Fixes the output channels of the stream; a single-channel frame of a stream with two
    // outputs gives its channel to both.
    void setOutputChannels(int outputs) { outputs_ = outputs; }

    // Appends the frame's samples to `pcm`; a frame that cannot be decoded (a wrong checksum, or
    // main data from before the stream's start) adds nothing.
    void decode(const Frame& frame, std::vector<int16_t>& pcm);

    // Hands over subband values: [channel][slot][subband], `slots` time slots of them.
    void synthesize(
        const float (*values)[36][32], int channels, int slots, std::vector<int16_t>& pcm);

private:
    void decodeLayerOne(const Frame& frame, std::vector<int16_t>& pcm);
    void decodeLayerTwo(const Frame& frame, std::vector<int16_t>& pcm);

    ChannelChoice choice_;
    int outputs_ = 0; // 0: as each frame has them
    std::array<SynthesisFilter, 2> filters_;
    std::unique_ptr<LayerThreeDecoder> layerThree_;
    float subbands_[2][36][32] = {};
};

} // namespace zel::mpeg
