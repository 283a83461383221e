#include "ProgramServices.h"

#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "effects/batch/FilterSheet.h"
#include "effects/chooser/EffectsChooser.h"
#include "effects/chooser/EffectsHost.h"
#include "formats/OptionsDialogs.h"
#include "formats/RunOptions.h"
#include "formats/preferences/PreferenceSheets.h"
#include "formats/small/SmallOptionsDialogs.h"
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
    services.askPictureSize = [owner](const QString& path, int& width, int& height) {
        formats::ImageSizeDialog dialog(path, width, height, owner());
        return dialog.exec() == QDialog::Accepted;
    };
    services.prepareConversion
        = [&settings, owner](const core::TargetRow& row, convert::ConversionRequest& request) {
              formats::RunOptions& run = formats::runOptions();
              request.options.logoKind = run.logoFormat;
              request.options.transparentFuzz
                  = row.extension == ".png" ? run.pngTolerance : run.gifTolerance;
              if (row.dialog != core::OptionsDialog::Avi)
                  return true;
              // A film of the whole selection, under the name and with the sound asked now.
              if (!formats::openOptionsDialog(core::OptionsDialog::Avi, settings, owner()))
                  return false;
              request.oneTargetFile = true;
              request.oneTargetName = std::filesystem::path(run.aviFileName).stem().string();
              request.options.soundFile
                  = run.aviAddSound != 0 ? std::filesystem::path(run.aviSoundFile) : "";
              return true;
          };
    services.openSettings = [&settings, owner] {
        formats::MainSettingsSheet sheet(settings, owner());
        sheet.exec();
    };
    services.openAudioSettings = [&settings, owner] {
        formats::AudioSettingsSheet sheet(settings, owner());
        sheet.exec();
    };
    services.openFilterSheet = [&settings, owner] {
        // The effects file lies in the user's folder unless another was loaded.
        effects::FilterSheet sheet(settings, core::SettingsStore::userFolder(), owner());
        sheet.exec();
    };
    return services;
}

} // namespace zel::program
