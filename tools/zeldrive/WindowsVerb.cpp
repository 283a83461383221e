// zeldrive windows FOLDER: a PNG of every window, dialog and page, drawn offscreen.
#include "Verbs.h"

#include "core/PathText.h"

#include "DocumentShots.h"
#include "FormatShots.h"
#include "ViewerShots.h"
#include "browser/BrowserDialogs.h"
#include "browser/Commands.h"
#include "browser/ConversionRun.h"
#include "browser/FavouritesDialogs.h"
#include "browser/FileDialogs.h"
#include "browser/FindFiles.h"
#include "browser/MainWindow.h"
#include "browser/MetadataExport.h"
#include "browser/PropertiesDialog.h"
#include "convert/Conversion.h"
#include "convert/OptionsFromSettings.h"
#include "effects/batch/FilterSheet.h"
#include "effects/chooser/EffectsChooser.h"
#include "effects/filters/OwnFilterDialogs.h"
#include "effects/plugins/PluginDialogs.h"
#include "effects/text/StyledTextDialog.h"
#include "options/jpeg/JpegOptionsDialog.h"
#include "options/small/SmallOptionsDialogs.h"
#include "publish/album/WebAlbumSheet.h"
#include "publish/slideshow/HtaDialog.h"
#include "publish/slideshow/SlideShowEditor.h"
#include "publish/webeffects/WebEffectsDialog.h"
#include "widgets/About.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace zel::drive {

namespace {

// One row of the table below: a name for the output and a way to make the window. Nothing is built
// until windowsVerb calls make.
struct WindowShot
{
    // Becomes the file name, with ".png" added. It is read as Latin-1, so keep it plain ASCII. It
    // must differ from the other names and from the "name-N" of a sheet's pages, or two pictures
    // would go to one path.
    const char* name;
    // Gets the settings copy of this one shot and returns a window that the caller owns. The
    // result must not be null, as it is shown at once.
    std::function<std::unique_ptr<QWidget>(core::Settings&)> make;
    // A sheet of pages: every page after the first gets a picture of its own, "name-N".
    bool everyPage = false;
};

// The effects chooser works on a drawn picture of its own here.
class ShotEffectsHost : public effects::EffectsHost
{
public:
    // The size given here must agree with the bounds of the loops, which set every pixel; a new
    // QImage starts with undefined contents.
    ShotEffectsHost()
        : picture_(320, 240, QImage::Format_RGB32)
    {
        // Red rises from 0 at the left to 255 at x = 319, green from 80 at the top to 199 at the
        // bottom, and blue switches between 40 and 210 in squares of 20 pixels. Pixel (25, 5) gets
        // red 25 * 255 / 319 = 19, green 80 + 2 = 82 and, as 1 + 0 is odd, blue 210.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                picture_.setPixel(
                    x, y, qRgb(x * 255 / 319, 80 + y / 2, (x / 20 + y / 20) % 2 ? 210 : 40));
    }
    // The reference stays good as long as the host does, and the one host that is used is a
    // static.
    const QImage& current() const override { return picture_; }
    // Edits are dropped. The same picture serves several dialogs and the files on disk, so a kept
    // edit would change the shots that follow.
    void pushEdit(QImage) override { }
    // In spite of its name this runs the step at once in the calling thread and comes back when it
    // is done. The lines of progress are not shown anywhere, so the second callback is ignored.
    bool runInBackground(const std::function<void(magick::Watch& watch)>& step,
        const std::function<void(const QString& line)>&) override
    {
        magick::Watch watch;
        step(watch);
        // Success is reported whatever the step did; only an exception would leave by another way.
        return true;
    }
    // A fixed name for the dialog to work with. Nothing here writes a file at this path.
    QString pictureFile() const override { return QStringLiteral("/tmp/picture.png"); }
    QString targetFolder() const override { return QStringLiteral("/tmp"); }
    QString startFolder() const override { return QStringLiteral("/tmp"); }

private:
    QImage picture_;
};

// The one host of the run. Besides the effects chooser, the filter dialogs, the sample files and
// the web effects dialog take their picture from it.
ShotEffectsHost& shotEffectsHost()
{
    // Made at the first call, not at program start, and kept until the program ends, so that
    // dialogs may hold a reference to it.
    static ShotEffectsHost host;
    return host;
}

