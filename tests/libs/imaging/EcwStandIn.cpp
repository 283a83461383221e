// A stand-in for the outside ECW library: every file is a grey picture of 5 x 4 pixels whose
// sample is 10 x + 50 y, delivered only for a view of the whole picture.
#include <cstdint>
#include <cstring>

namespace {
uint32_t viewWidth = 0;
uint32_t line = 0;
int view = 0;
} // namespace

extern "C" {
int NCSecwInit()
{
    return 0;
}
void NCSecwShutdown() { }
int NCScbmOpenFileView(const char* path, void** handle)
{
    if (std::strstr(path, "missing"))
        return 2;
    *handle = &view;
    line = 0;
    return 0;
}
int NCScbmGetViewFileInfo(void*, uint32_t* width, uint32_t* height, uint32_t* bands)
{
    *width = 5;
    *height = 4;
    *bands = 1;
    return 0;
}
int NCScbmSetFileView(void*, uint32_t bandCount, const uint32_t*, uint32_t left, uint32_t top,
    uint32_t right, uint32_t bottom, uint32_t width, uint32_t height)
{
    viewWidth = width;
    return bandCount == 1 && left == 0 && top == 0 && right == 4 && bottom == 3 && width == 5
            && height == 4
        ? 0
        : 1;
}
int NCScbmReadViewLineRGB(void*, uint8_t* rgb)
{
    if (line >= 4)
        return 1;
    for (uint32_t x = 0; x < viewWidth; ++x)
        std::memset(rgb + x * 3, static_cast<int>(10 * x + 50 * line), 3);
    ++line;
    return 0;
}
int NCScbmCloseFileView(void*)
{
    return 0;
}
}
