#include "core/settings/OptionalModules.h"

#include <array>
#include <string>

namespace zel::core {

std::span<const OptionalModules::Probe> OptionalModules::probes()
{
    using M = OptionalModules;
    static const std::array<Probe, 15> table{{
        {&M::hasPaxio, "", ""},
        {&M::hasMrsidHelper, "", ""},
        {&M::hasDjvuHelper, "ddjvu", "djvulibre-bin"},
        {&M::hasCdHelper, "cdparanoia", "cdparanoia"},
        {&M::hasGdalHelper, "gdal_translate", "gdal-bin"},
        {&M::hasBifsconw, "MP4Box", "gpac"},
        {&M::hasBmfReader, "", ""},
        {&M::hasFifReader, "", ""},
        {&M::hasCadImage, "", ""},
        {&M::hasEcwLibrary, "", ""},
        {&M::hasExrLibrary, "exrheader", "openexr"},
        {&M::hasPwcLibrary, "", ""},
        {&M::hasSpeexdec, "speexdec", "speex"},
        {&M::hasTimidity, "timidity", "timidity"},
        {&M::hasJpmLibrary, "", ""},
    }};
    return table;
}

OptionalModules OptionalModules::probe()
{
    OptionalModules modules;
    for (const Probe& probe : probes())
        modules.*probe.flag = !probe.program.empty() && !findProgram(probe.program).empty();
    return modules;
}

} // namespace zel::core
