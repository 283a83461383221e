// zeldrive windows FOLDER: a PNG of every window, dialog and page, drawn offscreen.
#include "Verbs.h"

#include "ViewerShots.h"
#include "browser/MainWindow.h"
#include "effects/batch/FilterSheet.h"
#include "effects/chooser/EffectsChooser.h"
#include "effects/filters/OwnFilterDialogs.h"
#include "effects/plugins/PluginDialogs.h"
#include "effects/text/StyledTextDialog.h"
#include "formats/jpeg/JpegOptionsDialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace zel::drive {

namespace {

struct WindowShot
{
    const char* name;
    std::function<std::unique_ptr<QWidget>(core::Settings&)> make;
};

// The effects chooser works on a drawn picture of its own here.
class ShotEffectsHost : public effects::EffectsHost
{
public:
    ShotEffectsHost()
        : picture_(320, 240, QImage::Format_RGB32)
    {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                picture_.setPixel(
                    x, y, qRgb(x * 255 / 319, 80 + y / 2, (x / 20 + y / 20) % 2 ? 210 : 40));
    }
    const QImage& current() const override { return picture_; }
    void pushEdit(QImage) override { }
    QString pictureFile() const override { return QStringLiteral("/tmp/picture.png"); }
    QString targetFolder() const override { return QStringLiteral("/tmp"); }
    QString startFolder() const override { return QStringLiteral("/tmp"); }

private:
    QImage picture_;
};

ShotEffectsHost& shotEffectsHost()
{
    static ShotEffectsHost host;
    return host;
}

class ShotFilterTarget : public effects::FilterTarget
{
public:
    const QImage& current() const override { return shotEffectsHost().current(); }
    void showTrial(const QImage*) override { }
    void pushEdit(QImage) override { }
};

ShotFilterTarget& shotFilterTarget()
{
    static ShotFilterTarget target;
    return target;
}

const WindowShot shots[] = {
    {"styled-text",
        [](core::Settings&) {
            auto dialog
                = std::make_unique<effects::StyledTextDialog>(QStringLiteral("/tmp"), nullptr);
            dialog->setText(QStringLiteral("Zelmorand 图片"));
            dialog->setFamily(QStringLiteral("DejaVu Sans"));
            dialog->setStyle(magick::effects::TextStyle::Outline);
            dialog->test();
            return dialog;
        }},
    {"filter-sheet",
        [](core::Settings& s) {
            return std::make_unique<effects::FilterSheet>(s, "/nonexistent", nullptr);
        }},
    {"plugins",
        [](core::Settings&) {
            return std::make_unique<effects::PluginDialog>(
                shotFilterTarget(), "/nonexistent/plugins.ini", nullptr);
        }},
    {"filter-1x1",
        [](core::Settings&) {
            return std::make_unique<effects::OwnFilterDialog>(
                1, shotFilterTarget(), "/nonexistent/ownfilters.ini", nullptr);
        }},
    {"filter-3x3",
        [](core::Settings&) {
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
            return std::make_unique<formats::JpegOptionsDialog>(s.jpeg, nullptr);
        }},
    {"main-window",
        [](core::Settings& s) {
            return std::make_unique<browser::MainWindow>(s, browser::BrowserServices{});
        }},
    {"main-window-details",
        [](core::Settings& s) {
            auto window = std::make_unique<browser::MainWindow>(s, browser::BrowserServices{});
            window->setViewMode(browser::MainWindow::ViewMode::DetailsWithGrid);
            return window;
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
    {"viewer-add-text", [](core::Settings& s) { return viewerShot(ViewerShot::AddText, s); }},
};

} // namespace

int windowsVerb(const Arguments& arguments, const core::Settings& settings)
{
    const QString folder = QString::fromStdString(arguments[0]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", arguments[0].c_str());
        return 1;
    }
    int failures = 0;
    for (const WindowShot& shot : shots) {
        core::Settings copy = settings;
        auto window = shot.make(copy);
        window->show();
        QApplication::processEvents();
        const QString file
            = QDir(folder).filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
        if (!window->grab().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
            ++failures;
        }
        window->close();
    }
    return failures == 0 ? 0 : 1;
}

} // namespace zel::drive
