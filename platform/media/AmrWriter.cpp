/*
 * Writes 8000 Hz mono samples as an AMR narrowband file through the OpenCORE encoder. createAmr
 * opens the encoder and the file and writes the signature, write encodes whole frames of 160
 * samples and keeps the rest, and finish pads that rest and closes the file. Call finish once,
 * after the last write, because both need the open file.
 */
#include "media/ModuleParts.h"

extern "C" {
#include <opencore-amrnb/interf_enc.h>
}

#include <array>
#include <cstdio>
#include <vector>

namespace zel::media::module {

namespace {

constexpr int amrRate = 8000;
constexpr size_t samplesPerFrame = 160; // 20 ms

} // namespace

struct AmrFileWriter final : AmrWriter::State
{
    Status write(std::span<const int16_t> samples) override;
    Status finish() override;

    void* encoder = nullptr;
    std::FILE* file = nullptr;
    // Samples still short of a frame; after a successful write fewer than 160 remain.
    std::vector<int16_t> pending;

    ~AmrFileWriter() override
    {
        // Each handle is tested because createAmr may give up with only one of them open.
        if (encoder)
            Encoder_Interface_exit(encoder);
        if (file)
            std::fclose(file);
    }

    Status encode(const int16_t* samples)
    {
        std::array<unsigned char, 64> frame{};
        const int bytes = Encoder_Interface_Encode(encoder, MR122, samples, frame.data(), 0);
        if (bytes <= 0 || std::fwrite(frame.data(), 1, size_t(bytes), file) != size_t(bytes))
            return fail("the AMR file cannot be written");
        return {};
    }
};

Result<std::unique_ptr<AmrWriter::State>> createAmr(
    const std::filesystem::path& path, int rate, int channels)
{
    if (rate != amrRate || channels != 1)
        return fail("AMR holds 8000 Hz mono sound only");
    auto state = std::make_unique<AmrFileWriter>();
    state->encoder = Encoder_Interface_init(0);
    state->file = std::fopen(path.c_str(), "wb");
    if (!state->encoder || !state->file)
        return fail("the AMR file cannot be written");
    static constexpr char magic[] = "#!AMR\n";
    // The terminating null of the literal is left out, so six bytes are written.
    if (std::fwrite(magic, 1, sizeof magic - 1, state->file) != sizeof magic - 1)
        return fail("the AMR file cannot be written");
    return std::unique_ptr<AmrWriter::State>(std::move(state));
}

Status AmrFileWriter::write(std::span<const int16_t> samples)
{
    AmrFileWriter& s = *this;
    s.pending.insert(s.pending.end(), samples.begin(), samples.end());
    size_t used = 0;
    // With 500 samples waiting, three frames use 480 and 20 stay for the next call.
    for (; used + samplesPerFrame <= s.pending.size(); used += samplesPerFrame)
        if (auto encoded = s.encode(s.pending.data() + used); !encoded)
            return encoded;
    s.pending.erase(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(used));
    return {};
}

Status AmrFileWriter::finish()
{
    AmrFileWriter& s = *this;
    if (!s.pending.empty()) {
        s.pending.resize(samplesPerFrame, 0); // the last frame completed with silence
        if (auto encoded = s.encode(s.pending.data()); !encoded)
            return encoded;
    }
    const bool closed = std::fclose(s.file) == 0;
    // Cleared even when closing failed, since the destructor would otherwise close the same stream
    // again.
    s.file = nullptr;
    if (!closed)
        return fail("the AMR file cannot be written");
    return {};
}

} // namespace zel::media::module
