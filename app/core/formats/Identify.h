// Identification of a source file: whether a category lists it, its route (which reader family
// takes it) and its FormatNumber. Each is a pure function of the path, the category and the
// chosen target; the extension table decides most files, and the few ambiguous extensions read
// the file's first bytes, once, from a regular file only. Extensions compare without case.
#pragma once

#include "core/formats/Category.h"
#include "core/formats/FormatNumber.h"
#include "core/formats/Route.h"
#include "core/formats/TargetTables.h"
#include "core/settings/OptionalModules.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace zel::core {

// What identification may ask beyond the file itself.
struct IdentifyContext
{
    OptionalModules modules;
    // Whether a QuickTime film's video is motion JPEG; filled by the film reader. Without it no
    // film counts as motion JPEG.
    std::function<bool(const std::filesystem::path&)> isMotionJpegFilm;

    // The context of this system: these modules, and films asked of FFmpeg.
    static IdentifyContext withFilmReader(OptionalModules modules);
};

// Whether the file list of a category shows the file. The resources category lists files that
// hold icons or pictures to extract.
bool isListed(const std::filesystem::path& path, Category category, const IdentifyContext& context);

// The route of a source. `target` is the target row chosen for the conversion (null when none
// is chosen); films take another route when they are to become films, sounds or pictures.
Route sourceRoute(const std::filesystem::path& path, Category category, const TargetRow* target,
    const IdentifyContext& context);

struct SourceIdentity
{
    Route route;
    FormatNumber number;
    // A batch converts the file only when both are known.
    bool convertible() const
    {
        return route != Route::NotConvertible && number != FormatNumber::Unknown;
    }
};

// Route and number together, with at most one read of the file: what a batch decides by.
SourceIdentity identifySource(const std::filesystem::path& path, Category category,
    const TargetRow* target, const IdentifyContext& context);

// For the tables' own checks: the extensions whose route or number a rule decides.
bool hasRouteRule(std::string_view extension);
bool hasNumberRule(std::string_view extension);

} // namespace zel::core
