// A small LZX encoder for the tests: it writes a cabinet whose one folder holds `data` in LZX
// frames of the block kinds given (one block per frame, cycling through `kinds`), with the x86
// CALL translation switched on, so that outside extractors can judge our decoder on every kind.
#pragma once

#include "base/Bytes.h"

#include <string>
#include <vector>

namespace zel::test {

enum class LzxBlock
{
    Verbatim = 1,
    Aligned = 2,
    Uncompressed = 3
};

ByteBuffer lzxCabinet(
    const std::string& name, const ByteBuffer& data, const std::vector<LzxBlock>& kinds);

} // namespace zel::test
