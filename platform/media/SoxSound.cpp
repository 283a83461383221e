#include "media/ModuleParts.h"

#include <sox.h>

#include <mutex>
#include <vector>

namespace zel::media::module {

namespace {

bool soxReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = sox_init() == SOX_SUCCESS;
        // Failures come back as results; the library's own notes would only clutter stderr.
        sox_get_globals()->verbosity = 0;
    });
    return ready;
}

sox_encoding_t encodingNamed(const std::string& name)
{
    if (name == "signed")
        return SOX_ENCODING_SIGN2;
    if (name == "unsigned")
        return SOX_ENCODING_UNSIGNED;
    if (name == "alaw")
        return SOX_ENCODING_ALAW;
    if (name == "ulaw")
        return SOX_ENCODING_ULAW;
    if (name == "oki-adpcm")
        return SOX_ENCODING_OKI_ADPCM;
    return SOX_ENCODING_UNKNOWN;
}

} // namespace

struct SoxFileWriter final : SoxWriter::State
{
    Status write(std::span<const int16_t> samples) override;
    Status finish() override;

    sox_format_t* file = nullptr;
    std::vector<sox_sample_t> block;

    ~SoxFileWriter() override
    {
        if (file)
            sox_close(file);
    }
};

Result<std::unique_ptr<SoxWriter::State>> createSox(
    const std::filesystem::path& path, const SoxEncoding& encoding, int rate, int channels)
{
    if (!soxReady())
        return fail("the sound library cannot start");
    sox_signalinfo_t signal{};
    signal.rate = rate;
    signal.channels = unsigned(channels);
    signal.precision = 16;
    signal.length = SOX_UNSPEC;
    sox_encodinginfo_t info;
    sox_init_encodinginfo(&info);
    info.opposite_endian = sox_false; // left unset by the library, and then read as "swap"
    info.encoding = encodingNamed(encoding.encoding);
    info.bits_per_sample = unsigned(encoding.bits);
    auto state = std::make_unique<SoxFileWriter>();
    // The file type is named, so the path is never read for a type or a pipe.
    state->file = sox_open_write(path.c_str(), &signal,
        info.encoding == SOX_ENCODING_UNKNOWN && encoding.bits == 0 ? nullptr : &info,
        encoding.type.c_str(), nullptr, nullptr);
    if (!state->file)
        return fail("the " + encoding.type + " file cannot be written at " + std::to_string(rate)
            + " Hz with " + std::to_string(channels) + " channels");
    return std::unique_ptr<SoxWriter::State>(std::move(state));
}

Status decodeWithSox(
    const std::filesystem::path& source, const std::filesystem::path& wav, int rate)
{
    if (!soxReady())
        return fail("the sound library cannot start");
    // The file type is named by the extension and the path is whole, so that neither the
    // content nor a leading "|" or "-" chooses what is read.
    const std::string extension = source.extension().string();
    const std::string type = extension.empty() ? std::string() : extension.substr(1);
    const std::string path = std::filesystem::absolute(source).string();
    const char* named = type.empty() ? nullptr : type.c_str();
    sox_format_t* in = sox_open_read(path.c_str(), nullptr, nullptr, named);
    if (!in) {
        // A file that states no rate takes the usual one of its kind.
        sox_signalinfo_t signal{};
        signal.rate = rate;
        signal.length = SOX_UNSPEC;
        in = sox_open_read(path.c_str(), &signal, nullptr, named);
        if (!in) {
            // Bare samples that state nothing at all: 16-bit signed and mono.
            signal.channels = 1;
            sox_encodinginfo_t bare;
            sox_init_encodinginfo(&bare);
            bare.opposite_endian = sox_false;
            bare.encoding = SOX_ENCODING_SIGN2;
            bare.bits_per_sample = 16;
            in = sox_open_read(path.c_str(), &signal, &bare, named);
        }
    }
    if (!in)
        return fail(source.filename().string() + ": the sound library cannot read it");
    sox_signalinfo_t signal = in->signal;
    signal.precision = 16;
    signal.length = SOX_UNSPEC;
    sox_encodinginfo_t info;
    sox_init_encodinginfo(&info);
    info.opposite_endian = sox_false;
    info.encoding = SOX_ENCODING_SIGN2;
    info.bits_per_sample = 16;
    sox_format_t* out = sox_open_write(wav.c_str(), &signal, &info, "wav", nullptr, nullptr);
    if (!out) {
        sox_close(in);
        return fail(wav.string() + ": the sound cannot be written");
    }
    std::vector<sox_sample_t> block(size_t(1) << 14);
    size_t total = 0;
    bool written = true;
    while (const size_t read = sox_read(in, block.data(), block.size())) {
        written = sox_write(out, block.data(), read) == read;
        if (!written)
            break;
        total += read;
    }
    sox_close(in);
    const bool closed = sox_close(out) == SOX_SUCCESS;
    if (!written || !closed)
        return fail(wav.string() + ": the sound cannot be written");
    if (total == 0)
        return fail(source.filename().string() + ": the file holds no sound");
    return {};
}

Status SoxFileWriter::write(std::span<const int16_t> samples)
{
    SoxFileWriter& s = *this;
    s.block.resize(samples.size());
    for (size_t index = 0; index < samples.size(); ++index)
        s.block[index] = sox_sample_t(uint32_t(int32_t(samples[index])) << 16);
    if (sox_write(s.file, s.block.data(), s.block.size()) != s.block.size()) {
        // A format of a bounded length (TX-16W) stops taking samples without a word.
        const std::string why = s.file->sox_errstr;
        return fail("the target cannot be written: "
            + (why.empty() ? std::string("its format takes no more sound") : why));
    }
    return {};
}

Status SoxFileWriter::finish()
{
    SoxFileWriter& s = *this;
    const int closed = sox_close(s.file);
    s.file = nullptr;
    if (closed != SOX_SUCCESS)
        return fail("the target cannot be finished");
    return {};
}

} // namespace zel::media::module
