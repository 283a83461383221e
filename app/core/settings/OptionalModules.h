// OptionalModules: the readers and helper programs that the program uses when they are there.
// A flag is set at start when the module is built in, or its program is found on PATH or its
// library by the dynamic loader, and does not change during the run; the readers that need a
// missing module say so when a file needs it.
#pragma once

#include "base/ChildProcess.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zel::core {

struct OptionalModules
{
    int hasPaxio = 0;
    int hasMrsidHelper = 0;
    int hasDjvuHelper = 0;
    int hasCdHelper = 0;
    int hasGdalHelper = 0;
    int hasBifsconw = 0;
    int hasBmfReader = 0;
    int hasFifReader = 0;
    int hasCadImage = 0;
    int hasEcwLibrary = 0;
    int hasExrLibrary = 0;
    int hasPwcLibrary = 0;
    int hasSpeexdec = 0;
    int hasTimidity = 0;
    int hasJpmLibrary = 0;

    struct Probe
    {
        int OptionalModules::*flag;
        std::string_view program; // looked for on PATH; empty: no such program on this system
        std::string_view package; // the Debian package that brings it
        std::string_view library = {}; // or a library that the dynamic loader finds
    };
    // One row a module, in the order the modules page lists them.
    static std::span<const Probe> probes();

    // Looks for every program on PATH and every library on the loader's path.
    static OptionalModules probe();
};

// The full path of a program found on PATH, or empty; for names held as views.
inline std::filesystem::path findProgram(std::string_view program)
{
    return zel::findProgram(std::string(program));
}

} // namespace zel::core
