#pragma once

#include "zelread/Output.h"

namespace zelread {

// Draws the entities of a DXF drawing black (or the entity's colour) on white, scaled so that
// the picture is `width` pixels wide (0: its longer side is 1024 pixels), and gives it as PNG.
Output drawDrawing(const char* path, int width);

} // namespace zelread
