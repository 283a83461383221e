// The slide-show player: a maximised black window that shows the pictures one after another,
// each brought in by the entry transition, left for the delay or until a mouse click, and taken
// off by the exit transition. Transitions follow the clock; Escape ends the show at once, and a
// picture that cannot be read is passed over.
#pragma once

#include "publish/slideshow/Transitions.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace zel::publish {

struct PlayerRequest
{
    std::vector<std::filesystem::path> files; // in the order shown
    int delay = 5; // seconds; -1: until a mouse click
    int entry = 0; // entry transition, 0-24; any other number draws nothing
    int exit = 0; // exit transition, 0-10
    bool framed = false; // a window with a title bar
};

class SlideShowPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit SlideShowPlayer(PlayerRequest request, QWidget* owner = nullptr);
    ~SlideShowPlayer() override;

    // Starts with the first picture; the window closes itself after the last.
    void start();
    // The index of the picture on screen, -1 before the first.
    int current() const { return index_; }
    // What the window shows now.
    const QImage& screenImage() const { return canvas_; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Stage
    {
        Idle,
        Entering,
        Showing,
        Leaving,
        Done
    };

    PlayerRequest request_;
    Stage stage_ = Stage::Idle;
    int index_ = -1;
    QImage picture_;
    QPoint origin_; // the picture's top-left corner in the window
    QImage canvas_;
    std::unique_ptr<Transition> transition_;
    int stepsDrawn_ = 0;
    QElapsedTimer clock_;
    QTimer ticks_;

    void nextPicture();
    void begin(Stage stage);
    void tick();
    void drawTransition(bool toEnd);
    void end();
};

// Plays a show in a window over `owner` and returns when the window has closed.
int runSlideShow(QWidget* owner, const PlayerRequest& request);

} // namespace zel::publish
