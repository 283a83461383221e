/* A plug-in whose only filter, "Example/Newer", needs interface version 4.1. */
#include "imaging/plugin/PluginApi.h"

#define EXPORT __attribute__((visibility("default")))

/* The length counts what follows it: 10 + 24 + 22 + 20 + 22 = 98. The version property holds the
   major number in its upper half and the minor in its lower, so 0x00040001 is 4.1. */
EXPORT const unsigned char zel_pipl[] = {
    ZEL_PIPL_U32(98),
    0,
    0,
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(4),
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
    'N',
    'e',
    'w',
    'e',
    'r',
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('v', 'e', 'r', 's'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(4),
    ZEL_PIPL_U32(0x00040001),
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('w', 'x', '8', '6'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(6),
    'n',
    'e',
    'w',
    'e',
    'r',
    0,
};
EXPORT const uint32_t zel_pipl_size = sizeof zel_pipl;

/* Reports success for every selector, so a refusal can only come from the host's version check. */
EXPORT void newer(int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    (void)selector;
    (void)record;
    (void)data;
    *result = 0;
}
