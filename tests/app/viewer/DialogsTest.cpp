/*
 * Drives the viewer's dialogs, commands and picture operations on small pictures whose pixels are
 * known, and checks what comes out. Tests on the shared fixture run a dialog against a real window
 * and read the result from the document's history, in which the loaded picture is the first entry.
 * The preview tests use a recording edit target instead, which keeps shown trials apart from
 * pushed edits. Where a call blocks in an event loop of its own, a zero timer queued beforehand
 * supplies the input.
 */
#include "ViewerPictures.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/dialogs/PreviewBox.h"
#include "viewer/dialogs/RedEyeDialog.h"
#include "viewer/magnifier/Magnifier.h"
#include "viewer/tools/GuideTextTool.h"

#include "support/TestSupport.h"
#include "viewer/Commands.h"
#include "viewer/ViewerWindow.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/CompositeDialogs.h"
#include "viewer/dialogs/HistogramDialog.h"
#include "viewer/dialogs/PhoneResizeDialog.h"
#include "viewer/dialogs/SelfShowingDialog.h"
#include "viewer/dialogs/Telephones.h"
#include "viewer/operations/Operations.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace zel::viewer {

namespace {

// Only neighbouring lines share a maker: ABC and abc join into one with two models, AB is the
// second, and the later ABC opens a third. The line without tabs adds no maker.
TEST(Telephones, GroupMakersWithoutCaseAndKeepEveryCharacter)
{
    // The last line has no line break, so the parser must also finish a line at the end of the
    // text.
    const auto makers = parseTelephones("ABC\tOne\t128\t160\r\n"
                                        "abc\tTwo\t176\t220\r\n"
                                        "AB\tThree\t96\t96\r\n"
                                        "broken line\r\n"
                                        "ABC\tFour\t240\t96");
    ASSERT_EQ(makers.size(), 3u) << "AB is a maker of its own, and ABC comes back after it";
    EXPECT_EQ(makers[0].models.size(), 2u);
    EXPECT_EQ(makers[1].name, "AB");
    EXPECT_EQ(makers[2].models[0].height, "96") << "the last line keeps its last characters";
    // The leading number counts and the unit after it is ignored; empty text gives 0 instead of an
    // error.
    EXPECT_EQ(sizeOf("128px"), 128);
    EXPECT_EQ(sizeOf(""), 0);
}

} // namespace

// Gives each test its own window that already shows a 60 by 40 pattern, so the history starts at
// one entry and the first edit makes it two.
class Viewer : public testing::Test
{
protected:
    Viewer()
        : window(settings, options)
    {
        // The window takes over the document. A test that needs other pixels calls showDocument
        // again and starts from a history of one entry.
        window.showDocument(std::make_unique<Document>(test::patternPicture(60, 40), "p.png"));
    }
    // Keep settings and options above the window: members are built in this order and destroyed in
    // reverse, so both exist for as long as the window does.
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window;
};

