// ZX Spectrum screens: 6144 bytes of bitmap in the machine's interleaved line order and 768
// colour attributes, read from screen files and from the first screen block of a tape image, and
// written as a tape holding one screen.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::zx {

constexpr size_t screenSize = 6912;

// The offset of the bitmap byte for pixel row y (0..191) and byte column c (0..31).
constexpr size_t bitmapOffset(int y, int column)
{
    return size_t((y / 64) * 2048 + (y & 7) * 256 + ((y / 8) & 7) * 32 + column);
}

// A screen in the display's palette (bright colours 255, others 191); short data is a cut-off
// screen and fails.
Result<Raster> drawScreen(Bytes screen);

// A screen file, a .tap or a .tzx tape (told apart by their content).
Result<Raster> read(Bytes file);
// A .zxs file: a second screen, when there is one, is drawn over the first.
Result<Raster> readZxs(Bytes file);
// A .tap tape of one screen: black pixels become ink on white paper.
Result<ByteBuffer> writeTap(const Raster& picture);
// The screen itself, 6912 bytes: black ink on white paper.
Result<ByteBuffer> writeScreen(const Raster& picture);

// A 48K snapshot whose memory holds the screen and a program that waits for ever, so that an
// emulator that loads it shows the picture: the .sna layout (27-byte header, the return address
// on the stack) or the .z80 one (version 1: 30-byte header, memory stored plainly).
enum class Snapshot
{
    Sna,
    Z80,
    Sp, // the "Spectrum" (VGASPEC) emulator's: a 38-byte header, then the 48K
};
Result<ByteBuffer> writeSnapshot(const Raster& picture, Snapshot layout);

// The screen that a snapshot's memory holds, as the machine shows it: .sna (27 bytes of
// registers, then the memory from 0x4000, 48K or 128K), .z80 (versions 1 to 3, memory plain or
// packed; the screen is page 8, the first 16K of RAM) or .sp (38 bytes, then a block at its load
// address).
Result<Raster> readSnapshot(Bytes file, Snapshot layout);

} // namespace zel::imageconv::zx
