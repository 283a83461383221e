// The memory that ImageMagick takes for pixel stores and other aligned blocks. Every block starts
// at zero, so that the pixels a damaged file does not hold are black, never memory used before.
#pragma once

#include <cstddef>

namespace zel::magick {

// Hands ImageMagick's aligned blocks to the functions below; called once, before the library
// takes any memory.
void takeAlignedMemoryFromUs();

// A block of `size` bytes at a multiple of `alignment` (a power of two), all zero; null when
// there is no memory for it. A large block is a private mapping of its own: the system gives its
// pages cleared when they are first touched and takes them back whole when the block goes.
void* acquireClearedBlock(size_t size, size_t alignment) noexcept;
void releaseClearedBlock(void* block) noexcept;

} // namespace zel::magick
