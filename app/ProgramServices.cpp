/*
 * Fills two tables of callbacks, one for the browser and one for the viewer, with the dialogs,
 * settings calls and publishing steps behind them. The callbacks hold the settings, the store and
 * the viewer options by reference and read them when they run, so these objects must outlive the
 * tables, while a later change of a setting is seen without building a table again. Opening a
 * picture from the browser makes a new viewer table for that window. Small adapters on the stack
 * give the effects and filter dialogs access to the viewer's picture while such a dialog is open.
 */
#include "ProgramServices.h"

#include "browser/DocumentCommands.h"
#include "browser/MainWindow.h"
#include "browser/PropertiesDialog.h"
#include "convert/Loader.h"
#include "core/PathText.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "effects/batch/FilterSheet.h"
#include "effects/chooser/EffectsChooser.h"
#include "effects/chooser/EffectsHost.h"
#include "effects/filters/OwnFilterDialogs.h"
#include "effects/plugins/PluginDialogs.h"
#include "options/OptionsDialogs.h"
#include "options/RunOptions.h"
#include "options/preferences/FtpPassword.h"
#include "options/preferences/PreferenceSheets.h"
#include "options/small/SmallOptionsDialogs.h"
#include "publish/selfshowing/SelfShowingProgram.h"
#include "publish/share/Sharing.h"
#include "publish/webeffects/WebEffectsDialog.h"
#include "viewer/BackgroundWork.h"
#include "viewer/Picture.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <optional>