namespace {

// The model's size is taken as it is, without keeping proportions: a 3:2 picture of 60 by 40
// becomes 128 by 160, which is 4:5.
TEST_F(Viewer, PhoneResizeGivesTheModelsExactSize)
{
    PhoneResizeDialog dialog(
        window.editTarget(), parseTelephones("Maker\tModel\t128\t160\r\n"), &window);
    QTreeWidget* tree = dialog.tree();
    // Makers are the top level of the tree and models their children, so the model has to be made
    // current, not its maker.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    dialog.accept();
    EXPECT_EQ(window.document()->current().size(), QSize(128, 160));
    EXPECT_EQ(window.document()->history().size(), 2u);
}

TEST(ViewerColours, OnlyOkLeavesThePickerAndATickedColourIsKept)
{
    ColourPickerDialog picker(QColor(255, 255, 255), nullptr);
    // exec blocks until the picker closes, so the whole input is queued first and runs once the
    // picker's event loop has started.
    QTimer::singleShot(0, &picker, [&picker] {
        picker.findChild<QCheckBox*>()->setChecked(true);
        // sendEvent delivers the key at once, so both Escape and the close have been handled
        // before visibility is checked.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&picker, &escape);
        picker.close();
        EXPECT_TRUE(picker.isVisible()) << "Escape or closing the window left the picker";
        // The button is found by its label, so a changed label has to be changed here too.
        for (QPushButton* button : picker.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("确定"))
                button->click();
        // If no button closed the picker, this ends exec with Rejected, and the test fails instead
        // of hanging.
        if (picker.isVisible())
            picker.done(QDialog::Rejected);
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_TRUE(picker.keep());
}

TEST_F(Viewer, ReplaceColourTestsWithoutAStepAndKeepsToTheSelection)
{
    QImage picture(20, 10, QImage::Format_RGBA8888);
    picture.fill(QColor(255, 128, 0));
    window.showDocument(std::make_unique<Document>(picture, "orange.png"));
    EXPECT_EQ(displayText(QColor(255, 128, 0)), "# FF 80 00");
    // The tolerance is scaled from 255 to 65535, a factor of 257, so 10 becomes 2570. The
    // selection at (2, 3), 4 wide and 5 high, is written with its size first: 4x5+2+3.
    const auto options = replaceOptions(QColor(255, 128, 0), Qt::blue, 10, QRect(2, 3, 4, 5));
    EXPECT_EQ(options,
        (std::vector<std::string>{
            "-fuzz", "2570", "-region", "4x5+2+3", "-fill", "#0000ff", "-opaque", "#ff8000"}));
    // An empty rectangle stands for no selection, and pixel (5, 5) is still replaced.
    ReplaceColourDialog dialog(window.editTarget(), QColor(255, 128, 0), QRect(), &window);
    dialog.setReplacement(Qt::blue);
    // Two trials in a row must leave the history at its loaded entry; only accept adds the second
    // one.
    dialog.test();
    dialog.test();
    EXPECT_EQ(window.document()->history().size(), 1u) << "Test shows, it does not push";
    dialog.accept();
    EXPECT_EQ(window.document()->history().size(), 2u);
    EXPECT_EQ(window.document()->current().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(ViewerColours, TransparencyStartsAtTheClickedPixel)
{
    QImage picture(10, 10, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    // The black column at x = 5 parts the white into x 0 to 4 and x 6 to 9. The click at (8, 8)
    // may clear only the right part, although the left one has the same colour.
    for (int y = 0; y < 10; ++y)
        picture.setPixelColor(5, y, Qt::black);
    auto result = transparentFrom(picture, QPoint(8, 8));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pixelColor(9, 0).alpha(), 0) << "connected to the click";
    EXPECT_EQ(result->pixelColor(0, 0).alpha(), 255) << "beyond the black line";
    EXPECT_EQ(result->pixelColor(5, 5).alpha(), 255);
    // The colour that was made transparent can be read back from the result. Once the transparency
    // is removed there is none, which shows as an invalid QColor.
    EXPECT_EQ(transparentColour(*result), QColor(Qt::white));
    EXPECT_FALSE(transparentColour(withoutTransparency(*result)).isValid());
}

// The picture has 4 * 3 = 12 pixels, so each filled slot holds 12. Row 0 counts red, row 1 green
// and row 3 grey.
TEST(ViewerColours, HistogramCountsGreyAsTheEyeSeesIt)
{
    QImage red(4, 3, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    const Histogram counted = histogramOf(red);
    EXPECT_EQ(counted.counts[0][255], 12);
    EXPECT_EQ(counted.counts[1][0], 12);
    // Grey is weighted by brightness: 0.299 * 255 is about 76. A plain average of the three
    // channels would land in slot 85.
    EXPECT_EQ(counted.counts[3][76], 12);
    EXPECT_EQ(counted.largest, 12);
}

QImage plain(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

TEST_F(Viewer, SignatureLiesOnTheEditedPictureAndBlendsByHand)
{
    const zel::test::ScratchFolder folder;
    const auto signature = test::writePng(plain(10, 10, QColor(200, 0, 0)), folder / "sign.png");
    window.showDocument(std::make_unique<Document>(plain(40, 30, QColor(100, 100, 100)), "g"));
    core::FilterSettings filters;
    // The signature is handed over as a path, so it has to exist as a file before withSignature is
    // called.
    filters.signature_img_image = signature.string();
    filters.signature_position = 7; // lower right
    filters.signature_img_dissolve = 70; // the picture shows through by 70%
    auto blended = withSignature(window.document()->current(), filters);
    ASSERT_TRUE(blended);
    // A 10 by 10 signature in the lower right of a 40 by 30 picture covers x 30 to 39 and y 20 to
    // 29. Pixel (35, 25) lies inside and (29, 19) just beyond its corner.
    const QColor mixed = blended->pixelColor(35, 25);
    // The signature keeps the remaining 30%: red is 60 + 70 = 130 and green 0 + 70 = 70. The
    // margin of 2 allows for rounding.
    EXPECT_NEAR(mixed.red(), 0.3 * 200 + 0.7 * 100, 2);
    EXPECT_NEAR(mixed.green(), 0.7 * 100, 2);
    EXPECT_EQ(blended->pixelColor(29, 19), QColor(100, 100, 100)) << "outside the signature";
    // 255 is no percentage but switches blending off. The second call starts from the document's
    // unsigned picture again, so the two results do not add up.
    filters.signature_img_dissolve = 255;
    auto covered = withSignature(window.document()->current(), filters);
    ASSERT_TRUE(covered);
    EXPECT_EQ(covered->pixelColor(35, 25), QColor(200, 0, 0)) << "no blending shows it whole";
}

TEST_F(Viewer, PasteWithoutTestPastesOnce)
{
    PasteDialog dialog(window.editTarget(), plain(5, 5, Qt::yellow), &window);
    // The operator is chosen by its place in the list, so an entry inserted before it would shift
    // this index.
    dialog.operators()->setCurrentIndex(8); // Over
    dialog.accept();
    ASSERT_EQ(window.document()->history().size(), 2u);
    // The 5 by 5 picture is pasted at the top left and covers 0 to 4 both ways, which makes (4, 4)
    // its last pixel and (5, 5) the first one outside.
    EXPECT_EQ(window.document()->current().pixelColor(4, 4), QColor(Qt::yellow));
    EXPECT_NE(window.document()->current().pixelColor(5, 5), QColor(Qt::yellow));
}

TEST_F(Viewer, MaskListShowsOnlyRealPicturesAndBumpsWithTheMask)
{
    const zel::test::ScratchFolder folder;
    QImage mask = plain(20, 10, Qt::white);
    // The left half of the mask is black, the right half stays white. Black blots the picture out,
    // white leaves it as it was.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            mask.setPixelColor(x, y, Qt::black);
    test::writePng(mask, folder / "half.png");
    // Two files that must not be listed: one hidden by its leading dot, and one with the right
    // ending but no content.
    test::writePng(mask, folder / ".hidden.png");
    folder.write("empty.png", std::string());
    core::Settings values;
    MaskDialog dialog(window.editTarget(), values, &window);
    dialog.fillList(QString::fromStdString(folder.path().string()));
    ASSERT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("half.png"));
    dialog.file()->setText(QString::fromStdString((folder / "half.png").string()));
    dialog.accept();
    const QImage& masked = window.document()->current();
    // Row 20 is beyond the mask's own 10 rows, so this holds only if the mask is brought to the
    // whole 60 by 40 picture.
    EXPECT_EQ(masked.pixelColor(5, 20), QColor(Qt::black)) << "under the black half";
    EXPECT_EQ(masked.pixelColor(55, 20), test::patternPicture(60, 40).pixelColor(55, 20));
    // OK also writes the full path of the mask into the settings that were passed in.
    EXPECT_EQ(values.filters.mask_image, (folder / "half.png").string());
}

TEST(SelfShowingTexts, OkStoresTheAboutTextsOnlyWhenTheBoxIsTicked)
{
    for (const bool ticked : {false, true}) {
        core::ExeOptions texts{"old title", "old one", "old two"};
        int colours = 16;
        std::vector<core::ExeOptions> saved;
        // The dialog changes texts in place on OK, while the callback stands for the lasting
        // store. Counting its calls tells the two apart.
        SelfShowingDialog dialog(
            texts, colours,
            [&](const core::ExeOptions& given) {
                saved.push_back(given);
                return ok();
            },
            nullptr);
        dialog.show();
        // Fields are found by type and position: the first line edit is the title, the second the
        // last about text. The size check stops the test if another line edit joins them.
        const auto edits = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        edits[0]->setText(QStringLiteral("假期"));
        edits[1]->setText(QStringLiteral("二〇二六"));
        auto* firstText = dialog.findChild<QPlainTextEdit*>();
        ASSERT_TRUE(firstText);
        EXPECT_EQ(firstText->toPlainText(), QStringLiteral("old one"));
        // Five Chinese characters, a line break and 300 letters make 306 characters, 50 more than
        // the limit.
        firstText->setPlainText(QStringLiteral("海边的一天\n") + QString(300, QLatin1Char('x')));
        const auto boxes = dialog.findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->text(), QStringLiteral("保存这些文本"));
        EXPECT_TRUE(boxes[0]->isEnabled());
        boxes[0]->setChecked(ticked);
        dialog.accept();
        // The texts go to the settings in memory either way; the box stores them at once.
        EXPECT_EQ(texts.title, "假期");
        EXPECT_EQ(texts.about2, "二〇二六");
        EXPECT_EQ(colours, 16);
        ASSERT_EQ(saved.size(), ticked ? 1u : 0u);
        // The limit counts characters, not bytes: 6 + 250 letters are kept, which take 16 + 250 =
        // 266 bytes in UTF-8.
        EXPECT_EQ(QString::fromStdString(texts.about1).size(), 256) << "the text keeps its limit";
        if (ticked) {
            EXPECT_EQ(saved[0].about1, texts.about1);
            // Each of the five characters takes three bytes in UTF-8, and the line break one,
            // hence 16.
            EXPECT_EQ(saved[0].about1.substr(0, 16), "海边的一天\n");
            EXPECT_EQ(saved[0].about2, "二〇二六");
        }
    }
}

TEST(SelfShowingTexts, CancelKeepsEverythingAndNoStoreDisablesTheBox)
{
    core::ExeOptions texts{"title", "one", "two"};
    int colours = 2;
    // The empty function means there is nowhere to store the texts, so the box is disabled.
    SelfShowingDialog dialog(texts, colours, {}, nullptr);
    dialog.show();
    const auto boxes = dialog.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0]->isEnabled());
    // Both a text and the colour choice are changed before Cancel, which would reveal a dialog
    // that writes to its caller's values while it is being edited.
    dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("changed"));
    dialog.findChildren<QRadioButton*>()[3]->setChecked(true);
    dialog.reject();
    EXPECT_EQ(texts.about1, "one");
    EXPECT_EQ(colours, 2);
}

TEST(ViewerToolbar, ButtonsExplainThemselvesOnlyWithTooltipsOn)
{
    for (const int shown : {0, 1}) {
        core::Settings settings;
        // Set before the window is built, because the toolbar is read right after construction.
        settings.main.tooltips = shown;
        ViewerOptions options;
        ViewerWindow window(settings, options);
        const auto bars = window.findChildren<QToolBar*>();
        ASSERT_FALSE(bars.empty());
        ASSERT_FALSE(bars.front()->actions().empty());
        // QAction falls back to its own text when it has no tooltip, so the empty string expected
        // here also requires that the action has no text.
        EXPECT_EQ(
            bars.front()->actions().front()->toolTip(), shown ? QStringLiteral("保存") : QString());
    }
}

TEST(ViewerWindow, AFolderIsRefusedAsAFolder)
{
    const zel::test::ScratchFolder folder;
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    QString said;
    // open blocks while its message box is up. The timer fires inside that loop, keeps the text
    // and closes the box; with no box, the text stays empty and the check below fails.
    QTimer::singleShot(0, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->close();
        }
    });
    EXPECT_FALSE(window.open(QString::fromStdString(folder.path().string())));
    EXPECT_TRUE(said.contains(QStringLiteral("这是一个文件夹"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("不存在"))) << said.toStdString();
}

TEST(ViewerServices, EffectCommandsOpenTheChooserOnTheirEffect)
{
    core::Settings settings;
    ViewerOptions options;
    std::vector<int> opened;
    ViewerServices services;
    services.openEffects = [&](EditTarget& target, const QString&, int code, QWidget*) {
        // The code is recorded before the fill, so the first call sees a size of 1 and paints
        // black, the second white. The edits must differ, since a document makes no step of an
        // edit that changes nothing.
        opened.push_back(code);
        QImage changed = target.current();
        changed.fill(opened.size() == 1 ? Qt::black : Qt::white);
        target.pushEdit(changed);
    };
    ViewerWindow window(settings, options, nullptr, services);
    window.showDocument(std::make_unique<Document>(test::patternPicture(8, 8), "p.png"));
    EXPECT_TRUE(window.command(819));
    EXPECT_TRUE(window.command(790));
    // Command 819 reaches the chooser with effect 414, and 790 with -1.
    EXPECT_EQ(opened, (std::vector<int>{414, -1}));
    // The loaded picture and one step from each of the two commands.
    EXPECT_EQ(window.document()->history().size(), 3u);
    ViewerWindow alone(settings, options);
    EXPECT_FALSE(alone.hasCommand(819)) << "without the chooser the item is disabled";
}

TEST(ViewerServices, EveryCommandHasAnActionOrIsShownDisabled)
{
    core::Settings settings;
    ViewerOptions options;
    ViewerServices services;
    // Every service used by a command gets a stub, because hasCommand answers false for a command
    // whose service is empty, as the second window below shows.
    services.openEffects = [](EditTarget&, const QString&, int, QWidget*) {};
    services.openSettings = [](QWidget*) { return false; };
    services.showProperties = [](const QString&, QWidget*) {};
    std::vector<int> filters;
    services.openFilters = [&](int number, EditTarget&, QWidget*) { filters.push_back(number); };
    services.sendByFtp = [](const std::filesystem::path&, QWidget*) {};
    services.mail = [](const std::filesystem::path&) { return ok(); };
    services.openWebEffects = [](const QImage&, const QString&, QWidget*) {};
    services.buildSelfShowing = [](const QImage& picture, int, const std::filesystem::path&) {
        return Result<QImage>(picture);
    };
    ViewerWindow window(settings, options, nullptr, services);
    window.showDocument(std::make_unique<Document>(test::patternPicture(8, 8), "p.png"));
    // The empty item of the file menu does nothing.
    const std::set<int> withoutAction{287};
    for (const MenuEntry& entry : menuEntries()) {
        // Entries without a positive number are not commands and are skipped.
        if (entry.command > 0) {
            // Checked both ways: a listed command must exist, and the one in withoutAction must
            // not, so giving it an action means taking it out of the set.
            EXPECT_EQ(window.hasCommand(entry.command), !withoutAction.count(entry.command))
                << entry.command << " " << entry.text;
        }
    }
    for (const ToolbarEntry& entry : toolbarEntries()) {
        // 803 is excused from having a command here, but the icon check below still covers it.
        if (entry.command > 0 && entry.command != 803) {
            EXPECT_TRUE(window.hasCommand(entry.command)) << entry.command;
        }
    }
    for (const int number : toolBandCommands())
        EXPECT_TRUE(window.hasCommand(number)) << number;
    // Every button shows a picture of its own set.
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.command > 0) {
            // An assertion rather than an expectation, because the next line uses the pointer.
            ASSERT_TRUE(window.action(entry.command)) << entry.command;
            EXPECT_FALSE(window.action(entry.command)->icon().isNull()) << entry.command;
        }
    }
    for (const int number : {805, 806, 808, 786})
        EXPECT_TRUE(window.command(number));
    // One service handles all four commands and tells them apart by the command number it is
    // given.
    EXPECT_EQ(filters, (std::vector<int>{805, 806, 808, 786}));

    // Without the other rooms their commands are there, disabled.
    ViewerWindow alone(settings, options);
    alone.showDocument(std::make_unique<Document>(test::patternPicture(8, 8), "p.png"));
    for (const int number : {108, 283, 282, 483, 529, 522, 786}) {
        EXPECT_FALSE(alone.hasCommand(number)) << number;
        // A number may have no action at all in this window; where there is one, it must be
        // disabled.
        if (QAction* item = alone.action(number)) {
            EXPECT_FALSE(item->isEnabled()) << number;
        }
    }
    // These commands need no service, so they work in the plain window too.
    for (const int number : {459, 579, 113, 105})
        EXPECT_TRUE(alone.hasCommand(number)) << number;
}

