// WavWriter: 16-bit PCM written to a WAV file as it comes, in constant memory. The header is the
// 46-byte form (an 18-byte format chunk); its sizes are filled in by finish(), which also puts the
// file in place. Without finish() no file is left.
#pragma once

#include "base/Result.h"
#include "base/SafeFile.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace zel::audio {

class WavWriter
{
public:
    static Result<WavWriter> create(
        const std::filesystem::path& target, int channels, int samplingRate);

    // Interleaved samples, channels() of them a frame.
    Status write(std::span<const int16_t> samples);
    Status finish();

    int channels() const { return channels_; }
    uint64_t dataBytes() const { return dataBytes_; }

    static constexpr int headerBytes = 46;

private:
    WavWriter(AtomicFile file, int channels, int samplingRate);
    Status flush();

    AtomicFile file_;
    int channels_;
    int samplingRate_;
    uint64_t dataBytes_ = 0;
    ByteBuffer pending_;
};

// The 46-byte header of a PCM WAV file holding `dataBytes` bytes of samples.
ByteBuffer wavHeader(int channels, int samplingRate, int bitsPerSample, uint64_t dataBytes);

} // namespace zel::audio