// Gives the filter dialogs the picture of the effects host. Trials and edits both go nowhere, so a
// dialog may apply its filter while it is drawn and the picture stays as it was.
class ShotFilterTarget : public effects::FilterTarget
{
public:
    const QImage& current() const override { return shotEffectsHost().current(); }
    // The pointer is not looked at, so a null one is as good as any other.
    void showTrial(const QImage*) override { }
    void pushEdit(QImage) override { }
};

ShotFilterTarget& shotFilterTarget()
{
    // Static for the same reason as the host: the dialogs get it by reference and are used after
    // the lambda that made them has returned.
    static ShotFilterTarget target;
    return target;
}

// The pictures that the browser's dialogs are shown on: two drawn files in a folder of the run.
struct ShotFiles
{
    // Lies inside the temporary folder of windowsVerb, and so exists on disk only until that
    // function returns.
    std::filesystem::path folder;
    // Full paths, in the order in which they were written. Several rows take front(), which needs
    // at least one entry.
    std::vector<std::filesystem::path> pictures;
};

// The way to the files for the rows of the table, whose lambdas are given nothing but the
// settings. It is empty until writeShotFiles has run.
ShotFiles& shotFiles()
{
    static ShotFiles files;
    return files;
}

// Has to run once, before the first window is made. The paths are appended, so a second call would
// list each file twice.
void writeShotFiles(const std::filesystem::path& folder)
{
    ShotFiles& files = shotFiles();
    // The space and the Chinese characters put such a path in front of the dialogs that show or
    // read it.
    files.folder = folder / "照片 2024";
    // The folder must be there before the loop, because QImage::save does not make one.
    QDir().mkpath(QString::fromStdString(files.folder.string()));
    for (const char* name : {"海边 1.jpg", "海边 2.jpg"}) {
        files.pictures.push_back(files.folder / name);
        // Both files hold the same picture. The format is named outright and does not depend on
        // the file's extension.
        shotEffectsHost().current().save(
            QString::fromStdString(files.pictures.back().string()), "JPEG");
    }
}

// Stands in for the browser's own selection in the two search dialogs: whatever path is found, the
// answer is no.
bool selectNothing(const std::filesystem::path&)
{
    return false;
}

