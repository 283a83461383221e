// The block codecs of cabinet folders. A codec lives for one folder and decodes its data blocks
// in order, each block to exactly the size that the block announces; the history that later
// blocks refer to stays inside the codec.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <memory>

namespace zel::archive::cab {

class BlockCodec
{
public:
    virtual ~BlockCodec() = default;
    virtual Status decode(Bytes input, std::span<std::byte> output) = 0;
};

// The largest uncompressed size of one data block.
constexpr size_t largestBlock = 32768;

std::unique_ptr<BlockCodec> makeMszip();
// `windowBits` 15 to 21.
Result<std::unique_ptr<BlockCodec>> makeLzx(int windowBits);
// `windowBits` 10 to 21.
Result<std::unique_ptr<BlockCodec>> makeQuantum(int windowBits);

} // namespace zel::archive::cab
