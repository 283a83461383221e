// Puts the optional readers into the picture loader. The program and zeldrive call it once at
// their start.
#pragma once

#include "core/settings/Settings.h"

namespace zel::convert {

void registerOptionalReaders();

// Camera raw pictures are developed, and plotter and CAD drawings drawn, with the reading
// settings from now on. The program calls it at its start and after the reading settings change.
void useReadingSettings(const core::Settings& settings);

} // namespace zel::convert
