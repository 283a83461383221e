// The category of files that the main window shows (the application core's numbering): it picks
// the source filter, the target list, the listing and the conversion path.
#pragma once

#include "core/formats/Category.h"

#include <array>
#include <cstddef>

namespace zel::browser {

using Category = core::Category;

// The category tab reads 图像, 视频, 音频, 文本, 资源 from left to right.
inline constexpr std::array<Category, 5> tabOrder{
    Category::Images, Category::Video, Category::Audio, Category::Text, Category::Resources};

inline int tabIndexOf(Category category)
{
    for (std::size_t index = 0; index < tabOrder.size(); ++index)
        if (tabOrder[index] == category)
            return int(index);
    return 0;
}

inline Category categoryOfTab(int index)
{
    return index >= 0 && index < int(tabOrder.size()) ? tabOrder[std::size_t(index)]
                                                      : Category::Images;
}

// The start category stored in `launch_liste`: 0 audio, 1 images, 2 text, 3 video, 4 resources.
inline Category categoryOfLaunchList(int value)
{
    switch (value) {
    case 0:
        return Category::Audio;
    case 2:
        return Category::Text;
    case 3:
        return Category::Video;
    case 4:
        return Category::Resources;
    default:
        return Category::Images;
    }
}

// The list shows thumbnails only for pictures and films.
inline bool showsThumbnails(Category category)
{
    return category == Category::Images || category == Category::Video;
}

} // namespace zel::browser
