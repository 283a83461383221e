// PNM and PAM: the netpbm family (P1 to P7), read and written. It is the interchange form between
// our converters and netpbm's programs.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <string_view>

namespace zel::pnm {

// Reads P1-P6 (plain or raw, any maxval, 16-bit samples, comments) and P7 (PAM with the tuple
// types BLACKANDWHITE, GRAYSCALE, RGB and their _ALPHA forms). Samples are scaled to 8 bits, or
// kept as 16 bits when maxval exceeds 255.
Result<Raster> read(Bytes file);

// Reads the PNM file that one of our converters made; the converter's failure is passed on.
Result<Raster> readMade(const Result<ByteBuffer>& made);

// A picture read as read() reads it, and the largest sample value that its file's header names
// (1 for bitmaps), for writers that keep the file's own sample depth.
struct PnmPicture
{
    Raster picture;
    int maxval = 0;
};
Result<PnmPicture> readWithMaxval(Bytes file);

// Writes the raw form that fits the raster: P4 for Bit, P5 for grey, P6 for RGB, P7 for RGBA;
// indexed pictures are written as P6 through their palette.
ByteBuffer write(const Raster& picture);

// Writes plain (ASCII) P1, P2 or P3, as some programs want.
ByteBuffer writePlain(const Raster& picture);

// The form of a PNM file that a format's reader promises: plain or raw, a comment line after the
// magic number, and the largest sample value (8-bit samples are scaled down to it).
struct WriteOptions
{
    bool plain = false;
    std::string_view comment; // written as "# comment" when not empty
    int maxval = 255; // 1..255
};

// Writes a Bit, grey, RGB or indexed picture in the given form; other kinds are written as
// write() does, with the comment.
ByteBuffer write(const Raster& picture, const WriteOptions& options);

} // namespace zel::pnm
