// The system-stream multiplexer: an MPEG-1 video elementary stream and an MPEG audio layer I or
// II stream joined into one MPEG-1 system stream, sector by sector, from a model of the
// decoder's buffers. VideoCD streams have sectors of 2324 bytes and the VideoCD mux rate.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zel::zavi {

// One access unit (a picture or an audio frame) of an elementary stream; times in 90 kHz ticks.
struct AccessUnit
{
    uint64_t length = 0;
    int type = 0; // picture_coding_type; 0 for audio
    int64_t dts = 0;
    int64_t pts = 0;
};

struct VideoStreamInfo
{
    int horizontalSize = 0;
    int verticalSize = 0;
    int pictureRate = 0;
    int bitRate = 0; // units of 400 bit/s, from the sequence header
    int computedBitRate = 0; // the same units, from the stream's length
    int vbvBufferSize = 0;
    int pictures = 0;
    uint64_t bytes = 0;
    std::vector<AccessUnit> units;
};

struct AudioStreamInfo
{
    int layer = 0;
    int bitRate = 0; // kbit/s
    int samplingRate = 0;
    uint64_t bytes = 0;
    std::vector<AccessUnit> units;
};

Result<VideoStreamInfo> scanVideoUnits(const std::filesystem::path& video);
// `firstPts` is the smallest presentation time of the video, which the audio starts at.
Result<AudioStreamInfo> scanAudioUnits(const std::filesystem::path& audio, int64_t firstPts);

// Writes the system stream to `target` (put in place only when whole).
Status multiplexMPEG(const std::filesystem::path& video, const std::filesystem::path& audio,
    const std::filesystem::path& target, bool videoCd);

} // namespace zel::zavi
