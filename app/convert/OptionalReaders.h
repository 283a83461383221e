// Puts the optional readers into the picture loader. The program and zeldrive call it once at
// their start.
#pragma once

#include "core/settings/CameraOptions.h"
#include "core/settings/JpmOptions.h"

namespace zel::convert {

void registerOptionalReaders();

// Camera raw pictures are developed with these values from now on.
void useCameraSettings(const core::CameraOptions& cameras);

// JPM documents are read with these pages, scale and layers from now on.
void useJpmSettings(const core::JpmOptions& jpm);

} // namespace zel::convert
