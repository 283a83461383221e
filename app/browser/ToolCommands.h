// The main window's commands that open a tool of another room: the options dialogs of the output
// formats, the reading settings, the lists of formats and modules, styled text, the clipboard
// commands, frames to JPEG, the text editor and Open With of the desktop, and the CD helper.
#pragma once

#include "browser/Services.h"

namespace zel::core {
struct Settings;
}

namespace zel::browser {

class MainWindow;

void connectToolCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services);

} // namespace zel::browser
