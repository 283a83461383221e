// The facts that one identification works from, shared by the route and number rules. Internal
// to the identification files.
#pragma once

#include "core/formats/FileHead.h"
#include "core/formats/Identify.h"

#include <optional>
#include <string>

namespace zel::core::detail {

// What one identification knows: the file's head is read the first time a rule asks for it.
class Facts
{
public:
    Facts(const std::filesystem::path& path, Category category, const TargetRow* target,
        const IdentifyContext& context)
        : path(path)
        , category(category)
        , target(target)
        , context(context)
    {
    }

    const FileHead& head() const
    {
        if (!head_)
            head_ = FileHead::read(path);
        return *head_;
    }

    bool targetIs(std::string_view extension) const
    {
        return target && target->extension == extension;
    }
    bool targetIsMpeg() const
    {
        return target
            && (target->number == FormatNumber::Mpeg || target->number == FormatNumber::M2v
                || target->number == FormatNumber::Mp2);
    }
    bool isMotionJpegFilm() const
    {
        return head().opened() && context.isMotionJpegFilm && context.isMotionJpegFilm(path);
    }

    const std::filesystem::path& path;
    const Category category;
    const TargetRow* const target;
    const IdentifyContext& context;

private:
    mutable std::optional<FileHead> head_;
};

// The route and number of an extension (lower case, with its dot, empty for none).
Route routeOf(const std::string& lower, const Facts& facts);
FormatNumber numberOf(const std::string& lower, const Facts& facts);

std::string lowerExtension(const std::filesystem::path& path);

} // namespace zel::core::detail
