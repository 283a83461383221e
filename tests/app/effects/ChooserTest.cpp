/*
 * Drives the effects chooser against a host that keeps pushed edits in a vector. A slider change
 * starts a preview in the background, settle() pumps the event loop so that its result can arrive,
 * and the apply or auto save button is then found by its text and clicked. Each test makes the
 * scratch folder first, then the host, then the chooser, since the host's paths lie in that folder
 * and the chooser works on the host it is given.
 */
#include "effects/chooser/EffectsChooser.h"
#include "support/MessageBoxes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace zel::effects {

namespace {

class FakeHost : public EffectsHost
{
public:
    explicit FakeHost(QString folder)
        : folder_(std::move(folder))
    {
        // A ramp in red and green under a checkerboard of 10-pixel squares in blue, so an edge
        // effect has edges to find; a flat picture could come back unchanged. Red starts again at
        // 0 from x = 256.
        picture_ = QImage(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                picture_.setPixel(x, y, qRgb(x % 256, y, (x / 10 + y / 10) % 2 ? 220 : 30));
    }
    const QImage& current() const override { return picture_; }
    void pushEdit(QImage edited) override { pushed.push_back(std::move(edited)); }
    // As the viewer's: the step runs watched and says how far it is; `stopAtOnce` is an Escape.
    bool runInBackground(const std::function<void(magick::Watch& watch)>& step,
        const std::function<void(const QString& line)>& progress) override
    {
        magick::Watch watch;
        // Set before the step starts, so a stopped run is stopped from its first look at the watch
        // and no timing is involved.
        watch.stop = stopAtOnce;
        // Must stay in scope while step() runs.
        const magick::Watching watching(watch);
        progress(QStringLiteral("正在处理... 50%"));
        // Called directly, so the step has ended and the closing line is out by the time the
        // caller gets its answer.
        step(watch);
        progress(watch.stop ? QStringLiteral("已停止。") : QString());
        return !watch.stop;
    }
    // No test writes photo.png itself; the name matters because auto save builds photo_1.png,
    // photo_2.png and so on from it.
    QString pictureFile() const override { return folder_ + QStringLiteral("/photo.png"); }
    QString targetFolder() const override { return folder_; }
    QString startFolder() const override { return folder_; }

    std::vector<QImage> pushed;
    bool stopAtOnce = false;

private:
    QString folder_;
    QImage picture_;
};

// Lets the background work finish and its results arrive.
void settle(int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    // Runs for the full time even when the work ends early, so the limit has to cover the slowest
    // expected preview.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QPushButton* button(QWidget& dialog, const QString& text)
{
    // The text must match exactly, with the & of the shortcut. The callers use the result without
    // a check, so a renamed button ends the run in a null pointer.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(EffectsChooser, OpensOnACodeAndAppliesOnlyAfterAPreview)
{
    test::ScratchFolder folder;
    FakeHost host(QString::fromStdString(folder.path().string()));
    EffectsChooser chooser(host, 306, nullptr);
    ASSERT_NE(chooser.selectedEffect(), nullptr);
    EXPECT_EQ(chooser.selectedEffect()->name, "边缘");
    // Opening on an effect is not enough: apply stays off until a preview has been made.
    EXPECT_FALSE(chooser.applyEnabled());
    QSlider* slider = chooser.findChildren<QSlider*>().front();
    EXPECT_EQ(slider->maximum(), 50);
    slider->setValue(20); // as a key press: the preview starts at once
    settle(1500);
    EXPECT_TRUE(chooser.applyEnabled());
    button(chooser, QStringLiteral("应用(&A)"))->click();
    settle(3000);
    ASSERT_EQ(host.pushed.size(), 1u);
    EXPECT_EQ(host.pushed[0].size(), QSize(300, 200));
    // QImage's == is false for two different formats whatever their pixels, so the original is
    // converted first; otherwise this check could pass on an unchanged picture.
    EXPECT_FALSE(host.pushed[0] == host.current().convertToFormat(host.pushed[0].format()));
}

TEST(EffectsChooser, AnApplyStoppedWithEscapeLeavesThePictureAndSaysSo)
{
    test::ScratchFolder folder;
    FakeHost host(QString::fromStdString(folder.path().string()));
    host.stopAtOnce = true;
    EffectsChooser chooser(host, 417, nullptr);
    // isVisible() is false for a dialog that was never shown, and the check that it stays open
    // relies on it.
    chooser.show();
    chooser.findChildren<QSlider*>().front()->setValue(10);
    settle(1500);
    // The preview has to succeed although the host stops its runs, or the click below would do
    // nothing and the empty list would prove little.
    ASSERT_TRUE(chooser.applyEnabled());
    button(chooser, QStringLiteral("应用(&A)"))->click();
    EXPECT_TRUE(host.pushed.empty());
    EXPECT_TRUE(chooser.isVisible());
    bool said = false;
    for (QLabel* label : chooser.findChildren<QLabel*>())
        said = said || label->text() == QStringLiteral("已停止。");
    EXPECT_TRUE(said);
}

// A save that fails says so in Chinese under the error icon, the system's reason after it.
TEST(EffectsChooser, AFailedSaveIsSaidInChineseUnderTheErrorIcon)
{
    test::ScratchFolder folder;
    // A regular file stands where a parent folder is needed, so "plain/saved" can't be created,
    // whatever rights the user has.
    folder.write("plain", "a file where the folder should be");
    FakeHost host(QString::fromStdString((folder / "plain" / "saved").string()));
    EffectsChooser chooser(host, 306, nullptr);
    chooser.findChildren<QSlider*>().front()->setValue(20);
    settle(1500);
    // Has to exist before the click, so that the box raised by the failure is caught.
    test::BoxAnswers answers;
    button(chooser, QStringLiteral("自动保存(&S)"))->click();
    settle(200);
    ASSERT_EQ(answers.texts.size(), 1);
    const QStringList lines = answers.texts[0].split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("无法保存 "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("无法写入此位置。"));
    EXPECT_FALSE(answers.texts[0].contains(QStringLiteral("cannot")));
    EXPECT_EQ(answers.icons[0], QMessageBox::Critical);
}

TEST(EffectsChooser, ColourCategoryShowsNothingAndAutoSaveNeverOverwrites)
{
    test::ScratchFolder folder;
    FakeHost host(QString::fromStdString(folder.path().string()));
    {
        EffectsChooser chooser(host, -1, nullptr);
        EXPECT_EQ(chooser.selectedEffect(), nullptr);
        EXPECT_FALSE(chooser.applyEnabled());
    }
    // Takes the first number with seven bytes of text, so two saves must go to photo_2.png and
    // photo_3.png, and the size at the end shows that the text was left alone.
    folder.write("photo_1.png", std::string("keep me"));
    EffectsChooser chooser(host, 120, nullptr); // an effect with a slider
    chooser.findChildren<QSlider*>().front()->setValue(30);
    settle(1500);
    QPushButton* autoSave = button(chooser, QStringLiteral("自动保存(&S)"));
    autoSave->click();
    autoSave->click();
    // Read straight after the clicks, without settle(): auto save writes the file before click()
    // returns.
    EXPECT_EQ(test::decodeWithMagick(folder / "photo_2.png").width(), 148);
    EXPECT_TRUE(std::filesystem::exists(folder / "photo_3.png"));
    EXPECT_EQ(std::filesystem::file_size(folder / "photo_1.png"), 7u);
}

} // namespace zel::effects