// The pictures are made in the order of the rows. The table is filled at program start, before
// there is a QApplication, so a row may only store its lambda; a QWidget made at that point would
// abort the program. Where a lambda passes a number last, it counts from 0 while the name counts
// from 1: "gif-options-1" passes 0 and "reading-19-yuv" passes 18. A row without a third value
// leaves everyPage false.
const WindowShot shots[] = {
    {"pdf-album", [](core::Settings& s) { return documentShot(DocumentShot::PdfAlbum, s); }, true},
    {"contact-sheet",
        [](core::Settings& s) { return documentShot(DocumentShot::ContactSheet, s); }},
    {"morph", [](core::Settings& s) { return documentShot(DocumentShot::Morph, s); }},
    {"logo", [](core::Settings& s) { return documentShot(DocumentShot::Logo, s); }},
    {"new-image", [](core::Settings& s) { return documentShot(DocumentShot::NewImage, s); }},
    {"capture", [](core::Settings& s) { return documentShot(DocumentShot::Capture, s); }},
    {"zip", [](core::Settings& s) { return documentShot(DocumentShot::Zip, s); }},
    {"styled-text",
        [](core::Settings&) {
            auto dialog
                = std::make_unique<effects::StyledTextDialog>(QStringLiteral("/tmp"), nullptr);
            // Latin and Chinese characters together, so that the picture shows both in one text.
            dialog->setText(QStringLiteral("Zelmorand 图片"));
            dialog->setFamily(QStringLiteral("DejaVu Sans"));
            dialog->setStyle(magick::effects::TextStyle::Outline);
            // Called last, when text, family and style are all set.
            dialog->test();
            return dialog;
        }},
    {"filter-sheet",
        [](core::Settings& s) {
            // The path is one that an ordinary system does not have, so the picture does not hang
            // on files of whoever runs the verb. The same holds for the ini files in the rows
            // below.
            return std::make_unique<effects::FilterSheet>(s, "/nonexistent", nullptr);
        },
        true},
    {"plugins",
        [](core::Settings&) {
            return std::make_unique<effects::PluginDialog>(
                shotFilterTarget(), "/nonexistent/plugins.ini", nullptr);
        }},
    {"plugin-folders",
        [](core::Settings&) {
            return std::make_unique<effects::PluginFoldersDialog>(
                "/nonexistent/plugins.ini", nullptr);
        }},
    {"saved-filters",
        [](core::Settings&) {
            return std::make_unique<effects::SavedFiltersDialog>(
                shotFilterTarget(), "/nonexistent/ownfilters.ini", nullptr);
        }},
    {"filter-1x1",
        [](core::Settings&) {
            return std::make_unique<effects::OwnFilterDialog>(
                1, shotFilterTarget(), "/nonexistent/ownfilters.ini", nullptr);
        }},
    {"filter-3x3",
        [](core::Settings&) {
            // Differs from the row above only in the first argument, 3 in place of 1.
            return std::make_unique<effects::OwnFilterDialog>(
                3, shotFilterTarget(), "/nonexistent/ownfilters.ini", nullptr);
        }},
    {"effects-chooser",
        [](core::Settings&) {
            return std::make_unique<effects::EffectsChooser>(shotEffectsHost(), 205, nullptr);
        }},
    {"effects-chooser-frame",
        [](core::Settings&) {
            return std::make_unique<effects::EffectsChooser>(shotEffectsHost(), 308, nullptr);
        }},
    {"jpeg-options",
        [](core::Settings& s) {
            // The dialog gets a part of the shot's own copy of the settings; windowsVerb keeps
            // that copy until the dialog is gone.
            return std::make_unique<options::JpegOptionsDialog>(s.jpeg, nullptr);
        }},
    {"ascii-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::AsciiArt, s); }},
    {"avi-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Avi, s); }},
    {"bmp-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Bmp, s); }},
    {"ecw-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Ecw, s); }},
    {"eps-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Eps, s); }},
    {"fpx-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::FlashPix, s); }},
    {"gif-options-1",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Gif, s, 0); }},
    {"gif-options-2",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Gif, s, 1); }},
    {"gif-options-3",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Gif, s, 2); }},
    {"gif-options-4",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Gif, s, 3); }},
    {"gif-options-5",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Gif, s, 4); }},
    {"ico-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Icon, s); }},
    {"iff-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Iff, s); }},
    {"jpeg-options-full",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Jpeg, s); }},
    {"jpeg2000-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Jpeg2000, s); }},
    {"jpm-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Jpm, s); }},
    {"lbm-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Lbm, s); }},
    {"miff-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Miff, s); }},
    {"mp3-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Mp3, s); }},
    {"mpeg-pictures-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Mpeg, s); }},
    {"mpeg-encoder-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::MpegEncoder, s); }},
    {"pdf-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Pdf, s); }},
    {"png-options-1",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Png, s, 0); }},
    {"png-options-2",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Png, s, 1); }},
    {"png-options-3",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Png, s, 2); }},
    {"png-options-4",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::Png, s, 3); }},
    {"pnm-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Pnm, s); }},
    {"swf-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Swf, s); }},
    {"tga-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Targa, s); }},
    {"tiff-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Tiff, s); }},
    {"wav-options", [](core::Settings& s) { return optionsShot(core::OptionsDialog::Wav, s); }},
    {"logo-options",
        [](core::Settings& s) { return optionsShot(core::OptionsDialog::WindowsLogo, s); }},
    {"image-size",
        [](core::Settings&) -> std::unique_ptr<QWidget> {
            // Static, because the dialog is shown after this lambda has returned and its locals
            // have gone.
            static int width = 640;
            static int height = 480;
            return std::make_unique<options::ImageSizeDialog>(
                QStringLiteral("/home/user/pictures/scan.rgba"), width, height, nullptr);
        }},
    {"supported-formats", [](core::Settings&) { return supportedFormatsShot(); }},
    {"optional-modules", [](core::Settings& s) { return optionalModulesShot(s); }},
    {"reading-01-asf", [](core::Settings& s) { return readingSettingsShot(s, 0); }},
    {"reading-02-avi", [](core::Settings& s) { return readingSettingsShot(s, 1); }},
    {"reading-03-camera", [](core::Settings& s) { return readingSettingsShot(s, 2); }},
    {"reading-04-dxf", [](core::Settings& s) { return readingSettingsShot(s, 3); }},
    {"reading-05-gif", [](core::Settings& s) { return readingSettingsShot(s, 4); }},
    {"reading-06-hpgl", [](core::Settings& s) { return readingSettingsShot(s, 5); }},
    {"reading-07-ico", [](core::Settings& s) { return readingSettingsShot(s, 6); }},
    {"reading-08-jpm", [](core::Settings& s) { return readingSettingsShot(s, 7); }},
    {"reading-09-mpg", [](core::Settings& s) { return readingSettingsShot(s, 8); }},
    {"reading-10-pcd", [](core::Settings& s) { return readingSettingsShot(s, 9); }},
    {"reading-11-pdf", [](core::Settings& s) { return readingSettingsShot(s, 10); }},
    {"reading-12-ps", [](core::Settings& s) { return readingSettingsShot(s, 11); }},
    {"reading-13-psd", [](core::Settings& s) { return readingSettingsShot(s, 12); }},
    {"reading-14-raw", [](core::Settings& s) { return readingSettingsShot(s, 13); }},
    {"reading-15-rgb", [](core::Settings& s) { return readingSettingsShot(s, 14); }},
    {"reading-16-tiff", [](core::Settings& s) { return readingSettingsShot(s, 15); }},
    {"reading-17-txt", [](core::Settings& s) { return readingSettingsShot(s, 16); }},
    {"reading-18-xif", [](core::Settings& s) { return readingSettingsShot(s, 17); }},
    {"reading-19-yuv", [](core::Settings& s) { return readingSettingsShot(s, 18); }},
    {"settings-1-browse",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 0); }},
    {"settings-2-view",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 1); }},
    {"settings-3-folders",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 2); }},
    {"settings-4-thumbnails",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 3); }},
    {"settings-5-other",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 4); }},
    {"settings-6-registry",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 5); }},
    {"settings-7-ftp",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Main, s, 6); }},
    {"viewer-settings-1-display",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Viewer, s, 0); }},
    {"viewer-settings-2-other",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Viewer, s, 1); }},
    {"viewer-settings-3-ftp",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Viewer, s, 2); }},
    {"audio-settings",
        [](core::Settings& s) { return preferencesShot(PreferenceShot::Audio, s, 0); }},
    {"lame-options", [](core::Settings& s) { return encoderShot(s, true); }},
    {"blade-options", [](core::Settings& s) { return encoderShot(s, false); }},
    {"main-window",
        [](core::Settings& s) {
            // The services are left empty, so the window stands without what the program would
            // plug in.
            return std::make_unique<browser::MainWindow>(s, browser::BrowserServices{});
        }},
    {"main-window-details",
        [](core::Settings& s) {
            auto window = std::make_unique<browser::MainWindow>(s, browser::BrowserServices{});
            // The mode is set before the window is shown, since windowsVerb calls show() on what
            // is returned.
            window->setViewMode(browser::MainWindow::ViewMode::DetailsWithGrid);
            return window;
        }},
    {"main-window-catalogues",
        [](core::Settings& s) {
            auto window = std::make_unique<browser::MainWindow>(s, browser::BrowserServices{});
            // Goes through the command table as a menu entry would, and, like the view mode above,
            // before the window is shown.
            window->commands().trigger(browser::command::catalogues);
            return window;
        }},
    {"properties",
        [](core::Settings&) {
            // Needs a first picture, so writeShotFiles must have run. The "true" below has each
            // page of the dialog drawn.
            return std::make_unique<browser::PropertiesDialog>(shotFiles().pictures.front());
        },
        true},
    {"metadata-export-exif",
        [](core::Settings&) {
            // The folder of the sample files is given for both folder arguments.
            return std::make_unique<browser::MetadataExportDialog>(
                browser::MetadataKind::Exif, shotFiles().folder, shotFiles().folder);
        }},
    {"metadata-export-iptc",
        [](core::Settings&) {
            return std::make_unique<browser::MetadataExportDialog>(
                browser::MetadataKind::Iptc, shotFiles().folder, shotFiles().folder);
        }},
    {"favourites",
        [](core::Settings& s) { return std::make_unique<browser::FavouritesDialog>(s.favorites); }},
    {"copy-files",
        [](core::Settings&) {
            // Every lambda has a static of its own, so copying, moving and renaming do not share a
            // value.
            static int clash = 0;
            return std::make_unique<browser::CopyMoveDialog>(false, shotFiles().pictures, clash);
        }},
    {"move-files",
        [](core::Settings&) {
            static int clash = 0;
            return std::make_unique<browser::CopyMoveDialog>(true, shotFiles().pictures, clash);
        }},
    {"rename",
        [](core::Settings&) {
            static int clash = 0;
            // The braces make a list of one path, so this dialog is shown for a single file; the
            // batch dialog below gets both.
            return std::make_unique<browser::RenameDialog>(
                std::vector{shotFiles().pictures.front()}, clash);
        }},
    {"batch-rename",
        [](core::Settings&) {
            return std::make_unique<browser::BatchRenameDialog>(shotFiles().pictures);
        }},
    {"find-files",
        [](core::Settings&) {
            return std::make_unique<browser::FindFilesDialog>(
                QStringList{QStringLiteral("所有已知图像格式"), QStringLiteral("*.jpg")},
                shotFiles().folder, selectNothing);
        }},
    {"description",
        [](core::Settings&) {
            return std::make_unique<browser::DescriptionDialog>(shotFiles().pictures.front());
        }},
    {"search-descriptions",
        [](core::Settings&) {
            return std::make_unique<browser::SearchDialog>(shotFiles().folder, selectNothing);
        }},
    {"about", [](core::Settings&) { return std::make_unique<widgets::AboutDialog>(); }},
    {"icon-legend", [](core::Settings&) { return std::make_unique<browser::IconLegendDialog>(); }},
    {"folder-notice",
        [](core::Settings&) {
            auto notice = std::make_unique<browser::FolderNotice>();
            // The path is made up and only shown as text; its Chinese characters and space test
            // how the notice lays it out.
            notice->reading(QStringLiteral("/home/用户/图片/2024 夏天"));
            return notice;
        }},
    {"shown-formats",
        [](core::Settings& s) {
            return std::make_unique<browser::ShownFormatsDialog>(s.display.forCatalogue());
        }},
    {"slide-show-editor",
        [](core::Settings&) -> std::unique_ptr<QWidget> {
            return std::make_unique<publish::SlideShowEditor>(
                std::vector<std::filesystem::path>{"/tmp/照片/b.jpg", "/tmp/照片/a.jpg"},
                publish::EditorFolders{}, nullptr);
        }},
    {"hta-page",
        [](core::Settings&) -> std::unique_ptr<QWidget> {
            // Outlives the lambda, as the dialog does. The list of files is left empty.
            static publish::HtaOptions options;
            return std::make_unique<publish::HtaDialog>(
                options, std::vector<std::filesystem::path>{}, nullptr);
        }},
    {"web-album",
        [](core::Settings& s) -> std::unique_ptr<QWidget> {
            return std::make_unique<publish::WebAlbumSheet>(s.html, nullptr);
        },
        true},
    {"web-effects",
        [](core::Settings&) -> std::unique_ptr<QWidget> {
            // Static like the options above, and starting from the default choices.
            static publish::WebEffectChoices choices;
            return std::make_unique<publish::WebEffectsDialog>(
                choices, shotEffectsHost().current(), "/tmp/picture.png", "/tmp", nullptr);
        }},
    {"viewer", [](core::Settings& s) { return viewerShot(ViewerShot::Window, s); }},
    {"viewer-save-as", [](core::Settings& s) { return viewerShot(ViewerShot::SaveAs, s); }},
    {"viewer-resize", [](core::Settings& s) { return viewerShot(ViewerShot::Resize, s); }},
    {"viewer-preset-resize",
        [](core::Settings& s) { return viewerShot(ViewerShot::PresetResize, s); }},
    {"viewer-rotate", [](core::Settings& s) { return viewerShot(ViewerShot::Rotate, s); }},
    {"viewer-shear", [](core::Settings& s) { return viewerShot(ViewerShot::Shear, s); }},
    {"viewer-frame-chooser",
        [](core::Settings& s) { return viewerShot(ViewerShot::FrameChooser, s); }},
    {"hex-view", [](core::Settings& s) { return viewerShot(ViewerShot::HexView, s); }},
    {"viewer-telephones", [](core::Settings& s) { return viewerShot(ViewerShot::Telephones, s); }},
    {"viewer-histogram", [](core::Settings& s) { return viewerShot(ViewerShot::Histogram, s); }},
    {"viewer-replace-colour",
        [](core::Settings& s) { return viewerShot(ViewerShot::ReplaceColour, s); }},
    {"viewer-colour-picker",
        [](core::Settings& s) { return viewerShot(ViewerShot::ColourPicker, s); }},
    {"viewer-pencil", [](core::Settings& s) { return viewerShot(ViewerShot::Pencil, s); }},
    {"viewer-transparent-pencil",
        [](core::Settings& s) { return viewerShot(ViewerShot::TransparentPencil, s); }},
    {"viewer-text-effects",
        [](core::Settings& s) { return viewerShot(ViewerShot::TextEffects, s); }},
    {"viewer-colour-info", [](core::Settings& s) { return viewerShot(ViewerShot::ColourInfo, s); }},
    {"viewer-add-text", [](core::Settings& s) { return viewerShot(ViewerShot::AddText, s); }},
    {"viewer-palette", [](core::Settings& s) { return viewerShot(ViewerShot::Palette, s); }},
    {"viewer-mask", [](core::Settings& s) { return viewerShot(ViewerShot::Mask, s); }},
    {"viewer-signature", [](core::Settings& s) { return viewerShot(ViewerShot::Signature, s); }},
    {"viewer-paste", [](core::Settings& s) { return viewerShot(ViewerShot::Paste, s); }},
    {"viewer-red-eye", [](core::Settings& s) { return viewerShot(ViewerShot::RedEye, s); }},
    {"viewer-morph", [](core::Settings& s) { return viewerShot(ViewerShot::Morph, s); }},
    {"viewer-canvas", [](core::Settings& s) { return viewerShot(ViewerShot::Canvas, s); }},
    {"viewer-density", [](core::Settings& s) { return viewerShot(ViewerShot::Density, s); }},
    {"viewer-pointer", [](core::Settings& s) { return viewerShot(ViewerShot::Pointer, s); }},
    {"viewer-print-options",
        [](core::Settings& s) { return viewerShot(ViewerShot::PrintOptions, s); }},
    {"viewer-self-showing",
        [](core::Settings& s) { return viewerShot(ViewerShot::SelfShowing, s); }},
};

} // namespace