TEST(Magnifier, TheLensEnlargesWhatLiesUnderThePointer)
{
    QImage screen(200, 100, QImage::Format_RGB32);
    screen.fill(Qt::white);
    screen.setPixelColor(50, 40, Qt::red);
    LensOptions options;
    options.factor = 4;
    options.width = 40;
    // With factor 4 the pixel under the pointer fills 20 to 23 of the 40 pixel lens, and 24
    // already belongs to its white neighbour. Only a width is set, and the lens comes out square.
    const QImage lens = lensPicture(screen, QPoint(50, 40), options);
    ASSERT_EQ(lens.size(), QSize(40, 40));
    EXPECT_EQ(lens.pixelColor(20, 20), QColor(Qt::red)) << "the pointer's pixel in the middle";
    EXPECT_EQ(lens.pixelColor(23, 23), QColor(Qt::red)) << "four pixels wide";
    EXPECT_EQ(lens.pixelColor(24, 24), QColor(Qt::white));
    // A stored factor or width of 0 takes the lens's own.
    core::ZoomOptions zero;
    zero.factor = 0;
    zero.width = 0;
    const LensOptions stored = lensOptionsFrom(zero);
    EXPECT_EQ(stored.factor, 3);
    EXPECT_EQ(stored.width, 100);
}

