/*
 * Finds out which optional helpers this machine has. probe() walks the table from probes() and
 * sets one flag for each row.
 */
#include "core/settings/OptionalModules.h"

#include <dlfcn.h>

#include <array>
#include <string>

namespace zel::core {

std::span<const OptionalModules::Probe> OptionalModules::probes()
{
    using M = OptionalModules;
    // The size must match the number of rows: a spare element would hold a null member pointer,
    // which probe() would then dereference.
    static const std::array<Probe, 15> table{{
        {&M::hasPaxio, "", ""},
        {&M::hasMrsidHelper, "", ""},
        {&M::hasDjvuHelper, "ddjvu", "djvulibre-bin"},
        {&M::hasCdHelper, "cdparanoia", "cdparanoia"},
        {&M::hasGdalHelper, "gdal_translate", "gdal-bin"},
        {&M::hasBifsconw, "MP4Box", ""}, // Debian 12 packages no MP4Box
        {&M::hasBmfReader, "", ""},
        {&M::hasFifReader, "", "", "libdeco32.so"},
        {&M::hasCadImage, "", ""},
        {&M::hasEcwLibrary, "", "", "libNCSEcw.so"},
        {&M::hasExrLibrary, "exrheader", "openexr"},
        {&M::hasPwcLibrary, "pwcdecode", ""},
        {&M::hasSpeexdec, "speexdec", "speex"},
        {&M::hasTimidity, "timidity", "timidity"},
        {&M::hasJpmLibrary, "", "", "libzjpm.so"},
    }};
    return table;
}

namespace {

bool libraryLoads(std::string_view library)
{
    // The view is copied into a string because dlopen needs a terminated name.
    void* handle = ::dlopen(std::string(library).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    // The handle is already closed; only the answer is kept.
    return true;
}

} // namespace

OptionalModules OptionalModules::probe()
{
    OptionalModules modules;
    // The library is tried only if no program was found. A row with neither name leaves its flag
    // at 0.
    for (const Probe& probe : probes())
        modules.*probe.flag = (!probe.program.empty() && !findProgram(probe.program).empty())
            || (!probe.library.empty() && libraryLoads(probe.library));
    return modules;
}

} // namespace zel::core
