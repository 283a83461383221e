// The line between the camera raw door and the module Zraw, which holds every call into LibRaw.
// LibRaw and the libraries it brings are slow to load, so the program does not link them: the
// module is opened the first time a raw picture is read.
#pragma once

#include "readers/CameraRaw.h"

namespace zel::readers {

class RawModule
{
public:
    virtual ~RawModule() = default;
    // Called in the reader's child process: develops the file and writes its width, height and
    // RGB samples to `out`, or two zero words and LibRaw's message, and ends the child.
    [[noreturn]] virtual void develop(const char* path, const RawDevelopment& development, int out)
        = 0;
};

// The module's one entry, found by name.
inline constexpr const char* rawModuleEntry = "zelRawModule";

} // namespace zel::readers
