// Zshellmagick: what the context menu does with pictures. It reads through the program's one
// picture loader and converts through the conversion engine with the target row of the chosen
// extension, so that the menu writes exactly what the main window would.
#pragma once

#include "base/Result.h"
#include "convert/Conversion.h"
#include "core/settings/Settings.h"
#include "magick/Image.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel::shell {

namespace fs = std::filesystem;

// The pictures the menu is offered for, by extension (lower case, with the dot).
bool isShellImageExtension(std::string_view extension);

// The menu's own list of targets: `image_type` indexes it.
struct ShellTarget
{
    std::string_view extension;
    std::string_view text; // as the convert dialog's list shows it
};
std::span<const ShellTarget> shellTargets();

// The advanced options of a conversion, kept for the run only. Until the dialog is confirmed
// they change nothing.
struct Enhancements
{
    int colourSpace = 2; // an index of colourSpaceNames(); 2 is RGB
    bool resize = false;
    int width = 0; // 0 keeps the proportion with the other side
    int height = 0;
    bool keepAspect = false;
    int filter = 9; // an index of filterNames(); 9 is Lanczos
};
std::span<const std::string_view> colourSpaceNames();
std::span<const std::string_view> filterNames();

// The ImageMagick options that the enhancements ask for, in the order they are applied.
std::vector<std::string> enhancementOptions(const Enhancements& enhancements);

// A thumbnail fitted into a box, and the size of the picture it was made of.
struct Thumbnail
{
    magick::Image picture;
    int width = 0;
    int height = 0;
};
Result<Thumbnail> makeThumbnail(const fs::path& path, int boxWidth, int boxHeight);

// The first frame of a picture at its own size.
Result<magick::Image> loadWhole(const fs::path& path);

// Converts the files as the Shell settings say: the target of `image_type`, into
// `target_folder` or beside each source, with the enhancements when `activate` is set. A target
// that would be its own source is refused.
std::vector<convert::FileOutcome> convertWithShellSettings(const std::vector<fs::path>& files,
    const core::Settings& settings, const Enhancements& enhancements, convert::Questions& questions,
    convert::Progress& progress);

} // namespace zel::shell
