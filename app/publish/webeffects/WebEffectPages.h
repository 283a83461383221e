// Web-effect pages: a button that changes its picture under the pointer, a picture that follows
// the pointer, and a picture that opens enlarged in its own window when clicked. Each page is
// written with the line ends asked for, and its pictures are copied beside it.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

enum class WebEffect
{
    Rollover = 0,
    CursorTrail = 1,
    Zoom = 2
};

enum class LineEnd
{
    Windows = 0, // CR LF
    Unix = 1, // LF
    Mac = 2 // CR
};

// The pages for pictures beside them, named by their file names.
std::string rolloverPage(const std::string& button, const std::string& over, LineEnd lineEnd);
std::string cursorTrailPage(const std::string& picture, LineEnd lineEnd);
std::string zoomPage(
    const std::string& picture, int width, int height, int factor, LineEnd lineEnd);

struct WebEffectRequest
{
    WebEffect effect = WebEffect::Rollover;
    std::filesystem::path page; // the page to write; ".html" is added to a name without extension
    std::filesystem::path first; // the button, trail or zoom picture
    std::filesystem::path over; // the rollover picture
    int width = 0; // the zoom picture's size; 0 reads it from the file
    int height = 0;
    int factor = 2;
    LineEnd lineEnd = LineEnd::Windows;
};

// Copies the pictures beside the page (a picture already there is used as it is; another file
// of the same name is left alone and the copy takes a free name), then writes the page.
Result<std::filesystem::path> writeWebEffectPage(const WebEffectRequest& request);

} // namespace zel::publish
