// Our own codecs in the loader and the writer table: every format that Zgraphc reads becomes a
// reader row, every one it writes the writer of its "imageconv.<extension>" target rows.
#pragma once

namespace zel::convert {

// Registers them once; later calls do nothing. The loader and the writer table call it.
void registerOwnCodecs();

} // namespace zel::convert
