/* A plug-in with a fault: "Example/Fault" writes to address 0 in its About and in its run. */
#include "imaging/plugin/PluginApi.h"

/* Keeps a symbol visible to the host even if the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

/* The length leaves out its own four bytes: a head of 10, then properties of 24, 22 and 22 bytes
   make 78. A changed name changes this sum. */
EXPORT const unsigned char zel_pipl[] = {
    ZEL_PIPL_U32(78),
    0,
    0,
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(3),
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('c', 'a', 't', 'g'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(8),
    7,
    'E',
    'x',
    'a',
    'm',
    'p',
    'l',
    'e',
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('n', 'a', 'm', 'e'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(6),
    5,
    'F',
    'a',
    'u',
    'l',
    't',
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('w', 'x', '8', '6'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(6),
    'f',
    'a',
    'u',
    'l',
    't',
    0,
};
EXPORT const uint32_t zel_pipl_size = sizeof zel_pipl;

EXPORT void fault(int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    (void)record;
    (void)data;
    *result = 0;
    /* The result is already 0, so only the crash reports the failure; volatile keeps the compiler
       from dropping the write. */
    if (selector == zelSelectorAbout || selector == zelSelectorStart)
        *(volatile int*)0 = 1;
}
