// The layer I and II audio encoder: 16-bit PCM at 11025, 22050 or 44100 Hz, one or two channels,
// coded into an MPEG-1 audio elementary stream at 44.1 kHz with bits allocated by the
// psychoacoustic model.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace zel::zavi {

// The sound of a film as the encoder reads it.
class PcmSource
{
public:
    virtual ~PcmSource() = default;
    virtual int channels() const = 0;
    virtual int samplingRate() const = 0;
    virtual int bitsPerSample() const = 0; // as stored
    virtual bool isPcm() const = 0;
    // Sample frames that the film states; the sound is coded over the frames it has, and one
    // that ends well before this length is cut off.
    virtual int64_t frames() const = 0;
    // False when the stated length turned out not to bind once the sound was read to its end
    // (an AVI whose header counts the film's length, while its index shows the sound whole).
    virtual bool statesItsLength() const { return true; }
    // Up to `count` more sample frames, interleaved, widened to 16 bits; fewer at the end.
    virtual Result<std::vector<int16_t>> read(int count) = 0;
};

struct AudioRequest
{
    int layer = 2;
    int bitRate = 128; // kbit/s
    bool jointStereo = false;
    bool padShortReads = false;
};

// True when `kbps` is one of the layer's bit rates.
bool isAudioBitrateAllowed(int layer, int kbps);

// Checks that the sound is one the encoder takes; the message says why not.
Status checkSound(const PcmSource& source);

struct AudioOutcome
{
    int frames = 0;
};

// Writes the whole stream to `target` (put in place only when whole); `stop` is polled between
// frames.
Result<AudioOutcome> encodeAudio(PcmSource& source, const AudioRequest& request,
    const std::filesystem::path& target, const std::function<bool()>& stop = {});

} // namespace zel::zavi
