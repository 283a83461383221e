// A small Quantum encoder for the tests: a cabinet whose one folder holds `data` in Quantum frames,
// so that an outside extractor can judge our decoder.
#pragma once

#include "base/Bytes.h"

#include <string>

namespace zel::test {

ByteBuffer quantumCabinet(const std::string& name, const ByteBuffer& data, int windowBits);

} // namespace zel::test
