// The program's own icons, drawn as SVG so that they stay sharp at every size and density.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace zel::resources {

// The icon of that name ("open", "convert", "folder-add" ...); an empty icon for an unknown name.
QIcon icon(std::string_view name);
// The icon drawn at `size` device-independent pixels for a screen of that pixel ratio.
QPixmap pixmap(std::string_view name, int size, qreal devicePixelRatio = 1.0);
// True when the set holds an icon of that name.
bool hasIcon(std::string_view name);

} // namespace zel::resources
