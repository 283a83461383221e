/*
 * Drives the viewer as a user would, with mouse and key events sent to a zoomed and scrolled
 * picture, and compares the result with the original pixel by pixel. Tools are started by command
 * number; where one asks for settings in a modal dialog, a timer that accepts it is queued
 * beforehand. Results are read from the document's current picture and the length of its history,
 * which is 1 for a fresh document. The last two tests check the background brush and the full
 * screen view on their own.
 */
#include "ViewerPictures.h"
#include "viewer/fullscreen/FullScreenView.h"

#include "viewer/ViewerWindow.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/operations/Operations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace zel::viewer {

namespace {

// Accepts the next modal dialog as soon as it is shown (the drawing tools ask for their settings).
void acceptNextDialog()
{
    // The timer fires in the next event loop to run, which is the dialog's own once it is open. So
    // call this right before the step that opens the dialog, once for each dialog: a loop that
    // runs earlier uses the timer up with nothing to accept. A message box must have an Ok button.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
}

// A viewer over a 400 x 300 picture, zoomed to twice its size, scrolled and with the grid on.
class ScrolledViewer : public testing::Test
{
protected:
    ScrolledViewer()
        : window(settings, options)
    {
        window.showDocument(std::make_unique<Document>(test::patternPicture(400, 300), "p.png"));
        window.resize(520, 420);
        window.show();
        QApplication::processEvents();
        // The zoom comes before the scroll bars, whose range depends on it: at twice the size the
        // picture is 800 x 600, larger than the window both ways, so 100 and 60 are within reach.
        canvas().setScale(2);
        window.command(836);
        canvas().horizontalScrollBar()->setValue(100);
        canvas().verticalScrollBar()->setValue(60);
        QApplication::processEvents();
        original = window.document()->current();
    }

    Canvas& canvas() { return *window.canvas(); }

    // The canvas point over the middle of a pixel, checked to be on the canvas.
    QPointF over(QPoint pixel)
    {
        // The half pixel aims at the middle, so rounding cannot land on a neighbour. At scale 2
        // and scroll (100, 60), pixel (60, 50) becomes (121, 101) and then (21, 41) on the canvas.
        const QPointF point = canvas().view().toView(QPointF(pixel) + QPointF(0.5, 0.5));
        EXPECT_TRUE(QRectF(canvas().viewport()->rect()).contains(point)) << pixel.x();
        return point;
    }

    void mouse(QEvent::Type type, QPoint pixel, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF local = over(pixel);
        // As Qt reports it, a release no longer counts its own button as held, and a move names no
        // button as its cause. Moves have the left button held here, even where no press came
        // before.
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(
            type, local, canvas().viewport()->mapToGlobal(local), button, held, modifiers);
        QApplication::sendEvent(canvas().viewport(), &event);
    }

    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
        QApplication::processEvents();
    }

    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
        QApplication::processEvents();
    }

    // Order matters: the window is built from the settings and options, so they must come before
    // it and outlive it. Tests change the options after that and expect the tools to follow.
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window;
    QImage original;
};

TEST_F(ScrolledViewer, PencilChangesOnlyThePixelsItPasses)
{
    ASSERT_EQ(canvas().view().scroll(), QPoint(100, 60));
    acceptNextDialog();
    ASSERT_TRUE(window.command(604));
    drag({60, 50}, {70, 50});
    EXPECT_EQ(window.document()->history().size(), 1u) << "nothing is committed before Escape";
    drag({80, 52}, {80, 60});
    key(Qt::Key_Escape);
    ASSERT_EQ(window.document()->history().size(), 2u) << "all strokes are one undo step";
    const QImage& drawn = window.document()->current();
    // Both ends of a stroke are drawn: x 60 to 70 is 11 pixels, y 52 to 60 is 9. A pixel that was
    // black before would not be counted, so the pattern must have none there.
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const bool onStroke
                = (y == 50 && x >= 60 && x <= 70) || (x == 80 && y >= 52 && y <= 60);
            if (drawn.pixel(x, y) != original.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(onStroke) << "changed " << x << "," << y;
                EXPECT_EQ(drawn.pixelColor(x, y), QColor(Qt::black));
            }
        }
    EXPECT_EQ(changed, 11 + 9) << "every pixel of both strokes, the grid not among them";
}

TEST_F(ScrolledViewer, CropTakesTheDraggedPixels)
{
    // A drag from x 60 to x 100 spans 40 columns, whichever the shape.
    for (const int tool : {630, 690, 698}) {
        window.showDocument(std::make_unique<Document>(original, "p.png"));
        ASSERT_TRUE(window.command(tool));
        drag({60, 40}, {100, 70});
        ASSERT_EQ(window.document()->history().size(), 2u) << tool;
        const QImage& kept = window.document()->current();
        EXPECT_EQ(kept.size(), QSize(40, 30)) << tool;
        // Pixel (20, 15) is the middle of the crop and came from (60 + 20, 40 + 15), so it must be
        // there whatever the shape. Only tool 630 is compared whole.
        EXPECT_EQ(kept.pixel(20, 15), original.pixel(80, 55)) << tool;
        if (tool == 630) {
            EXPECT_EQ(test::differingPixels(kept, original.copy(60, 40, 40, 30)), 0);
        }
        EXPECT_FALSE(window.document()->selection().active());
    }
}

