// What the settings groups ask of a conversion: the writer options of a target row, the frames
// of a source to read, and the rows of the target lists.
#pragma once

#include "convert/Writers.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"

#include <string_view>
#include <utility>

namespace zel::convert {

using core::Category;

// The writer options of a target row from the settings groups.
TargetOptions targetOptionsFrom(const core::Settings& settings, const core::TargetRow& row);

// The row of the image target list, or null.
const core::TargetRow* imageTarget(int index);

// The row of a category's target list that writes this extension (".tif" is plain TIFF, not the
// pyramid), or -1.
int targetRowFor(Category category, std::string_view extension);

// The frames that the GIF, TIFF, PDF, PostScript and icon settings choose of a source with this
// extension, as {first, count}; {0, 0} for all.
std::pair<int, int> sourceFramesFrom(const core::Settings& settings, std::string_view extension);

// Whether a batch of this category rebuilds each source's folder path below the target folder:
// the images' switch does so for pictures, sounds and films, and audio and video have their own
// as well; texts never do.
bool recreatesSourcePath(const core::MainSettings& main, Category category);

} // namespace zel::convert
