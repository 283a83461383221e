// Settings of the context-menu program: the thumbnail in the menu and the conversion it offers.
// The "Shell" group of the settings; `activate` lives in its "Shell\Enhancements" section.
// The context-menu program writes them when they change; the main program never does.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

enum class ThumbnailPlace
{
    TopMenu = 0, // beside the program's entry
    Submenu = 1, // first in the submenu
    None = 2,
};

struct ShellSettings
{
    static constexpr std::string_view key = "Shell";
    static std::span<const Field<ShellSettings>> fields();
    // A thumbnail box without a width or a height is 80 pixels that way.
    void repair();

    std::string targetFolder; // where converted files go unless `sameFolder`
    int whereToDisplay = 0; // a ThumbnailPlace
    int sameFolder = 0; // converted files go beside their sources
    int width = 80; // the thumbnail's box
    int height = 80;
    int imageType = 0; // the row of the menu's target list
    int keepInfos = 0; // the convert dialog's "keep these settings" box, kept and shown only
    int activate = 0; // conversions apply the advanced options
};

} // namespace zel::core
