// The pixel codings that PDF and PostScript readers both undo with their decoding filters: LZW
// (early change, codes of 9 to 12 bits) and run lengths.
#pragma once

#include "base/Bytes.h"

namespace zel::pdf {

ByteBuffer lzwEncode(Bytes data);
ByteBuffer runLengthEncode(Bytes data);

} // namespace zel::pdf
