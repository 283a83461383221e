/*
 * Turns a recognised sound of a game file into a WAV file by driving plug-in libraries. A
 * conversion loads the libraries, asks resource plug-ins for the file's entries and offers each
 * listed entry to the audio plug-ins, which may answer with a record. The first record is opened
 * as a window, a byte range of one entry, and decoded block by block into the target. Plug-ins
 * read entries back through the rf functions, which shift and limit positions to the window.
 * Records and handles belong to the plug-ins, so the libraries must be released last.
 */
#include "audio/fifa/Zfifa.h"

#include "audio/fifa/GameAudioPlugin.h"
#include "audio/wav/WavWriter.h"
#include "base/SafeFile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zel::audio {

namespace {

// ---- the host's entries for the plug-ins ----

const ResourceFilePlugin* pluginOf(const ResourceWindow* window)
{
    return window && window->handle ? window->handle->plugin : nullptr;
}

// Wraps an entry's handle in a window that the caller gives back through rfClose. The handle is
// not moved to `start`, so a reader first seeks to 0 of the window.
extern "C" ResourceWindow* rfOpen(const ResourceFilePlugin* plugin, const char* path,
    const char* entry, uint32_t start, uint32_t length)
{
    if (!plugin)
        return nullptr;
    ResourceHandle* handle = plugin->open(path, entry);
    if (!handle)
        return nullptr;
    auto* window = static_cast<ResourceWindow*>(std::calloc(1, sizeof(ResourceWindow)));
    if (!window) {
        plugin->close(handle);
        return nullptr;
    }
    window->handle = handle;
    window->start = start;
    // A caller that wants the whole entry passes UINT32_MAX: for an entry of 5000 bytes the length
    // becomes 5000. The start is not taken off here; rfLength allows for it.
    window->length = std::min(length, plugin->size(handle));
    return window;
}

extern "C" ResourceWindow* rfOpenAudioFile(AudioFileRecord* record)
{
    if (!record)
        return nullptr;
    ResourceWindow* window = rfOpen(record->resourcePlugin, record->resourcePath, record->entryName,
        record->start, record->length);
    if (window)
        window->owner = record;
    return window;
}

// Closing no window counts as success. The window is freed only after the plug-in has closed the
// handle; on a 0 result it still exists.
extern "C" int rfClose(ResourceWindow* window)
{
    if (!window)
        return 1;
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin || plugin->close(window->handle) == 0)
        return 0;
    std::free(window);
    return 1;
}

// Gives the bytes the window can reach: with an entry of 1000 bytes, a start of 900 and a stored
// length of 500, the result is 100. UINT32_MAX marks a window without a plug-in, not a length.
extern "C" uint32_t rfLength(const ResourceWindow* window)
{
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin)
        return UINT32_MAX;
    const uint32_t size = plugin->size(window->handle);
    // A window that starts past the entry's end holds nothing.
    const uint32_t rest = size > window->start ? size - window->start : 0;
    return std::min(window->length, rest);
}

extern "C" uint32_t rfPosition(const ResourceWindow* window)
{
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin)
        return UINT32_MAX;
    // The subtraction is unsigned: a handle at 10 with a start of 100 gives 4294967206, which
    // rfEof takes as the end and for which rfRead asks for 0 bytes.
    return plugin->tell(window->handle) - window->start;
}

extern "C" int rfEof(const ResourceWindow* window)
{
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin || rfPosition(window) >= rfLength(window))
        return 1;
    return plugin->eof(window->handle) != 0 ? 1 : 0;
}

extern "C" int rfSeek(ResourceWindow* window, int32_t offset, int origin)
{
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin)
        return -1;
    switch (origin) {
    case 0:
        // Window offsets become entry offsets: with a start of 100, offset 20 goes to 120. A
        // relative move needs no such shift.
        return plugin->seek(window->handle, int32_t(window->start + uint32_t(offset)), 0);
    case 1:
        return plugin->seek(window->handle, offset, 1);
    case 2:
        return plugin->seek(
            window->handle, int32_t(window->start + window->length + uint32_t(offset)), 0);
    default:
        return -1;
    }
}

