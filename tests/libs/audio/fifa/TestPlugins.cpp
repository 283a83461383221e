// Plug-ins that show what the game-audio host does with them. ZF_testpack lists two entries in
// any ".pack" file, each the whole file, and decodes every entry from its eighth byte on as 8-bit
// sound, handing it over seven bytes at a time; ZF_testsilent recognises every entry and decodes
// nothing. ZF_testsilent asks to be first when the variable ZF_TEST_FIRST is set at loading.
#include "audio/fifa/GameAudioPlugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

AudioFilePlugin audio{};
std::vector<std::unique_ptr<AudioFileRecord>> records;

AudioFileRecord* identify(const ResourceFilePlugin* container, const char* path, const char* entry)
{
    // The window is asked for more than the entry holds: the host cuts it to the entry.
    ResourceWindow* window = audio.api->rfOpen(container, path, entry, 8, UINT32_MAX);
    if (!window)
        return nullptr;
    const uint32_t length = audio.api->rfLength(window);
    audio.api->rfClose(window);
    if (length == 0)
        return nullptr;
    auto record = std::make_unique<AudioFileRecord>();
    std::memset(record.get(), 0, sizeof(AudioFileRecord));
    record->start = 8;
    record->length = UINT32_MAX;
    records.push_back(std::move(record));
    return records.back().get();
}

int open(ResourceWindow* window, uint32_t* rate, uint32_t* channels, uint16_t* bits)
{
    // From the end of the window back to its start.
    if (audio.api->rfSeek(window, 0, 2) != 0 || audio.api->rfEof(window) != 1
        || audio.api->rfSeek(window, 0, 0) != 0 || audio.api->rfPosition(window) != 0)
        return 0;
    *rate = 8000;
    *channels = 1;
    *bits = 8;
    return 1;
}

int close(ResourceWindow*)
{
    return 1;
}

uint32_t decode(ResourceWindow* window, void* buffer, uint32_t size, uint32_t*)
{
#ifdef SILENT
    (void)window;
    (void)buffer;
    (void)size;
    return 0;
#else
    const int32_t read = audio.api->rfRead(window, buffer, size < 7 ? size : 7, 0);
    return read > 0 ? uint32_t(read) : 0;
#endif
}

void quit()
{
    records.clear();
}

#ifndef SILENT
struct PackFile
{
    ResourceHandle base;
    std::FILE* file;
    uint32_t size;
};

ResourceFilePlugin pack{};

ResourceEntry* list(const char* path)
{
    const std::string name(path);
    if (name.size() < 5 || name.substr(name.size() - 5) != ".pack")
        return nullptr;
    auto* first = static_cast<ResourceEntry*>(std::calloc(1, sizeof(ResourceEntry)));
    auto* second = static_cast<ResourceEntry*>(std::calloc(1, sizeof(ResourceEntry)));
    std::strcpy(first->name, "a");
    std::strcpy(second->name, "b");
    first->next = second;
    return first;
}

void freeList(ResourceEntry* first)
{
    while (first) {
        ResourceEntry* next = first->next;
        std::free(first);
        first = next;
    }
}

PackFile* packOf(ResourceHandle* handle)
{
    return reinterpret_cast<PackFile*>(handle);
}

ResourceHandle* openEntry(const char* path, const char*)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    auto* handle = static_cast<PackFile*>(std::calloc(1, sizeof(PackFile)));
    handle->base.plugin = &pack;
    handle->file = file;
    std::fseek(file, 0, SEEK_END);
    handle->size = uint32_t(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    return &handle->base;
}

int closeEntry(ResourceHandle* handle)
{
    std::fclose(packOf(handle)->file);
    std::free(handle);
    return 1;
}

uint32_t size(ResourceHandle* handle)
{
    return packOf(handle)->size;
}

uint32_t tell(ResourceHandle* handle)
{
    return uint32_t(std::ftell(packOf(handle)->file));
}

int eof(ResourceHandle* handle)
{
    return tell(handle) >= size(handle);
}

int seek(ResourceHandle* handle, int32_t position, int method)
{
    return std::fseek(packOf(handle)->file, position, method == 0 ? SEEK_SET : SEEK_CUR);
}

int32_t read(ResourceHandle* handle, void* buffer, uint32_t count, uint32_t)
{
    return int32_t(std::fread(buffer, 1, count, packOf(handle)->file));
}
#endif

} // namespace

extern "C" AudioFilePlugin* GetAudioFilePlugin()
{
#ifdef SILENT
    audio.name = "silent";
    audio.flags = std::getenv("ZF_TEST_FIRST") ? GAME_PLUGIN_FIRST : 0;
#else
    audio.name = "tone8";
#endif
    audio.open = open;
    audio.close = close;
    audio.decode = decode;
    audio.identify = identify;
    audio.quit = quit;
    return &audio;
}

#ifndef SILENT
extern "C" ResourceFilePlugin* GetResourceFilePlugin()
{
    pack = {0, nullptr, "pack with a name longer than its field", nullptr, nullptr, list, freeList,
        openEntry, closeEntry, size, tell, eof, seek, read};
    return &pack;
}
#endif
