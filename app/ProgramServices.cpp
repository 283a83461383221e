#include "ProgramServices.h"

#include "core/settings/Settings.h"
#include "effects/chooser/EffectsChooser.h"
#include "effects/chooser/EffectsHost.h"
#include "formats/OptionsDialogs.h"
#include "publish/webeffects/WebEffectsDialog.h"
#include "viewer/ViewerWindow.h"

namespace zel::program {

namespace {

// The viewer's picture as the effects chooser sees it: previews and results go through the
// viewer's own history.
class ViewerEffectsHost : public effects::EffectsHost
{
public:
    ViewerEffectsHost(viewer::EditTarget& target, QString file, const core::Settings& settings)
        : target_(target)
        , file_(std::move(file))
        , settings_(settings)
    {
    }
    const QImage& current() const override { return target_.current(); }
    void pushEdit(QImage edited) override { target_.pushEdit(std::move(edited)); }
    QString pictureFile() const override { return file_; }
    QString targetFolder() const override
    {
        return QString::fromStdString(settings_.main.pathSaveImages);
    }
    QString startFolder() const override
    {
        return QString::fromStdString(settings_.main.pathLaunchImages);
    }

private:
    viewer::EditTarget& target_;
    QString file_;
    const core::Settings& settings_;
};

} // namespace

viewer::ViewerServices makeViewerServices(const core::Settings& settings)
{
    viewer::ViewerServices services;
    services.openEffects
        = [&settings](viewer::EditTarget& target, const QString& file, int code, QWidget* parent) {
              ViewerEffectsHost host(target, file, settings);
              effects::EffectsChooser chooser(host, code, parent);
              chooser.exec();
          };
    services.openWebEffects
        = [&settings](const QImage& current, const QString& file, QWidget* parent) {
              publish::openWebEffects(current, file.toStdString(),
                  settings.targetFolders.images.chosenFolder(), parent);
          };
    return services;
}

browser::BrowserServices makeBrowserServices(
    core::Settings& settings, viewer::ViewerOptions& viewerOptions, std::function<QWidget*()> owner)
{
    browser::BrowserServices services;
    services.openInViewer = [&settings, &viewerOptions, owner](const std::filesystem::path& path) {
        viewer::openViewerWindow(QString::fromStdString(path.string()), settings, viewerOptions,
            owner(), makeViewerServices(settings));
    };
    services.openOptions = [&settings, owner](core::OptionsDialog dialog) {
        formats::openOptionsDialog(dialog, settings, owner());
    };
    return services;
}

} // namespace zel::program
