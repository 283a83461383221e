/*
 * Answers whether a target row can be written on this system, by asking the source that its writer
 * kind points to: ImageMagick, the registry or PATH.
 */
#include "core/formats/Writers.h"

#include "base/ChildProcess.h"
#include "core/settings/OptionalModules.h"
#include "magick/Image.h"

namespace zel::core {

void WriterRegistry::add(std::string id, std::function<bool()> ready)
{
    // Adding an id a second time replaces its earlier check.
    writers_.insert_or_assign(std::move(id), std::move(ready));
}

bool WriterRegistry::has(std::string_view id) const
{
    const auto found = writers_.find(id);
    // An empty check counts as ready. It is tested before the call because calling an empty
    // std::function throws.
    return found != writers_.end() && (!found->second || found->second());
}

bool isAvailable(const TargetRow& row, const WriterRegistry& writers)
{
    switch (row.writer.kind) {
    case WriterKind::Magick:
        return magick::canWrite(row.writer.name);
    case WriterKind::Own:
        return writers.has(row.writer.name);
    case WriterKind::Program:
        return !findProgram(std::string(row.writer.name)).empty();
    case WriterKind::Unavailable:
        break;
    }
    return false;
}

} // namespace zel::core
