#include "core/settings/OptionalModules.h"

#include <array>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace zel::core {

std::span<const OptionalModules::Probe> OptionalModules::probes()
{
    using M = OptionalModules;
    static const std::array<Probe, 15> table{{
        {&M::hasPaxio, "", ""},
        {&M::hasMrsidHelper, "mrsiddecode", ""},
        {&M::hasDjvuHelper, "ddjvu", "djvulibre-bin"},
        {&M::hasCdHelper, "cdparanoia", "cdparanoia"},
        {&M::hasGdalHelper, "gdal_translate", "gdal-bin"},
        {&M::hasBifsconw, "MP4Box", "gpac"},
        {&M::hasBmfReader, "", ""},
        {&M::hasFifReader, "", ""},
        {&M::hasCadImage, "", ""},
        {&M::hasEcwLibrary, "", ""},
        {&M::hasExrLibrary, "exrtopng", "openexr"},
        {&M::hasPwcLibrary, "", ""},
        {&M::hasSpeexdec, "speexdec", "speex"},
        {&M::hasTimidity, "timidity", "timidity"},
        {&M::hasJpmLibrary, "", ""},
    }};
    return table;
}

std::filesystem::path findProgram(std::string_view program)
{
    if (program.empty())
        return {};
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            std::error_code error;
            const std::filesystem::path candidate
                = std::filesystem::path(std::string(folder)) / std::string(program);
            if (std::filesystem::is_regular_file(candidate, error)
                && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

OptionalModules OptionalModules::probe()
{
    OptionalModules modules;
    for (const Probe& probe : probes())
        modules.*probe.flag = findProgram(probe.program).empty() ? 0 : 1;
    return modules;
}

} // namespace zel::core
