// The plain-file resource plug-in: any file is a container of one entry, the file itself.
#include "audio/fifa/GameAudioPlugin.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `base` must stay the first member: the host holds a pointer to it, and plainOf turns that
// pointer back into the whole PlainFile.
struct PlainFile
{
    ResourceHandle base;
    std::FILE* file;
    uint32_t size;
};

PlainFile* plainOf(ResourceHandle* handle)
{
    return reinterpret_cast<PlainFile*>(handle);
}

// Gives "x.acm" for "/games/x.acm", and the path itself when it has no slash.
const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

ResourceEntry* listFile(const char* path)
{
    struct stat facts
    {
    };
    if (::stat(path, &facts) != 0 || !S_ISREG(facts.st_mode))
        return nullptr;
    auto* entry = static_cast<ResourceEntry*>(std::calloc(1, sizeof(ResourceEntry)));
    if (!entry)
        return nullptr;
    std::snprintf(entry->name, sizeof entry->name, "%s", baseName(path));
    return entry;
}

void freeList(ResourceEntry* first)
{
    while (first) {
        ResourceEntry* next = first->next;
        std::free(first);
        first = next;
    }
}

// Declared early because the plug-in table names openEntry, while openEntry stores the table's
// address in each handle.
ResourceHandle* openEntry(const char* path, const char* entry);

int closeEntry(ResourceHandle* handle)
{
    PlainFile* plain = plainOf(handle);
    std::fclose(plain->file);
    std::free(plain);
    return 1;
}

uint32_t sizeOf(ResourceHandle* handle)
{
    return plainOf(handle)->size;
}

uint32_t tellOf(ResourceHandle* handle)
{
    const long position = std::ftell(plainOf(handle)->file);
    return position < 0 ? 0 : uint32_t(position);
}

// Compares positions instead of using feof, which turns true only after a read has hit the end.
int atEnd(ResourceHandle* handle)
{
    return tellOf(handle) >= sizeOf(handle) ? 1 : 0;
}

// Gives 0 on success, as fseek does, which is what the game-sound plug-in tests for.
int seekTo(ResourceHandle* handle, int32_t position, int method)
{
    if (method != 0 && method != 1)
        return -1;
    return std::fseek(plainOf(handle)->file, position, method == 0 ? SEEK_SET : SEEK_CUR);
}

int32_t readBytes(ResourceHandle* handle, void* buffer, uint32_t count, uint32_t)
{
    return int32_t(std::fread(buffer, 1, count, plainOf(handle)->file));
}

// With flags 0 this plug-in is asked only when no flagged container lists the file; otherwise its
// match for any regular file would hide theirs.
ResourceFilePlugin plugin{
    0,
    nullptr,
    "plain",
    nullptr,
    nullptr,
    listFile,
    freeList,
    openEntry,
    closeEntry,
    sizeOf,
    tellOf,
    atEnd,
    seekTo,
    readBytes,
};

ResourceHandle* openEntry(const char* path, const char* entry)
{
    if (std::strcmp(entry, baseName(path)) != 0)
        return nullptr;
    struct stat facts
    {
    };
    // Seek positions are int32_t, so a file above 2147483647 bytes is refused because its end
    // could not be reached.
    if (::stat(path, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > INT32_MAX)
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    auto* plain = static_cast<PlainFile*>(std::calloc(1, sizeof(PlainFile)));
    if (!plain) {
        std::fclose(file);
        return nullptr;
    }
    // The host finds the functions for a handle through this field, so it must be set before the
    // handle is given out.
    plain->base.plugin = &plugin;
    plain->file = file;
    plain->size = uint32_t(facts.st_size);
    return &plain->base;
}

} // namespace

extern "C" ResourceFilePlugin* GetResourceFilePlugin()
{
    return &plugin;
}