extern "C" int32_t rfRead(ResourceWindow* window, void* buffer, uint32_t count, uint32_t pass)
{
    const ResourceFilePlugin* plugin = pluginOf(window);
    if (!plugin)
        return 0;
    const uint32_t length = rfLength(window);
    const uint32_t position = rfPosition(window);
    // Cuts the request to what is left: at position 900 of 1000, a request for 4096 becomes 100.
    // Without this a decoder would read on into whatever follows the sound in the entry.
    const uint32_t remaining = position < length ? length - position : 0;
    return plugin->read(window->handle, buffer, std::min(count, remaining), pass);
}

const ResourceFileApi hostApi{
    rfOpen,
    rfOpenAudioFile,
    rfClose,
    rfLength,
    rfPosition,
    rfEof,
    rfSeek,
    rfRead,
};

// ---- loading the plug-ins ----

template <class Record> struct Loaded
{
    void* library;
    Record* record;
};

// The plug-in libraries of one conversion: loaded at its start, each quit and freed at its end.
class Plugins
{
public:
    // A file that exports both getters is opened twice and stands in both lists, each time with
    // its own dlopen reference. A folder that cannot be opened leaves both lists empty.
    explicit Plugins(const fs::path& folder)
    {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("ZF_") && name.ends_with(".so") && entry.is_regular_file(error))
                files.push_back(entry.path());
        }
        // A directory gives its files in no fixed order; sorting makes it repeatable which plug-in
        // is asked first, and so which sound is converted when several match.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            loadAudio(file);
        for (const fs::path& file : files)
            loadResources(file);
    }
    Plugins(const Plugins&) = delete;
    Plugins& operator=(const Plugins&) = delete;

    ~Plugins()
    {
        // Quit runs code inside the library, so it must come before dlclose.
        for (auto& [library, record] : audio_) {
            if (record->quit)
                record->quit();
            ::dlclose(library);
        }
        for (auto& [library, record] : resources_) {
            if (record->quit)
                record->quit();
            ::dlclose(library);
        }
    }

    const std::vector<Loaded<AudioFilePlugin>>& audio() const { return audio_; }
    const std::vector<Loaded<ResourceFilePlugin>>& resources() const { return resources_; }

private:
    template <class Getter>
    static std::pair<void*, Getter> open(const fs::path& file, const char* getter)
    {
        // RTLD_NOW makes a library with unresolved functions fail here, not in the middle of a
        // conversion; RTLD_LOCAL keeps its symbols from serving other libraries, as plug-ins share
        // getter names.
        void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return {nullptr, nullptr};
        auto* entry = reinterpret_cast<Getter>(::dlsym(library, getter));
        if (!entry) {
            ::dlclose(library);
            return {nullptr, nullptr};
        }
        return {library, entry};
    }

    void loadAudio(const fs::path& file)
    {
        auto [library, getter] = open<GetAudioFilePluginFunction>(file, "GetAudioFilePlugin");
        if (!library)
            return;
        AudioFilePlugin* record = getter();
        // Pointers that later code calls without a test must be present; init, quit and identify
        // are tested where they are used. A refused library gets neither init nor quit.
        if (!record || !record->name || !record->open || !record->close || !record->decode) {
            ::dlclose(library);
            return;
        }
        if (record->optionUsed == 0) {
            record->optionValue = 0;
            record->optionValue2 = 0;
        }
        record->module = library;
        record->api = &hostApi;
        if (record->init)
            record->init();
        audio_.push_back({library, record});
    }

    void loadResources(const fs::path& file)
    {
        auto [library, getter] = open<GetResourceFilePluginFunction>(file, "GetResourceFilePlugin");
        if (!library)
            return;
        ResourceFilePlugin* record = getter();
        if (!record || !record->name || !record->list || !record->freeList || !record->open
            || !record->close || !record->size || !record->tell || !record->eof || !record->seek
            || !record->read) {
            ::dlclose(library);
            return;
        }
        record->module = library;
        if (record->init)
            record->init();
        resources_.push_back({library, record});
    }

    std::vector<Loaded<AudioFilePlugin>> audio_;
    std::vector<Loaded<ResourceFilePlugin>> resources_;
};

// ---- finding the sounds ----

// Copies `text` into a field of the record, cut to fit with its terminating zero.
template <size_t N> void copyInto(char (&field)[N], const std::string& text)
{
    // In the ten-byte resourcePluginName, a name of 12 letters keeps its first 9, and the tenth
    // byte is the zero.
    const size_t count = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), count);
    field[count] = '\0';
}

