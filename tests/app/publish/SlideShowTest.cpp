/*
 * Checks the slide show from single drawing steps up to the player window. Every transition is
 * drawn twice from the same seed, step by step and in uneven frames, and both screens must agree
 * before finishing brings the exact end picture. The show file is read from text, saved and loaded
 * again, so reading and writing are held to one format. The player runs in a window of its own,
 * driven by sent events and watched with time limits.
 */
#include "base/SafeFile.h"
#include "publish/slideshow/SlideShowFile.h"
#include "publish/slideshow/SlideShowPlayer.h"
#include "publish/slideshow/Transitions.h"

#include "support/EventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace zel;
using namespace zel::publish;

namespace {

// Odd sizes leave part strips and part tiles at the edges, where transitions go wrong.
QImage pattern(int width, int height)
{
    // Red stays within 40 to 238 and blue is odd, so no pixel is black, and none can be mistaken
    // for one of the black screen.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(40 + x * 2 % 200, 30 + y * 3 % 200, ((x ^ y) & 0xff) | 1));
    return picture;
}

QImage black(int width, int height)
{
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(Qt::black);
    return screen;
}

// Gives the part of the pixels that are equal, from 0 to 1. Both images must have the same size.
// Of the 5917 pixels in 97 x 61, a share above 0.55 needs at least 3255.
double share(const QImage& screen, const QImage& target)
{
    int same = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            same += screen.pixel(x, y) == target.pixel(x, y) ? 1 : 0;
    return double(same) / (screen.width() * screen.height());
}

struct TransitionCase
{
    TransitionPhase phase;
    int number;
};

std::vector<TransitionCase> everyTransition()
{
    std::vector<TransitionCase> cases;
    for (int number = 0; number < 25; ++number)
        cases.push_back({TransitionPhase::Entry, number});
    for (int number = 0; number < 11; ++number)
        cases.push_back({TransitionPhase::Exit, number});
    return cases;
}

class EveryTransition : public ::testing::TestWithParam<TransitionCase>
{
};

} // namespace

