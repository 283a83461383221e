#include "core/formats/Identify.h"

#include "core/formats/IdentifyFacts.h"

namespace zel::core {

SourceIdentity identifySource(const std::filesystem::path& path, Category category,
    const TargetRow* target, const IdentifyContext& context)
{
    const detail::Facts facts(path, category, target, context);
    const std::string lower = detail::lowerExtension(path);
    return {detail::routeOf(lower, facts), detail::numberOf(lower, facts)};
}

} // namespace zel::core
