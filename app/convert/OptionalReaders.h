// Puts the optional readers into the picture loader. The program and zeldrive call it once at
// their start.
#pragma once

#include "core/settings/Settings.h"

namespace zel::convert {

void registerOptionalReaders();

// Camera raw pictures are developed, plotter and CAD drawings and text files drawn, and JPM
// documents decoded with the reading settings from now on. The program calls it at its start and
// after the reading settings change.
void useReadingSettings(const core::Settings& settings);

} // namespace zel::convert
