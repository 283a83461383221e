// Slide-show files (".dia"): a profile file with the pictures under [FILES] ("0", "1" ... up to
// the first missing or empty key) and the player's choices under [PARAMS].
#pragma once

#include "base/ProfileFile.h"
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

struct SlideShow
{
    std::vector<std::string> files; // full paths, in the order they are shown
    int caption = 0; // 0: the player's window has no title bar
    int opening = 0; // entry transition 0-24; -1 or any other number: none
    int closing = 0; // exit transition 0-10
    int delay = 5; // seconds a picture stays; -1: until a mouse click
};

SlideShow readSlideShow(const ProfileFile& file);
// The file's bytes: [FILES] then [PARAMS], every line ended by CR LF, no blank lines.
std::string slideShowText(const SlideShow& show);

// A missing file gives the defaults and no pictures.
Result<SlideShow> loadSlideShow(const std::filesystem::path& path);
Status saveSlideShow(const SlideShow& show, const std::filesystem::path& path);

// The order the editor lists, saves and plays pictures in: by name without regard to case,
// duplicates kept, equal names in the order they came.
void sortForShow(std::vector<std::string>& files);

} // namespace zel::publish
