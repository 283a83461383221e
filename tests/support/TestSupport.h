// Helpers of the tests: sample files, throw-away folders and the outside programs that judge our
// output.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel::test {

// A file below ../shared/samples (or $ZELMORAND_SAMPLES); empty when it is not there, and a test
// that needs it is then skipped.
std::filesystem::path sample(const std::string& relative);

// A fresh folder, removed when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::filesystem::path write(const std::string& name, Bytes data) const;
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The whole text of a file; empty when it cannot be read.
std::string textOf(const std::filesystem::path& file);
// Bytes as a text, for searching written files and judges' output.
std::string textOf(const ByteBuffer& bytes);

// Runs a judge program and returns its standard output; the test fails when it does.
ByteBuffer judge(
    const std::string& program, const std::vector<std::string>& arguments, Bytes input = {});
bool hasProgram(const std::string& program);

// ImageMagick's convert (the real one, not a stand-in on PATH).
std::string convertProgram();

// Writes a 440 Hz tone of 16-bit samples through sox, in the format of the file's extension.
void tone(const std::filesystem::path& file, int rate, int channels, std::string_view seconds);

// Decodes any picture with ImageMagick into 8-bit RGBA.
Raster decodeWithMagick(const std::filesystem::path& file);

// How a picture drawn back from a written file must match the picture written: the very pixels,
// close on average, or the black and white that ImageMagick itself makes of the source.
enum class DrawnAs
{
    Exact,
    Close,
    BlackAndWhite
};

// Checks `drawn` against `picture`, which was read from `source`; Close allows `meanDifference`
// in each channel on average.
void expectDrawnAs(const Raster& drawn, const Raster& picture, DrawnAs how,
    const std::filesystem::path& source, int meanDifference);

// A picture of the given kind with a pattern that shows swapped channels, flips and shifts.
Raster testPicture(int width, int height, PixelKind kind);

// The name of a case of a table, as GoogleTest and ctest show it: the letters and digits of
// `text` (any other run of characters becomes one underscore), or "Empty".
std::string caseName(std::string_view text);
// A pixel kind's name, for the names of cases.
std::string kindName(PixelKind kind);

} // namespace zel::test
