#pragma once

#include "zelread/Output.h"

namespace zelread {

// Draws the entities of a DXF drawing, scaled so that its longer side is 1024 pixels, black
// (or the entity's colour) on white, and gives the picture as PNG.
Output drawDrawing(const char* path);

} // namespace zelread
