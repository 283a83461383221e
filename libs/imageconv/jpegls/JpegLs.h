// JPEG-LS files (ITU-T T.87): a reader of lossless and near-lossless files in any interleave mode,
// with restart markers, preset parameters, mapping tables and the two colour transforms that an
// APP8 "mrfx" segment names, and a lossless writer.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>
#include <vector>

namespace zel::imageconv::jpegls {

// A decoded image: samples 0..maxval, components interleaved, rows top first.
struct Image
{
    int width = 0;
    int height = 0;
    int components = 1;
    int maxval = 255;
    std::vector<uint16_t> samples;
};

Result<Image> decode(Bytes file);

// True when the file's first bytes hold a JPEG-LS frame header (which no other JPEG has).
bool recognises(Bytes head);

// Lossless coding: one plane scan for one component, one line-interleaved scan for several.
Result<ByteBuffer> encode(const Image& image);

// The PNM file of a decoded image with its own maximum value: P5 for one component, P6 for
// three, PAM for the others.
ByteBuffer toPnm(const Image& image);

// A picture for the loader: samples scaled to 8 or 16 bits.
Result<Raster> read(Bytes file);
// A picture written with 8-bit or 16-bit samples as the raster holds them.
Result<ByteBuffer> write(const Raster& picture);
// A JPEG-LS file straight from a P5, P6 or P7 file, keeping its maximum value.
Result<ByteBuffer> writeFromPnm(Bytes file);
// The PNM file of a JPEG-LS file, keeping its maximum value.
Result<ByteBuffer> readToPnm(Bytes file);

} // namespace zel::imageconv::jpegls