TEST_F(Viewer, RedEyeChangesOnlyNearColoursInsideTheSelection)
{
    QImage picture(20, 10, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 20, 20));
    picture.setPixelColor(5, 5, QColor(150, 20, 20));
    window.showDocument(std::make_unique<Document>(picture, "eyes.png"));
    // The selection covers x 0 to 9, so pixel (15, 5) must stay although its colour matches.
    RedEyeDialog dialog(window.editTarget(), QRect(0, 0, 10, 10), &window);
    // The picture's (200, 20, 20) is 5 away from the sought colour in each channel, within the
    // tolerance of 10 set below. The pixel with red 150 is 55 away.
    dialog.setColours(QColor(205, 25, 25), QColor(30, 30, 30));
    dialog.findChild<QSpinBox*>()->setValue(10);
    dialog.accept();
    const QImage& result = window.document()->current();
    EXPECT_EQ(result.pixelColor(2, 2), QColor(30, 30, 30));
    EXPECT_EQ(result.pixelColor(5, 5), QColor(150, 20, 20)) << "beyond the tolerance";
    EXPECT_EQ(result.pixelColor(15, 5), QColor(200, 20, 20)) << "outside the selection";
}

TEST(GuideText, TheTextRunsBetweenItsTwoLines)
{
    QImage picture(160, 90, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    GuideText text{QStringLiteral("中文"), QFont(QStringLiteral("Sans Serif")), Qt::black};
    // 72 pixels are more than the 50 between the two lines, so the text has to be fitted to them
    // and cannot be drawn at its own size.
    text.font.setPixelSize(72);
    const QImage written = withGuideText(
        picture, text, QPolygon({{20, 10}, {120, 10}}), QPolygon({{20, 60}, {120, 60}}));
    int changed = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != picture.pixel(x, y)) {
                ++changed;
                // The lines enclose x 20 to 120 and y 10 to 60; the rectangle allows one more
                // pixel on each side.
                EXPECT_TRUE(QRect(19, 9, 103, 53).contains(x, y)) << x << "," << y;
            }
    // Without this the loop would also pass if no text had been drawn.
    EXPECT_GT(changed, 300);
    // One point for each pixel step along the line: 5 across and 3 down, plus the starting point,
    // with the corner counted once.
    EXPECT_EQ(sampledGuide(QPolygon({{0, 0}, {5, 0}, {5, 3}})).size(), 9);
}

