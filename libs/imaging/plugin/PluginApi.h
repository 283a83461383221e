/* The interface between Zelmorand's filter host and a native filter plug-in (a shared object).
   A plug-in exports its property block as `zel_pipl` (bytes) with its length `zel_pipl_size`,
   and the entry point that the block's 'wx86' property names. The host calls the entry point with
   a selector, the filter record, the plug-in's private data word and a result word. */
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

typedef void (*ZelPluginEntry)(
    int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result);

#ifdef __cplusplus
}
#endif
