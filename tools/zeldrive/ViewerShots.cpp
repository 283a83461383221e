/*
 * Builds one viewer window or dialog for each ViewerShot value and hands it to the caller, which
 * shows and draws it. The pictures come from samplePicture, painted in memory, so no image file is
 * needed. Many of the dialogs work on the document of one shared viewer, which sharedViewer makes
 * at its first call and which is itself not shown here. The result belongs to the caller. Options
 * that a dialog is given by name are static here, because the dialog is used after viewerShot has
 * returned.
 */
#include "ViewerShots.h"

#include "viewer/ViewerWindow.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/CanvasDialog.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/CompositeDialogs.h"
#include "viewer/dialogs/DrawingDialogs.h"
#include "viewer/dialogs/FrameChooserDialog.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/dialogs/HistogramDialog.h"
#include "viewer/dialogs/MorphDialog.h"
#include "viewer/dialogs/PhoneResizeDialog.h"
#include "viewer/dialogs/RedEyeDialog.h"
#include "viewer/dialogs/SelfShowingDialog.h"
#include "viewer/hex/HexView.h"
#include "viewer/palette/PaletteDialog.h"
#include "viewer/print/PrintOptionsDialog.h"
#include "viewer/save/SaveAsDialog.h"
#include "viewer/tools/GuideTextTool.h"
#include "viewer/tools/StampTool.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTreeWidget>

namespace zel::drive {

namespace {

// Paints a sky, a sun and two hills in fixed colours and places, so that each call gives the same
// picture. Later shapes cover earlier ones, so the order of the steps is part of the picture.
QImage samplePicture()
{
    QImage picture(900, 640, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 640);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 220, 160));
    // A new QImage of this size holds undefined pixels; this fill covers the whole of it and must
    // come before the shapes.
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor(240, 200, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(680, 170), 80, 80);
    painter.setBrush(QColor(60, 110, 60));
    painter.drawPolygon(QPolygon({{0, 640}, {250, 330}, {480, 640}}));
    painter.setBrush(QColor(40, 90, 50));
    // The second hill overlaps the first between x = 300 and x = 480 at the foot, and is drawn in
    // front of it.
    painter.drawPolygon(QPolygon({{300, 640}, {600, 380}, {900, 640}}));
    return picture;
}

// The viewer whose document and edit target the dialogs borrow. It is held by a plain static
// pointer and is not handed to the caller, who would destroy it.
viewer::ViewerWindow& sharedViewer(core::Settings& settings)
{
    static viewer::ViewerOptions options;
    static viewer::ViewerWindow* window = [&] {
        // The options are set before the window is made from them; both run once, inside the
        // initialiser of the static.
        options.grid = true;
        auto* made = new viewer::ViewerWindow(settings, options);
        made->showDocument(std::make_unique<viewer::Document>(samplePicture(), "风景.png"));
        made->resize(1200, 760);
        return made;
    }();
    return *window;
}

} // namespace

