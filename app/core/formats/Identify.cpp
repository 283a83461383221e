/*
 * Builds one Facts for a file and hands it, with the lower-case extension, to the route rules and
 * then the number rules, so that both share a single read of the head.
 */
#include "core/formats/Identify.h"

#include "core/formats/IdentifyFacts.h"
#include "media/Film.h"

namespace zel::core {

IdentifyContext IdentifyContext::withFilmReader(OptionalModules modules)
{
    return {modules, [](const std::filesystem::path& path) { return media::isMotionJpeg(path); }};
}

SourceIdentity identifySource(const std::filesystem::path& path, Category category,
    const TargetRow* target, const IdentifyContext& context)
{
    const detail::Facts facts(path, category, target, context);
    const std::string lower = detail::lowerExtension(path);
    return {detail::routeOf(lower, facts), detail::numberOf(lower, facts)};
}

} // namespace zel::core
