// The game-sound audio plug-in: Interplay ACM, Westwood AUD and Electronic Arts sounds, read
// through the host's windows by FFmpeg's readers of those formats and decoded to 16-bit PCM.
#include "audio/fifa/GameAudioPlugin.h"
#include "media/Sound.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 3> formats{"acm", "wsaud", "ea"};
// Recognition sees at most this much of an entry; a shorter entry is judged by the bytes it has.
constexpr uint32_t probeBytes = 4096;

AudioFilePlugin plugin{};

// The records this plug-in made; they live until it quits.
std::vector<std::unique_ptr<AudioFileRecord>> records;

// The state of one open sound between decode calls. A decoded block may be larger than the host's
// buffer, so the rest waits in `pending` from index `used` on.
struct Decoding
{
    std::optional<zel::media::SoundReader> reader;
    std::vector<int16_t> pending; // decoded samples not yet handed over
    size_t used = 0;
    bool damaged = false;
};

// Keyed by the window's address, so close must erase the entry before the host frees the window; a
// later window could get the same address.
std::map<const ResourceWindow*, Decoding> decodings;

// The container format of the window's bytes, read from its start.
std::string formatOf(ResourceWindow* window)
{
    const ResourceFileApi& api = *plugin.api;
    std::vector<uint8_t> head(probeBytes);
    if (api.rfSeek(window, 0, 0) != 0)
        return {};
    const int32_t read = api.rfRead(window, head.data(), probeBytes, 0);
    if (read <= 0)
        return {};
    head.resize(size_t(read));
    return zel::media::soundFormatOf(head, formats);
}

// The callbacks keep the window pointer, so the window must outlive the reader made from this
// source.
zel::media::ByteSource sourceOf(ResourceWindow* window)
{
    const ResourceFileApi* api = plugin.api;
    zel::media::ByteSource source;
    source.read = [api, window](uint8_t* buffer, int count) {
        return int(api->rfRead(window, buffer, uint32_t(count), 0));
    };
    source.seek = [api, window](int64_t position) -> int64_t {
        if (position < 0 || position > int64_t(api->rfLength(window)))
            return -1;
        return api->rfSeek(window, int32_t(position), 0) == 0 ? position : -1;
    };
    source.size = [api, window] { return int64_t(api->rfLength(window)); };
    return source;
}

// Opens the whole entry just long enough to test its format and take its length. The host later
// opens a new window from the record's range.
AudioFileRecord* identify(const ResourceFilePlugin* container, const char* path, const char* entry)
{
    const ResourceFileApi& api = *plugin.api;
    ResourceWindow* window = api.rfOpen(container, path, entry, 0, UINT32_MAX);
    if (!window)
        return nullptr;
    const std::string format = formatOf(window);
    const uint32_t length = api.rfLength(window);
    api.rfClose(window);
    if (format.empty())
        return nullptr;
    auto record = std::make_unique<AudioFileRecord>();
    std::memset(record.get(), 0, sizeof(AudioFileRecord));
    record->start = 0;
    record->length = length;
    // The vector holds pointers, so a record stays at its address when the vector grows and the
    // host's links to it remain valid.
    records.push_back(std::move(record));
    return records.back().get();
}

int open(ResourceWindow* window, uint32_t* rate, uint32_t* channels, uint16_t* bits)
{
    const std::string format = formatOf(window);
    // formatOf has moved the position, so the reader needs the window set back to its start.
    if (format.empty() || plugin.api->rfSeek(window, 0, 0) != 0)
        return 0;
    auto reader = zel::media::SoundReader::open(sourceOf(window), format);
    if (!reader)
        return 0;
    *rate = uint32_t(reader->rate());
    *channels = uint32_t(reader->channels());
    *bits = 16;
    // The map entry is made only on success, because the host does not call close after a failed
    // open.
    decodings[window].reader.emplace(std::move(*reader));
    return 1;
}

int close(ResourceWindow* window)
{
    return decodings.erase(window) > 0 ? 1 : 0;
}

uint32_t decode(ResourceWindow* window, void* buffer, uint32_t size, uint32_t* pass)
{
    const auto found = decodings.find(window);
    if (found == decodings.end()) {
        *pass = 1;
        return 0;
    }
    Decoding& decoding = found->second;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t filled = 0;
    const uint32_t frameBytes = uint32_t(decoding.reader->channels()) * 2;
    // Only whole frames are handed out: with 6 channels a frame has 12 bytes, so a buffer of 64000
    // is filled to 63996.
    const uint32_t room = size - size % frameBytes;
    while (filled < room) {
        if (decoding.used == decoding.pending.size()) {
            auto block = decoding.reader->next();
            if (!block) {
                decoding.damaged = true;
                break;
            }
            if (block->empty())
                break;
            decoding.pending.assign(block->begin(), block->end());
            decoding.used = 0;
        }
        // If a block of 40000 samples meets an empty buffer of 64000 bytes, 32000 samples go out
        // now and 8000 in the next call.
        const size_t samples
            = std::min<size_t>(decoding.pending.size() - decoding.used, (room - filled) / 2);
        std::memcpy(out + filled, decoding.pending.data() + decoding.used, samples * 2);
        decoding.used += samples;
        filled += uint32_t(samples * 2);
    }
    // Samples decoded before the damage are delivered first; the flag stays set, so a later call
    // that yields nothing reports the failure.
    if (filled == 0 && decoding.damaged)
        *pass = 1;
    return filled;
}

void quit()
{
    decodings.clear();
    records.clear();
}

} // namespace

// Fields not set here start as zero: there is no init, and the host clears the option values. The
// host must write `api` before it calls identify or open.
extern "C" AudioFilePlugin* GetAudioFilePlugin()
{
    plugin.flags = 0;
    plugin.name = "gamesound";
    plugin.quit = quit;
    plugin.open = open;
    plugin.close = close;
    plugin.decode = decode;
    plugin.identify = identify;
    return &plugin;
}
