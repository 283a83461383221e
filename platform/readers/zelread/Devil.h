#pragma once

#include "zelread/Output.h"

namespace zelread {

// Reads the file with DevIL and gives it as PNG, with its alpha.
Output readWithDevil(const char* path);

} // namespace zelread
