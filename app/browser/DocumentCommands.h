// The main window's commands of documents and sharing: PDF albums, contact sheets, panoramas,
// morphs, logos, new pictures, ZIP archives, mail, FTP, downloads, screen capture and printing.
#pragma once

#include "browser/Services.h"

namespace zel::core {
struct Settings;
}

namespace zel::browser {

class MainWindow;

void connectDocumentCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services);

} // namespace zel::browser