namespace zel::program {

namespace {

// The viewer's picture as the effects chooser sees it: previews and results go through the
// viewer's own history.
class ViewerEffectsHost : public effects::EffectsHost
{
public:
    // Only the file name is the host's own. Target and settings stay references, so a host may not
    // live longer than either.
    ViewerEffectsHost(viewer::EditTarget& target, QString file, const core::Settings& settings)
        : target_(target)
        , file_(std::move(file))
        , settings_(settings)
    {
    }
    const QImage& current() const override { return target_.current(); }
    void pushEdit(QImage edited) override { target_.pushEdit(std::move(edited)); }
    bool runInBackground(const std::function<void(magick::Watch& watch)>& step,
        const std::function<void(const QString& line)>& progress) override
    {
        // The host holds no widget, so no parent window is passed on.
        return viewer::runInBackground(nullptr, step, progress);
    }
    QString pictureFile() const override { return file_; }
    QString targetFolder() const override
    {
        // Read from the settings at each call, so a folder changed while the host exists is the
        // one returned.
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

// The viewer's picture as the filter dialogs see it.
class ViewerFilterTarget : public effects::FilterTarget
{
public:
    explicit ViewerFilterTarget(viewer::EditTarget& target)
        : target_(target)
    {
    }
    const QImage& current() const override { return target_.current(); }
    // The pointer goes on as it came, null included. A trial takes this path and a finished edit
    // takes pushEdit, which moves the image into the target.
    void showTrial(const QImage* trial) override { target_.showTrial(trial); }
    void pushEdit(QImage edited) override { target_.pushEdit(std::move(edited)); }

private:
    viewer::EditTarget& target_;
};

// Runs one modal dialog for a menu command and returns when it has closed; a command without a
// case does nothing. Because exec() blocks, the adapter and the dialog can both live on the stack.
void openFilterDialog(int command, viewer::EditTarget& target, QWidget* parent)
{
    ViewerFilterTarget filters(target);
    const auto folder = core::SettingsStore::userFolder();
    switch (command) {
    case 805:
    case 806: {
        // 805 passes 1 and 806 passes 3. Both name the same ownfilters.ini as case 808, so the
        // file name has to change in both places or the dialogs work on different files.
        effects::OwnFilterDialog dialog(
            command == 805 ? 1 : 3, filters, folder / "ownfilters.ini", parent);
        dialog.exec();
        break;
    }
    case 808: {
        effects::SavedFiltersDialog dialog(filters, folder / "ownfilters.ini", parent);
        dialog.exec();
        break;
    }
    case 786: {
        effects::PluginDialog dialog(filters, folder / "plugins.ini", parent);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}

// The stub of self-showing programs: beside the program.
std::filesystem::path selfShowingStub(const core::Settings& settings)
{
    // An installPath of /opt/zel gives /opt/zel/bin/Zbin. An empty one gives the relative path
    // bin/Zbin, which is looked up from the working directory.
    return std::filesystem::path(settings.main.installPath) / "bin" / "Zbin";
}

} // namespace

// The parent window comes with each call here, so unlike the browser's table this one needs no
// owner function.
viewer::ViewerServices makeViewerServices(
    core::Settings& settings, const core::SettingsStore& store)
{
    viewer::ViewerServices services;
    services.askPictureSize = [](const QString& path, int& width, int& height, QWidget* parent) {
        options::ImageSizeDialog dialog(path, width, height, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    services.openEffects
        = [&settings](viewer::EditTarget& target, const QString& file, int code, QWidget* parent) {
              // Declared before the chooser and therefore destroyed after it, as the chooser works
              // on this host.
              ViewerEffectsHost host(target, file, settings);
              effects::EffectsChooser chooser(host, code, parent);
              chooser.exec();
          };
    services.openSettings = [&settings](QWidget* parent) {
        // The sheet edits the settings in memory; they are written at exit.
        options::ViewerSettingsSheet sheet(settings, parent);
        return sheet.exec() == QDialog::Accepted;
    };
    services.showProperties = [](const QString& file, QWidget* parent) {
        browser::PropertiesDialog dialog(core::textPath(file), parent);
        dialog.exec();
    };
    // A plain function is enough: the filter dialogs take their files from the user's folder and
    // need nothing captured from the settings.
    services.openFilters = openFilterDialog;
    services.buildSelfShowing = [&settings](const QImage& picture, int colours,
                                    const std::filesystem::path& program) -> Result<QImage> {
        // The picture passes through three forms: the viewer's image, the magick image and the
        // bytes that are embedded. The first step that fails ends the chain, and its error goes
        // back to the caller.
        auto image = viewer::toMagick(picture);
        if (!image)
            return fail(image.error());
        auto bmp = publish::selfShowingPicture(*image, colours);
        if (!bmp)
            return fail(bmp.error());
        // Taken from the settings at the moment of the build, so texts edited since the table was
        // made are used.
        const publish::SelfShowingTexts texts{
            settings.exe.title, settings.exe.about1, settings.exe.about2};
        if (Status built = publish::buildSelfShowingProgram(
                selfShowingStub(settings), program, asBytes(*bmp), texts);
            !built)
            return fail(built.error());
        // The result is decoded from the same bytes that were given to the builder. The viewer
        // thus receives the picture as it was embedded and not the one it passed in.
        auto shown = magick::Image::read(asBytes(*bmp));
        if (!shown)
            return fail(shown.error());
        return viewer::toQImage(*shown);
    };
    // Writes the two about texts to the store at once. The title is not among them, and the
    // settings in memory are not changed here.
    services.saveAboutTexts = [&store](const core::ExeOptions& texts) {
        return store.saveNow(
            core::ExeOptions::key, {{"about1", texts.about1}, {"about2", texts.about2}});
    };
    services.mail = [](const std::filesystem::path& file) { return publish::mailFiles({file}); };
    services.sendByFtp = [&settings](const std::filesystem::path& file, QWidget* parent) {
        // Without a login nothing is uploaded, and the caller is not told, as this callback
        // returns nothing.
        if (auto login = browser::askFtpLogin(parent, settings.ftp))
            publish::runFtpUpload(parent, *login, {file});
    };
    services.openOptions = [&settings](core::OptionsDialog which, QWidget* parent) {
        return options::openOptionsDialog(which, settings, parent);
    };
    services.rememberImageFolder = [&settings, &store](const std::string& folder) {
        // The choice must come first, because the save below writes settings.targetFolders as it
        // then stands.
        settings.targetFolders.images.choose(folder);
        const Status saved
            = store.saveTargetFolders(settings.targetFolders, core::Category::Images);
        // The main windows are refreshed even when the save failed, since the folder in memory has
        // changed either way. The cast passes over top-level widgets of other types, and the
        // save's status is returned afterwards.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<browser::MainWindow*>(window))
                main->showTargetFolders();
        return saved;
    };
    services.openWebEffects
        = [&settings](const QImage& current, const QString& file, QWidget* parent) {
              publish::openWebEffects(current, file.toStdString(),
                  settings.targetFolders.images.chosenFolder(), parent);
          };
    return services;
}

// The owner function is copied into the callbacks that open a window and is called when they run,
// not while the table is being filled.
browser::BrowserServices makeBrowserServices(core::Settings& settings,
    const core::SettingsStore& store, viewer::ViewerOptions& viewerOptions,
    std::function<QWidget*()> owner)
{
    browser::BrowserServices services;
    services.openInViewer
        = [&settings, &store, &viewerOptions, owner](const std::filesystem::path& path) {
              // The services are made anew for each window, but the viewer options are one shared
              // object for all windows opened from here.
              viewer::openViewerWindow(core::pathText(path), settings, viewerOptions, owner(),
                  makeViewerServices(settings, store));
          };
    services.openOptions = [&settings, owner](core::OptionsDialog dialog) {
        options::openOptionsDialog(dialog, settings, owner());
    };
    services.askPictureSize = [owner](const QString& path, int& width, int& height) {
        options::ImageSizeDialog dialog(path, width, height, owner());
        return dialog.exec() == QDialog::Accepted;
    };
    // Completes a request just before a conversion; false means that the user cancelled and the
    // conversion should not go on.
    services.prepareConversion
        = [&settings, owner](const core::TargetRow& row, convert::ConversionRequest& request) {
              // A reference, not a copy: the film's name and sound are read further down, after
              // the dialog has closed, and a copy taken here would still hold the earlier values.
              options::RunOptions& run = options::runOptions();
              request.options.logoKind = run.logoFormat;
              request.pdfPassword = run.pdfPassword;
              // The comparison is exact. A row with .png takes the PNG tolerance; .gif and any
              // other extension take the GIF one.
              request.options.transparentFuzz
                  = row.extension == ".png" ? run.pngTolerance : run.gifTolerance;
              if (row.dialog != core::OptionsDialog::Avi)
                  return true;
              // A film of the whole selection, under the name and with the sound asked now.
              if (!options::openOptionsDialog(core::OptionsDialog::Avi, settings, owner()))
                  return false;
              request.oneTargetFile = true;
              // Only the bare name is kept: /films/trip.2.avi gives trip.2, without the folder and
              // the last extension.
              request.oneTargetName = std::filesystem::path(run.aviFileName).stem().string();
              // The switch decides, not the file name, so a sound file that is still remembered is
              // left out while aviAddSound is 0.
              request.options.soundFile
                  = run.aviAddSound != 0 ? std::filesystem::path(run.aviSoundFile) : "";
              return true;
          };
    services.openSettings = [&settings, owner] {
        options::MainSettingsSheet sheet(settings, owner());
        sheet.exec();
    };
    services.openAudioSettings = [&settings, owner] {
        options::AudioSettingsSheet sheet(settings, owner());
        sheet.exec();
    };
    // Starts from a file on disk and reports only success or failure. The viewer's callback of the
    // same name starts from the open picture and also gives back the embedded one.
    services.buildSelfShowing = [&settings](const std::filesystem::path& picture, int colours,
                                    const std::filesystem::path& program) -> Status {
        auto loaded = convert::loadPicture(picture);
        if (!loaded)
            return fail(loaded.error());
        auto bmp = publish::selfShowingPicture(loaded->image, colours);
        if (!bmp)
            return fail(bmp.error());
        const publish::SelfShowingTexts texts{
            settings.exe.title, settings.exe.about1, settings.exe.about2};
        return publish::buildSelfShowingProgram(
            selfShowingStub(settings), program, asBytes(*bmp), texts);
    };
    services.saveAboutTexts = [&store](const core::ExeOptions& texts) {
        return store.saveNow(
            core::ExeOptions::key, {{"about1", texts.about1}, {"about2", texts.about2}});
    };
    services.saveCapture
        = [&store](const core::CaptureOptions& options) { return store.saveGroupNow(options); };
    services.openFilterSheet = [&settings, owner] {
        // The effects file lies in the user's folder unless another was loaded.
        effects::FilterSheet sheet(settings, core::SettingsStore::userFolder(), owner());
        sheet.exec();
    };
    return services;
}

} // namespace zel::program
