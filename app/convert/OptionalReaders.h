// Puts the optional readers into the picture loader. The program and zeldrive call it once at
// their start.
#pragma once

#include "core/settings/CameraOptions.h"
#include "core/settings/DxfOptions.h"
#include "core/settings/FromTxtOptions.h"
#include "core/settings/HpglOptions.h"

namespace zel::convert {

// Plotter and CAD drawings and text files are drawn with these reading settings from now on: the
// program sets them at its start and after the reading settings dialog.
void useDrawingSettings(
    const core::DxfOptions& dxf, const core::HpglOptions& hpgl, const core::FromTxtOptions& text);

void registerOptionalReaders();

// Camera raw pictures are developed with these values from now on.
void useCameraSettings(const core::CameraOptions& cameras);

} // namespace zel::convert
