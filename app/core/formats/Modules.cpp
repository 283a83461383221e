/*
 * Finds out which optional modules are present and gives their display names. A ModuleProbe is
 * first filled with built-in tests and program names; run() then goes through its slots and
 * returns separate flags, asking isOnPath about the programs. The Module value is the index into
 * the names, the ways and the flags alike.
 */
#include "core/formats/Modules.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zel::core {

std::string_view moduleName(Module module)
{
    // The order must follow Module, since its value is the index.
    static constexpr std::array<std::string_view, moduleCount> names{
        "PAX",
        "MrSID",
        "DjVu",
        "CD",
        "GIS rasters",
        "BIFS",
        "BMF",
        "FIF",
        "CAD",
        "ECW",
        "OpenEXR",
        "PWC",
        "Speex",
        "MIDI (timidity)",
        "JPM",
    };
    return names[size_t(module)];
}

ModuleProbe ModuleProbe::withDebianPrograms()
{
    ModuleProbe probe;
    probe.program(Module::DjVu, "ddjvu");
    probe.program(Module::GisRasters, "gdal_translate");
    probe.program(Module::Speex, "speexdec");
    probe.program(Module::Timidity, "timidity");
    probe.program(Module::CdRipper, "cdparanoia");
    return probe;
}

void ModuleProbe::builtIn(Module module, std::function<bool()> present)
{
    ways_[size_t(module)].builtIn = std::move(present);
}

void ModuleProbe::program(Module module, std::string name)
{
    ways_[size_t(module)].program = std::move(name);
}

ModuleFlags ModuleProbe::run() const
{
    ModuleFlags flags;
    for (size_t index = 0; index < moduleCount; ++index) {
        const Way& way = ways_[index];
        // Either way is enough. The first check matters, as calling an empty std::function throws.
        const bool present
            = (way.builtIn && way.builtIn()) || (!way.program.empty() && isOnPath(way.program));
        flags.set(Module(index), present);
    }
    return flags;
}

bool isOnPath(std::string_view name)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return false;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // From "/usr/bin:/bin" this leaves "/bin"; after the last folder nothing is left and the
        // loop ends.
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        // Folders can carry execute permission too, so the file type is tested as well.
        if (std::filesystem::is_regular_file(candidate, error)
            && ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace zel::core
