// netpbm's conversions, run as child processes: the picture goes in on standard input as raw PNM
// and the result comes back on standard output. Each writer says which kind of picture its program
// accepts, so that it is given a bitmap, a grey picture or few enough colours.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::imageconv::netpbm {

// What a netpbm writer accepts.
enum class Input
{
    Any, // PBM, PGM or PPM as the picture is
    Bitmap, // PBM only
    Gray, // PGM only
    Colour, // PPM only
    SixteenColours, // PPM of at most 16 colours
    ManyColours, // PPM of at most 256 colours
};

// Runs `program` with `arguments` on `input`; fails with netpbm's own message when it does. With
// an output file the program writes there and the result is empty.
Result<ByteBuffer> run(const std::string& program, const std::vector<std::string>& arguments,
    Bytes input, const std::filesystem::path& outputFile = {});

// A netpbm reader: the file's bytes in, the PNM picture that the program writes out.
Result<Raster> read(
    const std::string& program, Bytes file, const std::vector<std::string>& arguments = {});

// A netpbm writer: the picture in the kind the program accepts, the file's bytes out.
Result<ByteBuffer> write(const std::string& program, const Raster& picture, Input input,
    const std::vector<std::string>& arguments = {});

} // namespace zel::imageconv::netpbm