// Records what a dialog asks of the viewer.
class RecordingTarget : public EditTarget
{
public:
    explicit RecordingTarget(QImage picture)
        : picture_(std::move(picture))
    {
    }
    // Stays the same after pushEdit, so several dialogs can use one target and each starts from
    // the same picture.
    const QImage& current() const override { return picture_; }
    // A null trial is not counted; only pictures that would really be shown are.
    void showTrial(const QImage* trial) override { trialsShown += trial ? 1 : 0; }
    void pushEdit(QImage edited) override { pushed.push_back(std::move(edited)); }

    int trialsShown = 0;
    std::vector<QImage> pushed;

private:
    QImage picture_;
};

// Finds an angle field by its position among the dialog's spin boxes. The shear dialog has two,
// and 0 is the one along x. The field still belongs to the dialog.
QSpinBox* angleField(QDialog& dialog, int which = 0)
{
    return dialog.findChildren<QSpinBox*>().at(which);
}

TEST(TurnDialogs, TestTurnsTheMiddleAfreshInThePreviewAndLeavesTheViewerAlone)
{
    RecordingTarget target(test::patternPicture(400, 300));
    const QImage middle = middleOf(target.current(), PreviewBox::size);
    ASSERT_EQ(middle.size(), PreviewBox::size);
    // The sample is cut from the centre: (400 - 150) / 2 = 125 and (300 - 138) / 2 = 81.
    EXPECT_EQ(middle, target.current().copy(125, 81, 150, 138));

    // One dialog goes straight to 45 degrees, the other by way of 30. Equal previews prove that
    // each test starts from the untouched sample.
    TurnDialog once(TurnDialog::Kind::Rotate, target, nullptr);
    angleField(once)->setValue(45);
    once.test();
    TurnDialog twice(TurnDialog::Kind::Rotate, target, nullptr);
    angleField(twice)->setValue(30);
    twice.test();
    angleField(twice)->setValue(45);
    twice.test();
    const QImage turned = twice.preview().picture();
    EXPECT_EQ(turned, once.preview().picture()) << "45 after 30 turns by 45, not 75";
    // Turned by 45 degrees, the 150 by 138 sample is about (150 + 138) * 0.707 = 204 wide; the
    // whole picture would be about 495.
    EXPECT_GT(turned.width(), 200) << "the sample is turned, not the whole picture";
    EXPECT_LT(turned.width(), 220);
    EXPECT_EQ(turned.pixelColor(1, 1), QColor(Qt::white)) << "the background fills the corners";

    // Puts back both the sample and the angle, so the field and the preview agree again.
    twice.undoTest();
    EXPECT_EQ(twice.preview().picture(), middle);
    EXPECT_EQ(angleField(twice)->value(), 0);
    twice.reject();
    EXPECT_EQ(target.trialsShown, 0) << "the viewer never shows a trial";
    EXPECT_TRUE(target.pushed.empty()) << "Cancel after Test changes nothing";
    EXPECT_EQ(target.current(), test::patternPicture(400, 300));
}

