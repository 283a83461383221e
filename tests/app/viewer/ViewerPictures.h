// Pictures of the viewer's tests, and the judges' view of them.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace zel::viewer::test {

// An opaque picture whose pixels all differ in a pattern that shows flips and shifts.
QImage patternPicture(int width, int height);
// Writes a picture as PNG for the judges.
std::filesystem::path writePng(const QImage& picture, const std::filesystem::path& path);
// Decodes a file with ImageMagick's convert into 8-bit RGBA.
QImage decodedByMagick(const std::filesystem::path& file);
// The number of pixels in which two pictures of one size differ.
int differingPixels(const QImage& first, const QImage& second);
int distinctColours(const QImage& picture);
double meanBrightness(const QImage& picture);
double brightnessSpread(const QImage& picture);

} // namespace zel::viewer::test
