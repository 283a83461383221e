// A sample sheet of a font file (TrueType, OpenType, Type 1, Windows bitmap fonts ...), drawn with
// FreeType: its name, its letters and digits, and a line at each of several sizes.
#pragma once

#include "zelread/Output.h"

namespace zelread {

// The sheet as PNG bytes.
Output drawFontSample(const char* path);

} // namespace zelread
