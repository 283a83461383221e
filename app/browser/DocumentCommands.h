// The main window's commands of documents and sharing: PDF albums, contact sheets, panoramas,
// morphs, logos, new pictures, ZIP archives, mail, FTP, downloads, screen capture and printing.
#pragma once

#include "browser/Services.h"
#include "net/Transfer.h"

#include <optional>

class QWidget;

namespace zel::core {
struct FtpOptions;
struct Settings;
} // namespace zel::core

namespace zel::browser {

class MainWindow;

// The FTP server of the settings with its password: the keyring's or this run's, else asked for
// once a run. Nothing when no server is set or the user cancels.
std::optional<net::FtpLogin> askFtpLogin(QWidget* owner, core::FtpOptions& ftp);

void connectDocumentCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services);

} // namespace zel::browser
