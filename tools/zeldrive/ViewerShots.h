// The viewer's windows for `zeldrive windows`, each over a picture drawn here.
#pragma once

#include "core/settings/Settings.h"

#include <QWidget>

#include <memory>

namespace zel::drive {

enum class ViewerShot
{
    Window,
    SaveAs,
    Resize,
    PresetResize,
    Rotate,
    Shear,
    FrameChooser,
    HexView,
    Telephones,
    Histogram,
    ReplaceColour,
    ColourPicker,
    Pencil,
    TransparentPencil,
    TextEffects,
    ColourInfo,
    AddText,
    Palette,
    Mask,
    Signature,
    Paste,
    RedEye,
    Morph,
    Canvas,
    Density,
    Pointer,
    PrintOptions,
    SelfShowing,
};

std::unique_ptr<QWidget> viewerShot(ViewerShot shot, core::Settings& settings);

} // namespace zel::drive