TEST(TurnDialogs, OkTurnsTheWholePictureAsOneStepEvenByNothing)
{
    RecordingTarget target(test::patternPicture(60, 40));
    TurnDialog rotate(TurnDialog::Kind::Rotate, target, nullptr);
    rotate.accept();
    ASSERT_EQ(target.pushed.size(), 1u) << "an angle of 0 still adds one step";
    EXPECT_EQ(target.pushed[0].size(), QSize(60, 40));

    TurnDialog shear(TurnDialog::Kind::Shear, target, nullptr);
    angleField(shear, 0)->setValue(20);
    shear.test();
    // The 60 by 40 picture is smaller than the preview box, so the sample is the whole picture.
    // Shearing along x adds about 40 * tan(20) = 15 to the width and nothing to the height.
    EXPECT_EQ(shear.preview().picture().height(), 40);
    EXPECT_GT(shear.preview().picture().width(), 60) << "the sample is sheared along x";
    shear.accept();
    ASSERT_EQ(target.pushed.size(), 2u);
    EXPECT_EQ(target.pushed[1].height(), 40);
    EXPECT_GT(target.pushed[1].width(), 60);
    EXPECT_EQ(target.trialsShown, 0);
}

TEST(TurnDialogs, AnglesGoUpToAHundredDegrees)
{
    RecordingTarget target(test::patternPicture(60, 40));
    TurnDialog rotate(TurnDialog::Kind::Rotate, target, nullptr);
    TurnDialog shear(TurnDialog::Kind::Shear, target, nullptr);
    for (QSpinBox* field : {angleField(rotate), angleField(shear, 0), angleField(shear, 1)}) {
        // Typed, as the field's own editor takes the keys.
        QLineEdit* typed = field->findChild<QLineEdit*>();
        // With the old value selected, the first digit replaces it instead of being added to it.
        typed->selectAll();
        for (const QChar digit : QStringLiteral("90")) {
            QKeyEvent press(
                QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            QApplication::sendEvent(field, &press);
        }
        EXPECT_EQ(field->text(), QStringLiteral("90"));
        // Turns the typed text into the field's value now, without waiting for the editing to
        // finish.
        field->interpretText();
        EXPECT_EQ(field->value(), 90);
        EXPECT_EQ(field->maximum(), 100);
    }
}

TEST(PresetResize, HalfAndDoubleSizeAreWholePixels)
{
    // The sizes 0 and -1 are marks, not pixels: 0 asks for half and -1 for double. Halves are cut
    // off, so 101 by 75 gives 50 by 37.
    const PresetSize half{"一半大小", 0, 0};
    const PresetSize twice{"双倍大小", -1, -1};
    EXPECT_EQ(PresetResizeDialog::sizeOf(half, {101, 75}), QSize(50, 37));
    EXPECT_EQ(PresetResizeDialog::sizeOf(twice, {101, 75}), QSize(202, 150));
}

TEST(RedEyePreview, TestChangesTheAreaInTheDialogOnly)
{
    QImage picture(20, 10, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 20, 20));
    RecordingTarget target(picture);
    RedEyeDialog dialog(target, QRect(2, 2, 6, 4), nullptr);
    dialog.setColours(QColor(200, 20, 20), QColor(30, 30, 30));
    dialog.test();
    ASSERT_EQ(dialog.preview().picture().size(), QSize(6, 4));
    // The preview holds only the selected area, so its pixel (0, 0) is the picture's (2, 2).
    EXPECT_EQ(dialog.preview().picture().pixelColor(0, 0), QColor(30, 30, 30));
    EXPECT_EQ(target.trialsShown, 0);
    dialog.undoTest();
    EXPECT_EQ(dialog.preview().picture().pixelColor(0, 0), QColor(200, 20, 20));
    // OK applies the colours to the picture itself, even though the trial was undone before.
    dialog.accept();
    ASSERT_EQ(target.pushed.size(), 1u);
    EXPECT_EQ(target.pushed[0].pixelColor(2, 2), QColor(30, 30, 30));
    // The area covers x 2 to 7, so x = 8 is the first column outside.
    EXPECT_EQ(target.pushed[0].pixelColor(8, 2), QColor(200, 20, 20));
}

} // namespace

} // namespace zel::viewer