TEST_F(ScrolledViewer, PolygonEndsWithADoubleClickOrAltClick)
{
    ASSERT_TRUE(window.command(702));
    for (const QPoint corner : {QPoint(60, 40), QPoint(90, 40), QPoint(90, 70)})
        mouse(QEvent::MouseButtonPress, corner);
    // This would be the fourth corner of a square. Left out, the selection stays a triangle cut
    // along the diagonal: (25, 5) lies above it and is kept, (3, 25) lies below it and becomes
    // transparent.
    mouse(QEvent::MouseButtonPress, {60, 70}, Qt::AltModifier);
    QApplication::processEvents();
    const Selection& selection = window.document()->selection();
    EXPECT_EQ(selection.points.size(), 3) << "the Alt click adds no point";
    EXPECT_EQ(selection.bounds, QRect(60, 40, 30, 30));
    ASSERT_TRUE(window.command(701));
    const QImage& kept = window.document()->current();
    EXPECT_EQ(kept.size(), QSize(30, 30));
    EXPECT_EQ(kept.pixelColor(25, 5).alpha(), 255) << "inside the triangle";
    EXPECT_EQ(kept.pixelColor(3, 25).alpha(), 0) << "outside the triangle";
}

TEST_F(ScrolledViewer, TransparentPencilClearsToFullTransparency)
{
    acceptNextDialog();
    ASSERT_TRUE(window.command(597));
    drag({70, 45}, {75, 45});
    key(Qt::Key_Escape);
    EXPECT_EQ(window.document()->current().pixelColor(72, 45).alpha(), 0);
    EXPECT_EQ(window.document()->current().pixelColor(72, 80).alpha(), 255);
}

TEST_F(ScrolledViewer, EditUndoResizeLeavesTheUndoneEditOut)
{
    ASSERT_TRUE(window.command(449));
    ASSERT_TRUE(window.command(420));
    EXPECT_TRUE(window.document()->history().canRedo());
    ResizeDialog dialog(window.editTarget(), &window);
    const auto fields = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(fields.size(), 2);
    // 200 x 150 keeps the 4 to 3 shape of the picture, so the result is the same if one field
    // follows the other.
    fields[0]->setValue(200);
    fields[1]->setValue(150);
    dialog.test();
    EXPECT_EQ(window.document()->history().size(), 2u) << "a trial touches no history";
    dialog.accept();
    const History& history = window.document()->history();
    // The size is 2 as before, since the resize takes the place of the undone edit. The size alone
    // cannot tell the two apart, hence the check for redo and the comparison of pixels.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_FALSE(history.canRedo());
    auto expected = resized(original, 200, 150, "Lanczos");
    ASSERT_TRUE(expected);
    EXPECT_EQ(test::differingPixels(history.current(), *expected), 0)
        << "the resize starts from the picture without the undone negation";
    ASSERT_TRUE(window.command(420));
    EXPECT_EQ(test::differingPixels(history.current(), original), 0);
}

TEST_F(ScrolledViewer, TextGoesWhereTheClickWas)
{
    options.text.text = QStringLiteral("中文");
    options.text.colour = Qt::red;
    acceptNextDialog();
    ASSERT_TRUE(window.command(599));
    // A second accept, for the dialog that the click opens.
    acceptNextDialog();
    mouse(QEvent::MouseButtonPress, {70, 60});
    mouse(QEvent::MouseButtonRelease, {70, 60});
    ASSERT_EQ(window.document()->history().size(), 2u);
    const QImage& written = window.document()->current();
    // Counts only strong red, as smoothed edges are mixed with the picture below. The text may
    // fill a box 60 wide and 40 high that begins at the click's column and reaches 10 rows below
    // it.
    int red = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != original.pixel(x, y)) {
                EXPECT_TRUE(x >= 70 && x < 130 && y > 30 && y <= 70) << x << "," << y;
                red += written.pixelColor(x, y).red() > 200
                    && written.pixelColor(x, y).green() < 60;
            }
    EXPECT_GT(red, 20) << "the text is drawn in its colour";
}

TEST_F(ScrolledViewer, EscapePlacesTextUnderThePointerAndCancelsAColourPick)
{
    options.text.text = QStringLiteral("中文");
    options.text.colour = Qt::red;
    acceptNextDialog();
    ASSERT_TRUE(window.command(599));
    acceptNextDialog();
    mouse(QEvent::MouseMove, {90, 80});
    key(Qt::Key_Escape);
    ASSERT_EQ(window.document()->history().size(), 2u);
    const QImage& written = window.document()->current();
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != original.pixel(x, y)) {
                // The box of the click test, moved by (20, 20) with the pointer.
                EXPECT_TRUE(x >= 90 && x < 150 && y > 50 && y <= 90) << x << "," << y;
            }
    // Asking what a colour is, Escape changes nothing.
    ASSERT_TRUE(window.command(468));
    mouse(QEvent::MouseMove, {60, 40});
    key(Qt::Key_Escape);
    EXPECT_FALSE(window.canvas()->toolRunning());
    EXPECT_EQ(window.document()->history().size(), 2u);
}