// Drawn in frames of any size, a transition moves from where it starts to where it must end:
// an entry from black to the whole picture, an exit from the picture to black.
TEST_P(EveryTransition, MovesFromItsStartToItsEndWhateverTheFrameRate)
{
    const TransitionCase c = GetParam();
    const bool entry = c.phase == TransitionPhase::Entry;
    for (const QSize size : {QSize(97, 61), QSize(45, 130)}) {
        const QImage picture = pattern(size.width(), size.height());
        const QImage start = entry ? black(size.width(), size.height()) : picture;
        const QImage end = entry ? picture : black(size.width(), size.height());
        // Both get seed 7, so a transition that draws in random order takes the same order in both
        // and the two screens can be compared.
        auto stepwise = Transition::make(c.phase, c.number, picture, 7);
        auto inFrames = Transition::make(c.phase, c.number, picture, 7);
        ASSERT_TRUE(stepwise && inFrames);
        QImage one = start;
        QImage other = start;
        std::minstd_rand frames(3);
        {
            // The painters live in a block of their own: they must have ended before the images
            // are compared and before another painter opens on the first one.
            QPainter byStep(&one);
            QPainter byFrame(&other);
            int done = 0;
            const int steps = stepwise->steps();
            for (int step = 1; step <= steps; ++step)
                stepwise->draw(byStep, step - 1, step);
            while (done < steps) {
                // A frame covers 1 to 9 steps, cut off at the last: with 20 steps and 18 done, a
                // frame of 5 would reach 23 and is held at 20.
                const int next = std::min(steps, done + 1 + int(frames() % 9));
                inFrames->draw(byFrame, done, next);
                done = next;
            }
        }
        EXPECT_EQ(one, other) << "frames of several steps draw what single steps draw";
        // Number 0 is let off here and in the halfway check; it still has to draw alike both ways
        // and be exact after finish.
        if (c.number != 0) {
            EXPECT_GT(share(one, end), 0.55) << "the steps themselves do the work";
        }
        if (c.number != 0 && stepwise->steps() > 2) {
            auto halfway = Transition::make(c.phase, c.number, picture, 7);
            QImage middle = start;
            QPainter painter(&middle);
            halfway->draw(painter, 0, halfway->steps() / 2);
            painter.end();
            EXPECT_NE(middle, start);
            EXPECT_NE(middle, end);
        }
        // The steps need only come close to the end; finish must make every pixel exact.
        QPainter finishing(&one);
        stepwise->finish(finishing);
        finishing.end();
        EXPECT_EQ(one, end);
        EXPECT_EQ(stepwise->stepsDue(0), 0);
        // Just past steps times pace, all steps are due and no more: 50 steps at pace 20 give 50
        // for 1001.
        EXPECT_EQ(stepwise->stepsDue(stepwise->steps() * stepwise->pace() + 1), stepwise->steps());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, EveryTransition, ::testing::ValuesIn(everyTransition()), [](const auto& info) {
        return (info.param.phase == TransitionPhase::Entry ? "Entry" : "Exit")
            + std::to_string(info.param.number);
    });

TEST(Transitions, OnlyListedNumbersDrawAndTheExitPlumbLineKeepsItsOrder)
{
    const QImage picture = pattern(97, 61);
    EXPECT_EQ(Transition::make(TransitionPhase::Entry, 25, picture, 1), nullptr);
    EXPECT_EQ(Transition::make(TransitionPhase::Exit, 11, picture, 1), nullptr);
    EXPECT_EQ(Transition::make(TransitionPhase::Entry, -1, picture, 1), nullptr);
    // Draws the first third of the steps of transition 2 over the picture. Partway, a different
    // order would still show, where a completed exit would look the same whatever the order.
    auto drawHalf = [&](TransitionPhase phase, unsigned seed) {
        auto transition = Transition::make(phase, 2, picture, seed);
        QImage screen = picture;
        QPainter painter(&screen);
        transition->draw(painter, 0, transition->steps() / 3);
        return screen;
    };
    EXPECT_EQ(drawHalf(TransitionPhase::Exit, 1), drawHalf(TransitionPhase::Exit, 2));
    EXPECT_EQ(entryTransitionNames().size(), 25);
    EXPECT_EQ(exitTransitionNames().size(), 11);
    EXPECT_EQ(exitTransitionNames().last(), QStringLiteral("擦除右边"));
}

TEST(SlideShowFile, ReadsWhatItIsGivenAndKeepsWhatItSaves)
{
    struct Case
    {
        const char* text;
        size_t pictures;
        int caption, opening, closing, delay;
    };
    // The numbered files are read from 0 up to the first gap: 0, 1, 3 gives two pictures, and a
    // list that starts at 1 gives none. Without parameters the delay is 5 and the rest 0.
    const Case cases[] = {
        {"[FILES]\n0=/a.jpg\n1=/b.jpg\n3=/"
         "d.jpg\n[PARAMS]\ncaption=1\nopening=30\nclosing=4\ndelay=-1\n",
            2, 1, 30, 4, -1},
        {"[FILES]\n1=/b.jpg\n", 0, 0, 0, 0, 5},
        {"[FILES]\r\n0=/照片/猫.jpg\r\n", 1, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        const SlideShow show = readSlideShow(ProfileFile::parse(c.text));
        EXPECT_EQ(show.files.size(), c.pictures) << c.text;
        EXPECT_EQ(show.caption, c.caption);
        EXPECT_EQ(show.opening, c.opening);
        EXPECT_EQ(show.closing, c.closing);
        EXPECT_EQ(show.delay, c.delay);
    }
    test::ScratchFolder scratch;
    SlideShow saved;
    // The second name has an equals sign of its own, so its line must be split at the first one to
    // load again.
    saved.files = {"/照片/b c.jpg", "/x=y.png"};
    saved.caption = 1;
    saved.opening = 21;
    saved.closing = -1;
    saved.delay = -1;
    ASSERT_TRUE(saveSlideShow(saved, scratch / "show.dia"));
    const auto written = readFile(scratch / "show.dia").value();
    EXPECT_EQ(test::textOf(written),
        "[FILES]\r\n0=/照片/b c.jpg\r\n1=/x=y.png\r\n[PARAMS]\r\ncaption=1\r\nopening=21\r\n"
        "closing=-1\r\ndelay=-1\r\n");
    SlideShow broken;
    // A line break in a name would split its entry in two, so saving must fail and leave no file.
    broken.files = {"/a\nb.jpg"};
    EXPECT_FALSE(saveSlideShow(broken, scratch / "broken.dia"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "broken.dia"));
    auto loaded = loadSlideShow(scratch / "show.dia");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->files, saved.files);
    EXPECT_EQ(loaded->opening, 21);
    EXPECT_EQ(loaded->closing, -1);
    EXPECT_EQ(loaded->delay, -1);
    EXPECT_EQ(loaded->caption, 1);

    // Case does not count in the order: plain byte order would put c:/B.jpg before c:/b.jpg, while
    // here the two keep the order they were given in.
    std::vector<std::string> files{"c:/b.jpg", "C:/a.jpg", "c:/B.jpg"};
    sortForShow(files);
    EXPECT_EQ(files, (std::vector<std::string>{"C:/a.jpg", "c:/b.jpg", "c:/B.jpg"}));
}

using test::waitUntil;

TEST(SlideShowPlayer, PassesOverUnreadablePicturesStopsAtOnceOnEscapeAndWaitsForAClick)
{
    test::ScratchFolder scratch;
    const auto picture = scratch / "red.png";
    ASSERT_TRUE(pattern(40, 30).save(QString::fromStdString(picture.string())));
    std::ofstream(scratch / "broken.jpg") << "not a picture";

    PlayerRequest request;
    // Only the middle file can be shown. The end is reached all the same, and the current index
    // then stands at 3, one past the last.
    request.files = {scratch / "broken.jpg", picture, scratch / "missing.png"};
    request.delay = 0;
    request.entry = 4;
    request.exit = 9;
    SlideShowPlayer player(request);
    player.resize(200, 150);
    player.show();
    bool finished = false;
    QObject::connect(&player, &SlideShowPlayer::finished, [&] { finished = true; });
    player.start();
    EXPECT_TRUE(waitUntil([&] { return finished; }, 5000));
    EXPECT_EQ(player.current(), 3);

    request.files = {picture, picture};
    request.delay = 60;
    SlideShowPlayer waiting(request);
    waiting.resize(200, 150);
    waiting.show();
    waiting.start();
    // The entry ends on the picture, centred in the window.
    const int left = (waiting.width() - 40) / 2;
    // In a window of 200 x 150 the 40 x 30 picture starts at (80, 60).
    const int top = (waiting.height() - 30) / 2;
    const QImage expected = pattern(40, 30);
    ASSERT_TRUE(waitUntil(
        [&] { return waiting.screenImage().pixel(left, top + 29) == expected.pixel(0, 29); },
        3000));
    EXPECT_EQ(waiting.screenImage().pixel(left + 39, top), expected.pixel(39, 0));
    EXPECT_EQ(waiting.screenImage().pixel(left - 1, top), qRgb(0, 0, 0));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns only after the event has been handled, so the window must already be
    // hidden on the next line, with no wait.
    QApplication::sendEvent(&waiting, &escape);
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_EQ(waiting.current(), 0);

    // Until a click: a key does not move on, a right click does.
    request.files = {picture};
    request.delay = -1;
    request.entry = 0;
    request.exit = 0;
    SlideShowPlayer clicked(request);
    clicked.resize(200, 150);
    clicked.show();
    bool ended = false;
    QObject::connect(&clicked, &SlideShowPlayer::finished, [&] { ended = true; });
    clicked.start();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&clicked, &key);
    EXPECT_FALSE(waitUntil([&] { return ended; }, 300));
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&clicked, &right);
    EXPECT_TRUE(waitUntil([&] { return ended; }, 2000));
}
