/* The smallest filter plug-in: "Example/Negate" turns every sample s into 255 - s, the whole
   picture at once. Written from PluginApi.h alone, as a plug-in author would. */
#include "imaging/plugin/PluginApi.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT const unsigned char zel_pipl[] = {
    ZEL_PIPL_U32(118), /* the description's length */
    0,
    0,
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(5), /* version 0, five properties */
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('k', 'i', 'n', 'd'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(4),
    ZEL_PIPL_KEY('8', 'B', 'F', 'M'),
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
    ZEL_PIPL_U32(7),
    6,
    'N',
    'e',
    'g',
    'a',
    't',
    'e',
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('m', 'o', 'd', 'e'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(2),
    0x10,
    0x00, /* RGB, high byte first */
    ZEL_PIPL_KEY('8', 'B', 'I', 'M'),
    ZEL_PIPL_KEY('w', 'x', '8', '6'),
    ZEL_PIPL_U32(0),
    ZEL_PIPL_U32(7),
    'n',
    'e',
    'g',
    'a',
    't',
    'e',
    0,
};
EXPORT const uint32_t zel_pipl_size = sizeof zel_pipl;

EXPORT void negate(int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    (void)data;
    *result = 0;
    if (selector == zelSelectorStart) {
        /* Ask for the whole picture, all three planes, in and out. */
        record->inRect = record->filterRect;
        record->outRect = record->filterRect;
        record->inLoPlane = record->outLoPlane = 0;
        record->inHiPlane = record->outHiPlane = 2;
    } else if (selector == zelSelectorContinue) {
        const int rows = record->outRect.bottom - record->outRect.top;
        const int bytes = (record->outRect.right - record->outRect.left) * 3;
        for (int y = 0; y < rows; ++y) {
            const unsigned char* in = (const unsigned char*)record->inData + y * record->inRowBytes;
            unsigned char* out = (unsigned char*)record->outData + y * record->outRowBytes;
            for (int x = 0; x < bytes; ++x)
                out[x] = (unsigned char)(255 - in[x]);
        }
        /* Nothing more to ask for. */
        record->inRect.top = record->inRect.bottom = 0;
        record->outRect.top = record->outRect.bottom = 0;
    }
}
