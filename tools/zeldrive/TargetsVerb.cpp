// zeldrive targets CATEGORY: one line a target row, with its number, its extension and whether
// this system can write it.
#include "Verbs.h"

#include "convert/WriterTable.h"
#include "core/formats/TargetTables.h"
#include "core/formats/Writers.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace zel::drive {

namespace {

std::optional<core::Category> categoryNamed(std::string_view name)
{
    if (name == "images")
        return core::Category::Images;
    if (name == "audio")
        return core::Category::Audio;
    if (name == "video")
        return core::Category::Video;
    if (name == "text")
        return core::Category::Text;
    return std::nullopt;
}

} // namespace

int targetsVerb(const Arguments& arguments, const core::Settings&)
{
    const auto category = categoryNamed(arguments[0]);
    if (!category) {
        std::fprintf(
            stderr, "no category %s: images, audio, video or text\n", arguments[0].c_str());
        return 1;
    }
    // The conversion engine knows every writer of its own and of the rooms that registered one.
    core::WriterRegistry writers;
    convert::addWriterIds(writers);
    const auto rows = core::targetRows(*category);
    for (size_t index = 0; index < rows.size(); ++index) {
        const core::TargetRow& row = rows[index];
        std::printf("%zu\t%.*s\t%s\n", index, int(row.extension.size()), row.extension.data(),
            core::isAvailable(row, writers) ? "available" : "unavailable");
    }
    return 0;
}

} // namespace zel::drive