// Every case returns a new widget without a parent, so the unique_ptr is its one owner.
std::unique_ptr<QWidget> viewerShot(ViewerShot shot, core::Settings& settings)
{
    viewer::ViewerWindow& window = sharedViewer(settings);
    switch (shot) {
    case ViewerShot::Window: {
        // A window of its own instead of the shared one, since the caller closes and destroys what
        // it gets. Its options keep their defaults, without the grid that sharedViewer turns on.
        auto made = std::make_unique<viewer::ViewerWindow>(settings, *new viewer::ViewerOptions);
        made->showDocument(std::make_unique<viewer::Document>(samplePicture(), "风景.png"));
        made->resize(1200, 760);
        return made;
    }
    case ViewerShot::SaveAs: {
        auto dialog = std::make_unique<viewer::SaveAsDialog>(
            window.document()->current(), QStringLiteral("风景"), QStringLiteral("/tmp"), nullptr);
        // As the program shows it: its options button opens the options of the chosen row.
        dialog->useSettings(settings, [](core::OptionsDialog, QWidget*) { return false; });
        return dialog;
    }
    case ViewerShot::Resize:
        return std::make_unique<viewer::ResizeDialog>(window.editTarget(), nullptr);
    case ViewerShot::PresetResize:
        return std::make_unique<viewer::PresetResizeDialog>(window.editTarget(), nullptr);
    case ViewerShot::Rotate:
        return std::make_unique<viewer::TurnDialog>(
            viewer::TurnDialog::Kind::Rotate, window.editTarget(), nullptr);
    case ViewerShot::Shear:
        return std::make_unique<viewer::TurnDialog>(
            viewer::TurnDialog::Kind::Shear, window.editTarget(), nullptr);
    case ViewerShot::FrameChooser:
        return std::make_unique<viewer::FrameChooserDialog>(5, nullptr);
    case ViewerShot::HexView: {
        auto made
            = std::make_unique<viewer::HexViewWindow>(QCoreApplication::applicationFilePath());
        // The unique_ptr deletes this window. Were it also to delete itself on close, the caller's
        // close() would lead to a second deletion.
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        // The program's own executable is a file that is there on any machine, so the view has
        // bytes to show.
        made->pane()->open(QCoreApplication::applicationFilePath());
        return made;
    }
    case ViewerShot::Telephones: {
        // One telephone to a line, with four fields parted by tabs: maker, model, width and
        // height.
        const std::string list = "Nokia\t3310\t84\t48\r\nNokia\tN95\t240\t320\r\n"
                                 "Samsung\tGalaxy S8\t1440\t2960\r\n";
        auto made = std::make_unique<viewer::PhoneResizeDialog>(
            window.editTarget(), viewer::parseTelephones(list), nullptr);
        // Opens the branches, as otherwise the rows below the top level would be hidden in the
        // picture.
        made->tree()->expandAll();
        return made;
    }
    case ViewerShot::Histogram:
        return std::make_unique<viewer::HistogramDialog>(window.document()->current(), nullptr);
    case ViewerShot::ReplaceColour:
        return std::make_unique<viewer::ReplaceColourDialog>(
            window.editTarget(), QColor(255, 128, 0), QRect(), nullptr);
    case ViewerShot::ColourPicker:
        return std::make_unique<viewer::ColourPickerDialog>(QColor(255, 128, 0), nullptr);
    case ViewerShot::Pencil: {
        // Static in this block, so it outlives the call and is separate from the options of the
        // transparent pencil below.
        static viewer::DrawingOptions drawing;
        return std::make_unique<viewer::PencilDialog>(drawing, false, nullptr);
    }
    case ViewerShot::TransparentPencil: {
        static viewer::DrawingOptions drawing;
        return std::make_unique<viewer::PencilDialog>(drawing, true, nullptr);
    }
    case ViewerShot::TextEffects:
        return std::make_unique<viewer::TextEffectsDialog>(settings.txtEffects, nullptr);
    case ViewerShot::ColourInfo:
        return std::make_unique<viewer::ColourInfoDialog>(QColor(255, 128, 0), nullptr);
    case ViewerShot::AddText: {
        static viewer::TextOptions text;
        text.text = QStringLiteral("青山绿水 ©");
        return std::make_unique<viewer::AddTextDialog>(text, nullptr);
    }
    case ViewerShot::Palette: {
        viewer::Palette colours;
        for (int index = 0; index < 40; ++index)
            colours.push_back(QColor::fromHsv(index * 9, 200, 230));
        return std::make_unique<viewer::PaletteDialog>(colours, QString(), nullptr);
    }
    case ViewerShot::Mask:
        return std::make_unique<viewer::MaskDialog>(window.editTarget(), settings, nullptr);
    case ViewerShot::Signature:
        return std::make_unique<viewer::SignatureDialog>(settings.filters, std::string(), nullptr);
    case ViewerShot::Paste:
        return std::make_unique<viewer::PasteDialog>(
            window.editTarget(), window.document()->current(), nullptr);
    case ViewerShot::RedEye:
        return std::make_unique<viewer::RedEyeDialog>(
            window.editTarget(), QRect(620, 110, 120, 120), nullptr);
    case ViewerShot::Morph:
        return std::make_unique<viewer::MorphDialog>(
            window.document()->current(), QStringLiteral("/tmp"), nullptr);
    case ViewerShot::Canvas:
        return std::make_unique<viewer::CanvasDialog>(nullptr);
    case ViewerShot::Density:
        return std::make_unique<viewer::DensityDialog>(window.editTarget(), nullptr);
    case ViewerShot::Pointer:
        return std::make_unique<viewer::PointerDialog>(nullptr);
    case ViewerShot::PrintOptions:
        return std::make_unique<viewer::PrintOptionsDialog>(settings.print, nullptr);
    case ViewerShot::SelfShowing: {
        static int colours = 256;
        // zeldrive stores nothing: the texts are not kept.
        return std::make_unique<viewer::SelfShowingDialog>(
            settings.exe, colours, [](const core::ExeOptions&) { return ok(); }, nullptr);
    }
    }
    // Reached only by a value that has no case. windowsVerb uses the result without a null test,
    // so a new enumerator needs a case above.
    return nullptr;
}

} // namespace zel::drive
