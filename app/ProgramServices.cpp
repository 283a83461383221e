#include "ProgramServices.h"

#include "viewer/ViewerWindow.h"

namespace zel::program {

browser::BrowserServices makeBrowserServices(
    core::Settings& settings, viewer::ViewerOptions& viewerOptions, std::function<QWidget*()> owner)
{
    browser::BrowserServices services;
    services.openInViewer = [&settings, &viewerOptions, owner](const std::filesystem::path& path) {
        viewer::openViewerWindow(
            QString::fromStdString(path.string()), settings, viewerOptions, owner());
    };
    return services;
}

} // namespace zel::program
