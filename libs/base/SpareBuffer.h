// A buffer kept on each thread for the next large file that thread makes. The workers of a batch
// make file after file of about one size, and a fresh buffer costs a page fault and a cleared
// page for every 4 KiB it holds; one given back is used again.
#pragma once

#include "base/Bytes.h"

namespace zel {

// An empty buffer with the room of the one last given back on this thread, if any.
ByteBuffer takeSpareBuffer();

// Keeps the room of `buffer` for this thread's next takeSpareBuffer(), when it is larger than
// the one kept; its bytes are dropped.
void giveBackBuffer(ByteBuffer buffer);

} // namespace zel