namespace {

// The batch's own windows open modally while a conversion runs: each is drawn as it shows, under
// its own name, and answered so that the batch goes on. The progress window is drawn once, then
// the question about a target that exists and the name of the one multi-frame file.
void saveConversionWindows(
    const std::function<void(QWidget&, const QString&)>& save, const core::Settings& settings)
{
    // In the order in which the questions open: runConversion asks about the target first, then
    // askCombinedName asks for the name. A further question would need a name here, or it would
    // stay open unanswered and hold up the run.
    const QStringList names{
        QStringLiteral("conversion-existing-target"), QStringLiteral("conversion-one-file-name")};
    bool progressSaved = false;
    // Index of the next free name, and so the number of questions already taken. After two it
    // equals names.size() and no more dialogs are answered.
    int answered = 0;
    QTimer watching;
    // Each window is drawn from an event of its own: drawing processes events, and a question
    // that opens meanwhile must find the watch free to answer it.
    QObject::connect(&watching, &QTimer::timeout, [&] {
        // Looks at every top-level window, as the batch opens its dialogs itself and gives no
        // pointer to them. Windows that are not dialogs, the owner below among them, fall out at
        // the cast.
        for (QWidget* open : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QDialog*>(open);
            if (shown == nullptr || !shown->isVisible())
                continue;
            // Turns null when the dialog is destroyed, which may happen before the queued drawing
            // gets its turn.
            const QPointer<QDialog> window(shown);
            // A progress bar inside is what tells the progress window from a question.
            if (shown->findChild<QProgressBar*>() != nullptr) {
                // The flag is set when the drawing is queued, not when it is done, so later ticks
                // do not queue a second one.
                if (!std::exchange(progressSaved, true))
                    QTimer::singleShot(0, [&save, window] {
                        // If the conversion has closed and deleted its window by now, there is
                        // nothing to draw and no picture is written.
                        if (window)
                            save(*window, QStringLiteral("conversion-progress"));
                    });
            } else if (answered < names.size() && !shown->property("zelAnswered").toBool()) {
                // Marks the dialog at once. It stays visible until it is rejected, and without the
                // mark the next tick would take it for a new question and use up the second name.
                shown->setProperty("zelAnswered", true);
                // The name is picked here, while the timer's handler runs, and carried along as a
                // copy. The first question takes index 0 and leaves answered at 1.
                QTimer::singleShot(0, [&save, window, name = names[answered++]] {
                    if (!window)
                        return;
                    // Drawn before the answer, while the dialog is still on show.
                    save(*window, name);
                    // Ends the dialog's own event loop, so that the call which opened it can
                    // return.
                    window->reject();
                });
            }
        }
    });
    // Started before any dialog opens: the calls below block while a modal dialog runs, and the
    // timer then fires every 20 ms from that dialog's event loop.
    watching.start(20);
    // A target that exists already: the batch asks what to do with it.
    const std::filesystem::path target
        = std::filesystem::path(shotFiles().pictures.front()).replace_extension(".png");
    // The file must be on disk before the conversion starts, or there would be no clash to ask
    // about.
    shotEffectsHost().current().save(QString::fromStdString(target.string()), "PNG");
    convert::ConversionRequest request;
    request.category = convert::Category::Images;
    // The row is looked up by its ending, which has to be the one given to the target above.
    request.targetRow = convert::targetRowFor(core::Category::Images, ".png");
    request.settings = settings;
    // One file is enough: it gives one clash and so one question, which matches the single name
    // kept for it.
    request.files = {shotFiles().pictures.front()};
    // Without this the first question would not be asked, and the dialog for the combined name
    // would take its file name.
    request.askIfExists = true;
    // A parent for the dialogs that is itself never shown. It lives on the stack and so goes after
    // both calls have returned.
    QWidget owner;
    (void)browser::runConversion(&owner, request);
    (void)browser::askCombinedName(&owner);
}

} // namespace