// Collects and chains the records of one file. The plug-ins and the status callback are held by
// reference and must outlive the scan; the records are not freed here.
class Scan
{
public:
    Scan(const Plugins& plugins, std::string path, const GameAudioStatus& status)
        : plugins_(plugins)
        , path_(std::move(path))
        , status_(status)
    {
    }

    // The flagged resource plug-ins first, the first that lists the file ending the scan; when
    // none of them does, every other one lists it.
    void run()
    {
        for (const auto& each : plugins_.resources())
            if ((each.record->flags & GAME_PLUGIN_FIRST) && scanWith(*each.record))
                return;
        for (const auto& each : plugins_.resources())
            if (!(each.record->flags & GAME_PLUGIN_FIRST))
                scanWith(*each.record);
    }

    AudioFileRecord* first() const { return records_.empty() ? nullptr : records_.front(); }

private:
    // Tells whether the container knew the file, not whether a sound was found: a flagged
    // container that lists the file ends the scan even without a record.
    bool scanWith(const ResourceFilePlugin& container)
    {
        ResourceEntry* list = container.list(path_.c_str());
        if (!list)
            return false;
        // Entries are named as they are looked at only when there are several.
        const bool several = list->next != nullptr;
        for (const ResourceEntry* entry = list; entry; entry = entry->next) {
            std::string name(entry->name, strnlen(entry->name, sizeof entry->name));
            if (several && status_)
                status_(name);
            identify(container, name);
        }
        container.freeList(list);
        return true;
    }

    // The flagged audio plug-ins first, the first that recognises the entry ending the search;
    // when none of them does, every other one may add a record of its own.
    void identify(const ResourceFilePlugin& container, const std::string& entry)
    {
        for (const auto& each : plugins_.audio())
            if ((each.record->flags & GAME_PLUGIN_FIRST)
                && identifyWith(*each.record, container, entry))
                return;
        for (const auto& each : plugins_.audio())
            if (!(each.record->flags & GAME_PLUGIN_FIRST))
                identifyWith(*each.record, container, entry);
    }

    bool identifyWith(const AudioFilePlugin& decoder, const ResourceFilePlugin& container,
        const std::string& entry)
    {
        if (!decoder.identify)
            return false;
        AudioFileRecord* record = decoder.identify(&container, path_.c_str(), entry.c_str());
        if (!record)
            return false;
        copyInto(record->audioPluginName, decoder.name);
        copyInto(record->path, path_);
        copyInto(record->resourcePluginName, container.name);
        copyInto(record->resourcePath, path_);
        copyInto(record->entryName, entry);
        // The plug-ins that found the sound decode it, whatever their names' length.
        record->audioPlugin = &decoder;
        record->resourcePlugin = &container;
        record->selection = -1;
        // New records go to the end of the chain, so first() gives the earliest one found.
        record->previous = records_.empty() ? nullptr : records_.back();
        record->next = nullptr;
        if (!records_.empty())
            records_.back()->next = record;
        records_.push_back(record);
        return true;
    }

    const Plugins& plugins_;
    std::string path_;
    const GameAudioStatus& status_;
    std::vector<AudioFileRecord*> records_;
};

// ---- writing the sound ----

constexpr uint32_t blockBytes = 64000;

struct OpenSound
{
    ResourceWindow* window = nullptr;
    const AudioFilePlugin* decoder = nullptr;
    uint32_t rate = 0;
    uint32_t channels = 0;
    uint16_t bits = 0;

    ~OpenSound()
    {
        if (!window)
            return;
        // The decoder is closed before the window, since it may still hold a reader that works
        // through it.
        if (decoder)
            decoder->close(window);
        rfClose(window);
    }
};

