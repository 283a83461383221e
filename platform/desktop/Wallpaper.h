// The desktop's wallpaper, set through whichever desktop answers: GNOME's settings, Plasma's tool
// or Xfce's settings. The picture the desktop showed before is remembered, so that it can be put
// back, and a second wallpaper never overwrites the file of the one before it.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zel::desktop {

enum class WallpaperStyle
{
    Tile,
    Centre,
    Stretch,
};

// Runs one desktop tool; tests give their own.
struct ToolRun
{
    bool started = false;
    int exitCode = -1;
    std::string output;
};
using ToolRunner = std::function<ToolRun(const std::string&, const std::vector<std::string>&)>;
ToolRunner systemTools();

class Wallpaper
{
public:
    // `folder` keeps the wallpaper files and the name of the previous one.
    Wallpaper(std::filesystem::path folder, ToolRunner tools = systemTools());

    // The wallpaper the desktop shows now; empty when no desktop answers.
    std::filesystem::path current() const;
    // Makes an already written picture file the wallpaper; the one shown before is remembered.
    Status set(const std::filesystem::path& picture, WallpaperStyle style);
    // A free file name for the next wallpaper picture, never the current nor the previous one.
    std::filesystem::path nextPictureFile(const std::string& extension) const;
    // Swaps the wallpaper with the one before it.
    Status restorePrevious();
    std::filesystem::path previous() const;

private:
    std::filesystem::path folder_;
    ToolRunner tools_;
    Status apply(const std::filesystem::path& picture, std::optional<WallpaperStyle> style) const;
    void remember(const std::filesystem::path& previous) const;
};

} // namespace zel::desktop
