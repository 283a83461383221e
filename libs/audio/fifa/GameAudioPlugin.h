/* The game-audio plug-in interface of Zfifa, in C so that any library can offer a plug-in.
 *
 * A resource plug-in knows a container: it lists the entries of a file and gives byte access to
 * one entry. An audio plug-in knows a sound format: it recognises sounds inside entries, reading
 * them only through the host's ResourceFileApi, and decodes them to PCM. A plug-in library is a
 * file "ZF_*.so" beside Zfifa and exports GetAudioFilePlugin, GetResourceFilePlugin or both.
 * Fields that the host does not use belong to the plug-in. */
#ifndef ZEL_GAME_AUDIO_PLUGIN_H
#define ZEL_GAME_AUDIO_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct AudioFileRecord;
struct ResourceFilePlugin;
struct ResourceWindow;

/* Offer entries to (or list files with) this plug-in before the plug-ins without the flag. */
#define GAME_PLUGIN_FIRST 1u

/* One entry of a container, in a list that its resource plug-in makes and frees. */
struct ResourceEntry
{
    struct ResourceEntry* next; /* 0 ends the list */
    char name[260];
};

/* Every handle a resource plug-in gives out begins with the plug-in that made it. */
struct ResourceHandle
{
    const struct ResourceFilePlugin* plugin;
};

struct ResourceFilePlugin
{
    uint32_t flags;
    void* module; /* written by the host after loading */
    const char* name; /* required; the key by which a record names its container */
    void (*init)(void); /* may be 0 */
    void (*quit)(void); /* may be 0 */
    /* The entries of `path`, or 0 when the plug-in does not know the file. */
    struct ResourceEntry* (*list)(const char* path);
    void (*freeList)(struct ResourceEntry* first);
    struct ResourceHandle* (*open)(const char* path, const char* entry);
    int (*close)(struct ResourceHandle* handle); /* non-zero on success */
    uint32_t (*size)(struct ResourceHandle* handle);
    uint32_t (*tell)(struct ResourceHandle* handle);
    int (*eof)(struct ResourceHandle* handle);
    /* method 0 goes to `position`, 1 moves by it */
    int (*seek)(struct ResourceHandle* handle, int32_t position, int method);
    /* The bytes read; `pass` is handed through unread. */
    int32_t (*read)(struct ResourceHandle* handle, void* buffer, uint32_t count, uint32_t pass);
};

/* A byte range inside one entry, made by the host. */
struct ResourceWindow
{
    struct ResourceHandle* handle;
    uint32_t start;
    uint32_t length; /* at most the entry's whole size */
    struct AudioFileRecord* owner; /* or 0 */
    uint32_t reserved; /* always 0 */
};

/* The host's entries, the only host functions that a plug-in calls. */
struct ResourceFileApi
{
    struct ResourceWindow* (*rfOpen)(const struct ResourceFilePlugin* plugin, const char* path,
        const char* entry, uint32_t start, uint32_t length);
    struct ResourceWindow* (*rfOpenAudioFile)(struct AudioFileRecord* record);
    int (*rfClose)(struct ResourceWindow* window);
    uint32_t (*rfLength)(const struct ResourceWindow* window);
    uint32_t (*rfPosition)(const struct ResourceWindow* window);
    int (*rfEof)(const struct ResourceWindow* window);
    /* origin 0: from the start, 1: from the position, 2: from the end */
    int (*rfSeek)(struct ResourceWindow* window, int32_t offset, int origin);
    int32_t (*rfRead)(struct ResourceWindow* window, void* buffer, uint32_t count, uint32_t pass);
};

struct AudioFilePlugin
{
    uint32_t flags;
    void* module; /* written by the host after loading */
    const char* name; /* required; the key by which a record names its decoder */
    uint32_t optionValue; /* cleared by the host when optionUsed is 0 */
    uint32_t optionUsed;
    const struct ResourceFileApi* api; /* written by the host before init */
    void (*init)(void); /* may be 0 */
    void (*quit)(void); /* may be 0 */
    /* Readies the decoding of the window's sound and tells its format; non-zero on success. */
    int (*open)(struct ResourceWindow* window, uint32_t* rate, uint32_t* channels, uint16_t* bits);
    int (*close)(struct ResourceWindow* window);
    /* The bytes of PCM put into `buffer`, 0 at the end. The host clears `*pass` before each
     * call; a decoder that stops on a damaged sound returns 0 with `*pass` non-zero. */
    uint32_t (*decode)(struct ResourceWindow* window, void* buffer, uint32_t size, uint32_t* pass);
    uint32_t optionValue2; /* cleared by the host when optionUsed is 0 */
    /* A new record for a sound in the entry, or 0; the plug-in owns the record. May be 0. */
    struct AudioFileRecord* (*identify)(
        const struct ResourceFilePlugin* container, const char* path, const char* entry);
};

/* One recognised sound: made by an audio plug-in's identify, completed by the host. */
struct AudioFileRecord
{
    struct AudioFileRecord* previous; /* host */
    struct AudioFileRecord* next; /* host */
    const struct AudioFilePlugin* audioPlugin; /* host */
    char path[256]; /* host: the scanned file */
    char audioPluginName[268]; /* host */
    int32_t selection; /* host writes -1 */
    const struct ResourceFilePlugin* resourcePlugin; /* host */
    char resourcePath[260]; /* host */
    char resourcePluginName[10]; /* host, cut to fit */
    char entryName[258]; /* host */
    uint32_t start; /* plug-in: where the sound begins inside the entry */
    uint32_t length; /* plug-in: the sound's bytes */
};

typedef struct AudioFilePlugin* (*GetAudioFilePluginFunction)(void);
typedef struct ResourceFilePlugin* (*GetResourceFilePluginFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