// Decodes one record into the target. The header goes out first with a data length of 0 and is
// rewritten once the sample bytes are counted; every failure before that returns without reaching
// commit.
Status writeSound(AudioFileRecord& record, const fs::path& target,
    const GameAudioProgress& progress, const GameAudioStatus& status)
{
    const auto say = [&](const std::string& line) {
        if (status)
            status(line);
    };
    if (!record.audioPlugin || !record.resourcePlugin)
        return fail("the sound's plug-ins are missing");
    OpenSound sound;
    sound.window = rfOpenAudioFile(&record);
    if (!sound.window)
        return fail("the " + std::string(record.resourcePlugin->name)
            + " plug-in cannot open the entry " + record.entryName);
    if (record.audioPlugin->open(sound.window, &sound.rate, &sound.channels, &sound.bits) == 0)
        return fail(
            "the " + std::string(record.audioPlugin->name) + " plug-in cannot decode the sound");
    // Set only after open has succeeded, so for a refused sound the destructor closes the window
    // without calling the decoder's close.
    sound.decoder = record.audioPlugin;
    if (sound.rate == 0 || sound.channels == 0 || sound.channels > 8 || sound.bits == 0
        || sound.bits % 8 != 0 || sound.bits > 32)
        return fail("the decoder names no usable format for the sound");
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    const auto header = [&](uint64_t dataBytes) {
        return wavHeader(int(sound.channels), int(sound.rate), sound.bits, dataBytes);
    };
    say("Writing RIFF header...");
    say("Writing fmt chunk...");
    if (auto written = file->write(asBytes(header(0))); !written)
        return written;
    const std::string decoderName = record.audioPlugin->name;
    std::vector<std::byte> buffer(blockBytes);
    uint64_t dataBytes = 0;
    int shown = -1;
    while (true) {
        uint32_t pass = 0;
        say("Converting " + decoderName + " data block to PCM...");
        const uint32_t made
            = record.audioPlugin->decode(sound.window, buffer.data(), blockBytes, &pass);
        if (made == 0 && pass != 0)
            return fail("the sound is damaged or cut off");
        if (made == 0)
            break;
        if (made > blockBytes)
            return fail("the decoder gave more bytes than its buffer holds");
        say("Writing WAV data block...");
        if (auto written = file->write(std::span(buffer).first(made)); !written)
            return written;
        dataBytes += made;
        // WAV sizes are 32-bit fields. The counter has 64 bits, so it passes the limit visibly
        // instead of wrapping to a small number.
        if (dataBytes > 0xFFFFFFFFull - WavWriter::headerBytes)
            return fail("the sound is too long for a WAV file");
        const uint32_t length = rfLength(sound.window);
        // Progress counts source bytes consumed, not PCM made: position 3000 of 12000 gives 25.
        // The product needs 64 bits, as any position above 42949672 times 100 overflows 32. The
        // cap holds a position past the window's end at 100.
        const int percent = length > 0 && length != UINT32_MAX
            ? int(std::min<uint64_t>(100, uint64_t(rfPosition(sound.window)) * 100 / length))
            : 0;
        // `shown` starts at -1, so the first block reports even 0 percent; later calls come only
        // when the number changes.
        if (progress && percent != shown) {
            shown = percent;
            if (!progress(percent))
                return fail("the conversion was stopped");
        }
    }
    say("Rewriting WAV header...");
    if (auto written = file->writeAt(0, asBytes(header(dataBytes))); !written)
        return written;
    if (auto committed = file->commit(); !committed)
        return committed;
    say("Freeing conversion buffers...");
    say("Shutting down " + decoderName + " decoder...");
    return ok();
}

} // namespace

fs::path gamePluginFolder()
{
    Dl_info info{};
    // The loader is asked which file holds the code of rfOpen, so the answer is right whether this
    // code sits in a shared library or in the program itself.
    if (::dladdr(reinterpret_cast<void*>(&rfOpen), &info) == 0 || !info.dli_fname)
        return {};
    return fs::absolute(info.dli_fname).parent_path();
}

Status gameAudioToWAV(const fs::path& source, const fs::path& target,
    const GameAudioProgress& progress, const fs::path& pluginFolder, const GameAudioStatus& status)
{
    if (!isRegularFile(source))
        return fail(
            ErrorKind::Missing, "the file does not exist or is not a file", source.string());
    const fs::path folder = pluginFolder.empty() ? gamePluginFolder() : pluginFolder;
    // Declared before the scan so that it is destroyed after it: the record is the plug-in's
    // memory, and writeSound runs plug-in code up to its return.
    const Plugins plugins(folder);
    if (plugins.resources().empty() || plugins.audio().empty())
        return fail("no game-audio plug-ins are installed in " + folder.string());
    Scan scan(plugins, fs::absolute(source).string(), status);
    scan.run();
    AudioFileRecord* record = scan.first();
    if (!record)
        return fail("none of the game-audio plug-ins knows a sound in this file");
    return writeSound(*record, target, progress, status);
}

} // namespace zel::audio
