// The route of a conversion's target: which writer family makes it. It follows from the writer of
// the target row chosen (or of the category's first row of the target's extension) and, for the
// film and MPEG extensions, from the category and the source's FormatNumber. It never looks at a
// file.
#pragma once

#include "base/Result.h"
#include "core/formats/Category.h"
#include "core/formats/FormatNumber.h"
#include "core/formats/Route.h"
#include "core/formats/TargetTables.h"

#include <filesystem>

namespace zel::core {

struct TargetRequest
{
    std::filesystem::path target; // the path to write
    Category category = Category::Images;
    FormatNumber source = FormatNumber::Unknown; // the source's number
    const TargetRow* row = nullptr; // the target row chosen
};

// Route::NoRule when no writer family takes the target's extension.
Route targetRoute(const TargetRequest& request);

// The same, with a target that no family takes reported as a failure.
Result<Route> checkedTargetRoute(const TargetRequest& request);

} // namespace zel::core
