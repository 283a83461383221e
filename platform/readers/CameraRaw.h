// Camera raw pictures, developed by LibRaw in a child process with a time limit, so that a hostile
// file costs one picture, not the program.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace zel::readers {

// How a raw picture is developed: the values of the "Cameras" settings group.
struct RawDevelopment
{
    bool autoWhiteBalance = false;
    bool cameraWhiteBalance = false;
    double red = 1.0; // scales the red channel against daylight
    double blue = 1.0;
    double brightness = 0.85;
    double gamma = 0.60; // the power of the output curve
};

// Reads the texts of the settings; a text that is no number keeps the default.
RawDevelopment rawDevelopment(bool autoWhiteBalance, bool cameraWhiteBalance, std::string_view red,
    std::string_view blue, std::string_view brightness, std::string_view gamma);

// The development that the loader uses; the program sets it from its settings.
void useRawDevelopment(const RawDevelopment& development);
RawDevelopment currentRawDevelopment();

// Whether the extension is one of the camera raw formats.
bool isCameraRawExtension(std::string_view extension);

Result<Raster> readCameraRaw(const std::filesystem::path& path, const RawDevelopment& development,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(60));

} // namespace zel::readers