// Makes the output folder, writes the sample files, draws the table row by row and ends with the
// windows of a conversion. It needs a QApplication and at least one argument. The result is 1 if
// the folder could not be made or a picture could not be written, otherwise 0.
int windowsVerb(const Arguments& arguments, const core::Settings& settings)
{
    const std::filesystem::path folder = arguments[0];
    // Checked before any window is made, since without the folder no picture could be saved.
    if (auto made = makeFolder(folder); !made) {
        std::fprintf(stderr, "%s\n", made.message().c_str());
        return 1;
    }
    int failures = 0;
    // Used for the rows and, passed on, for the conversion windows. A failed file is reported and
    // counted, and the run goes on, so one bad file does not cost the remaining pictures.
    auto save = [&](QWidget& window, const QString& name) {
        // Lets pending layout and paint events run first; a window just shown or a page just
        // changed may not have its final look before that.
        QApplication::processEvents();
        const std::filesystem::path file = folder / (name.toStdString() + ".png");
        if (auto saved = savePng(window.grab().toImage(), file); !saved) {
            std::fprintf(stderr, "%s\n", saved.message().c_str());
            ++failures;
        }
    };
    // Removes its folder with all contents when it is destroyed. It has to live through the loop
    // and the conversion at the end, which both read the sample files.
    const QTemporaryDir pictures;
    writeShotFiles(pictures.path().toStdString());
    for (const WindowShot& shot : shots) {
        // A new copy for each row, so that a change made by one window does not show in the next.
        // Declared before the window, it is destroyed after it.
        core::Settings copy = settings;
        auto window = shot.make(copy);
        window->show();
        const QString name = QString::fromLatin1(shot.name);
        save(*window, name);
        // Finds the first tab widget at any depth. The pointer is null for a row without everyPage
        // or a window without tabs, and the loop below is then skipped.
        auto* pages = shot.everyPage ? window->findChild<QTabWidget*>() : nullptr;
        // Starts at 1 because page 0 was drawn under the bare name, provided the sheet opens on
        // it. A sheet "web-album" of three pages gives "web-album", "web-album-2" and
        // "web-album-3".
        for (int page = 1; pages && page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            save(*window, name + QStringLiteral("-%1").arg(page + 1));
        }
        // The unique_ptr still owns the window here and deletes it at the end of the round, so a
        // window in the table must not delete itself on close.
        window->close();
    }
    // Comes after the table because it adds a PNG to the sample folder; the rows above find just
    // the two JPEG files there.
    saveConversionWindows(save, settings);
    return failures == 0 ? 0 : 1;
}

} // namespace zel::drive
