#pragma once

#include "zelread/Output.h"

namespace zelread {

// The streams of a compound document (the structured storage of office files, thumbnail caches
// and many editors' own files), each whole, one after the other. In the file their sectors are
// scattered, so the pictures that they hold can be found only in this form.
Output joinStreams(const char* path);

} // namespace zelread
