/* The interface between Zelmorand's filter host and a native filter plug-in (a shared object).

   What a plug-in exports (with default visibility, C linkage):
   - `zel_pipl`: its filter descriptions, bytes, one description after another, each led by its
     length in bytes as a 32-bit little-endian number: {length, description}{length, description}...
     A length that runs past the end stops the list.
   - `zel_pipl_size` (uint32_t): the number of bytes of `zel_pipl`, the lengths included.
   - for each filter, the entry point (a ZelPluginEntry) that its description names.

   One description (every number little-endian unless said otherwise):
   - a 16-bit word (any value), a 32-bit version that must be 0, a 32-bit count of properties;
   - the properties, each {vendor (4 bytes, e.g. ZEL_PIPL_KEY('8','B','I','M')), key (4), an
     identifier (4, any value), the length of its data (4), the data}; the next property follows
     the data (it may be padded to a multiple of four bytes).
   A four-character key or code 'abcd' is the 32-bit number ('a' << 24 | 'b' << 16 | 'c' << 8 | 'd')
   stored little-endian, so its bytes stand reversed: 'catg' is the bytes "gtac". ZEL_PIPL_KEY
   writes them so. The properties read:
   - 'kind': 4 bytes, the code '8BFM' (a filter);
   - 'catg': the category, and 'name': the filter's name, each a length byte and the characters;
     blanks around them are dropped, and a '/' in either is shown as ':';
   - 'mode': the image modes taken, a 16-bit word stored big-endian (high byte first): 0x1000 RGB,
     0x4000 greyscale; a filter without RGB or greyscale is refused; without 'mode' it takes RGB;
   - 'vers': the interface version needed, 32 bits, the major in the high half and the minor in
     the low half; above 4.0 the filter is refused (4.0 is ZEL_PIPL_U32(0x00040000));
   - 'wx86' (or '8664'): the name of the entry point, its characters ended by a zero byte;
   - other keys are skipped.
   A description without an entry point, a category or a name lists no filter, and neither does an
   entry point that the object does not export.

   The host calls the entry point with a selector, the filter record, the plug-in's private data
   word (0 at the start of each run) and a result word (0: go on). A run calls parameters, prepare
   and start, then continue as long as the plug-in asks for an input or output rectangle (the host
   fills inData and outData before each call), then finish. Rows are top first, 3 planes a pixel
   (0 red, 1 green, 2 blue), 8 bits each. Each run and each About runs in a process of its own: a
   plug-in keeps nothing between them, and a fault in it ends only that run. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZelRect
{
    int32_t top, left, bottom, right;
} ZelRect;

typedef struct ZelBufferSuite
{
    int16_t version, count;
    /* 0 and the buffer on success, -108 when there is no memory for it. */
    int16_t (*allocate)(int32_t size, void** buffer);
    void* (*lock)(void* buffer, uint8_t moveHigh);
    void (*unlock)(void* buffer);
    void (*release)(void* buffer);
    int32_t (*space)(void);
} ZelBufferSuite;

typedef struct ZelFilterRecord
{
    int32_t serialNumber;
    uint8_t (*abortProc)(void);
    void (*progressProc)(int32_t done, int32_t total);
    int32_t imageRows, imageColumns;
    int16_t planes;
    ZelRect filterRect;
    uint16_t background[3], foreground[3];
    int32_t maxSpace;
    int32_t bufferSpace; /* set by the plug-in at prepare */
    ZelRect inRect; /* what the plug-in asks for next */
    int16_t inLoPlane, inHiPlane;
    ZelRect outRect;
    int16_t outLoPlane, outHiPlane;
    void* inData; /* what the host made for the last request */
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    int16_t imageMode; /* 3: RGB */
    int32_t inputRate; /* 16.16 fixed, 1.0 = 0x10000 */
    uint32_t hostSignature;
    const ZelBufferSuite* bufferProcs;
    int16_t (*advanceState)(void);
} ZelFilterRecord;

enum
{
    zelSelectorAbout = 0,
    zelSelectorParameters = 1,
    zelSelectorPrepare = 2,
    zelSelectorStart = 3,
    zelSelectorContinue = 4,
    zelSelectorFinish = 5,
};

enum
{
    zelNeedsOtherHost = -30900,
    zelNoMemory = -108,
};

/* Bytes of a four-character key or code, and of a 32-bit number, for a byte-array initialiser. */
#define ZEL_PIPL_KEY(a, b, c, d) (d), (c), (b), (a)
#define ZEL_PIPL_U32(v)                                                                            \
    (unsigned char)((v)&0xFF), (unsigned char)(((v) >> 8) & 0xFF),                                 \
        (unsigned char)(((v) >> 16) & 0xFF), (unsigned char)(((v) >> 24) & 0xFF)

typedef void (*ZelPluginEntry)(
    int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result);

#ifdef __cplusplus
}
#endif
