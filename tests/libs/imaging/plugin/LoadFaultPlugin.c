/* A plug-in that faults as soon as it is loaded: its load-time code writes to address 0. */
#include "imaging/plugin/PluginApi.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT const unsigned char zel_pipl[] = {ZEL_PIPL_U32(0)};
EXPORT const uint32_t zel_pipl_size = sizeof zel_pipl;

static int* volatile nowhere;

__attribute__((constructor)) static void faultOnLoad(void)
{
    *nowhere = 1;
}
