// The optional modules: readers and helper programs that a few formats need. A module is present
// when its reader is built into the program or its program is on PATH. The start-up runs the
// probe once and hands the flags to whoever asks; they do not change during a run.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <string>
#include <string_view>

namespace zel::core {

enum class Module
{
    Pax,
    MrSid,
    DjVu,
    CdRipper,
    GisRasters,
    Bifs,
    BmfReader,
    FifReader,
    CadImages,
    Ecw,
    OpenExr,
    Pwc,
    Speex,
    Timidity,
    Jpm,
};

inline constexpr size_t moduleCount = 15;

class ModuleFlags
{
public:
    bool has(Module module) const { return present_[size_t(module)]; }
    void set(Module module, bool present = true) { present_[size_t(module)] = present; }

private:
    std::bitset<moduleCount> present_;
};

// The name under which the modules page shows a module.
std::string_view moduleName(Module module);

// How each module is found. Rooms that build a reader in add it with `builtIn`; a module may
// instead name a program that is looked up on PATH.
class ModuleProbe
{
public:
    // The programs that stand for modules on a Debian system.
    static ModuleProbe withDebianPrograms();

    void builtIn(Module module, std::function<bool()> present);
    void program(Module module, std::string name);

    ModuleFlags run() const;

private:
    struct Way
    {
        std::function<bool()> builtIn;
        std::string program;
    };
    std::array<Way, moduleCount> ways_;
};

// Whether `name` is an executable file in a folder of PATH.
bool isOnPath(std::string_view name);

} // namespace zel::core