TEST_F(ScrolledViewer, EscapeStampsThePointerWhereThePointerIs)
{
    acceptNextDialog();
    ASSERT_TRUE(window.command(605));
    mouse(QEvent::MouseMove, {70, 50});
    key(Qt::Key_Escape);
    ASSERT_EQ(window.document()->history().size(), 2u);
    const QImage& stamped = window.document()->current();
    // The stamp's box begins at the pointer, so (74, 62) is 4 right and 12 down in it.
    EXPECT_EQ(stamped.pixelColor(74, 62), QColor(Qt::white)) << "inside the arrow";
    int changed = 0;
    for (int y = 0; y < stamped.height(); ++y)
        for (int x = 0; x < stamped.width(); ++x)
            if (stamped.pixel(x, y) != original.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(QRect(70, 50, 32, 32).contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 50);
}

TEST_F(ScrolledViewer, CancelAfterTestKeepsThePicture)
{
    TurnDialog dialog(TurnDialog::Kind::Rotate, window.editTarget(), &window);
    dialog.findChild<QSpinBox*>()->setValue(30);
    dialog.test();
    // Without this, a trial that did nothing would let the cancel pass.
    EXPECT_TRUE(dialog.tested());
    dialog.reject();
    EXPECT_EQ(window.document()->history().size(), 1u);
    EXPECT_EQ(test::differingPixels(window.document()->current(), original), 0);
}

TEST(ViewerBackground, FollowsTheStoredKind)
{
    const auto folder = std::filesystem::temp_directory_path() / "zel-viewer-background";
    std::filesystem::create_directories(folder);
    const auto texture = folder / "texture.png";
    QImage tile(8, 8, QImage::Format_RGBA8888);
    tile.fill(Qt::green);
    ASSERT_TRUE(tile.save(QString::fromStdString(texture.string()), "PNG"));
    struct Case
    {
        int kind;
        int hatch;
        std::string file;
        Qt::BrushStyle style;
    };
    // Kind 0 gives no brush, 1 a colour that is hatched when asked, 2 the texture file. A missing
    // file and a kind of 3 give no brush either.
    const Case cases[] = {
        {0, 0, "", Qt::NoBrush},
        {1, 0, "", Qt::SolidPattern},
        {1, 1, "", Qt::DiagCrossPattern},
        {2, 0, texture.string(), Qt::TexturePattern},
        {2, 0, (folder / "missing.png").string(), Qt::NoBrush},
        {3, 1, texture.string(), Qt::NoBrush},
    };
    for (const Case& row : cases) {
        core::Settings settings;
        settings.main.view_texture = row.kind;
        // Qt's own order has red in the high byte, so this value taken as it stands would come out
        // blue.
        settings.main.view_brush = 0x0000ff; // red in the low byte
        settings.main.view_brush_hatch = row.hatch;
        settings.main.view_texture_file = row.file;
        const QBrush brush = viewerBackground(settings.main);
        EXPECT_EQ(brush.style(), row.style) << "kind " << row.kind << " hatch " << row.hatch;
        if (row.kind == 1) {
            EXPECT_EQ(brush.color(), QColor(Qt::red));
        }
        if (row.style == Qt::TexturePattern) {
            EXPECT_EQ(brush.textureImage().pixelColor(0, 0), QColor(Qt::green));
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(FullScreen, CentresOnBlackAndPansOnlyWhatIsLarger)
{
    QImage wide(3000, 500, QImage::Format_RGBA8888);
    wide.fill(Qt::red);
    FullScreenView view(wide);
    view.resize(1024, 768);
    // Wider than the view, the picture starts at the left edge; its height fits, so it is centred:
    // (768 - 500) / 2 = 134.
    EXPECT_EQ(view.pictureOrigin(), QPoint(0, 134));
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, view.mapToGlobal(QPointF(at)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
            Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, {900, 300});
    send(QEvent::MouseMove, {-5000, 100});
    send(QEvent::MouseButtonRelease, {-5000, 100});
    // The drag goes 5900 left and 200 up. Sideways it stops where the right edge meets the view's,
    // 3000 - 1024 = 1976; the height fits, so there is nothing to pan.
    EXPECT_EQ(view.pan(), QPoint(1976, 0)) << "to the end, and not upward";
    QImage small(640, 480, QImage::Format_RGBA8888);
    FullScreenView centred(small);
    centred.resize(1024, 768);
    EXPECT_EQ(centred.pictureOrigin(), QPoint(192, 144));
}

} // namespace

} // namespace zel::viewer
