// Screen capture on X11: the whole screen, the active window or a window chosen by its title,
// with or without its frame and the mouse pointer, and a hot key that starts a delayed capture.
#pragma once

#include "base/Result.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTimer;

namespace zel::desktop {

struct CaptureWindow
{
    unsigned long id = 0; // the X window
    QString title;
};

// The visible top-level windows that have a title, in the window manager's order.
std::vector<CaptureWindow> captureWindows();

enum class CaptureKind
{
    Screen = 0,
    ActiveWindow = 1,
    ChosenWindow = 2,
};

struct CaptureRequest
{
    CaptureKind kind = CaptureKind::Screen;
    unsigned long window = 0; // for ChosenWindow
    bool clientOnly = false; // without the window manager's frame
    bool pointer = false; // draw the mouse pointer into the picture
};

Result<QImage> capture(const CaptureRequest& request);

// The hot keys by their stored index: F1 to F12, Ctrl + F1 to F12, Shift + F1 to F12.
QString hotKeyName(int index);

// Waits for a hot key anywhere on the screen; emits pressed() once when it comes. Without an X
// display, or when another program holds the key, start() fails.
class HotKey : public QObject
{
    Q_OBJECT
public:
    explicit HotKey(QObject* parent = nullptr);
    ~HotKey() override;
    Status start(int index);
    void stop();

signals:
    void pressed();

private:
    struct Grab;
    std::unique_ptr<Grab> grab_;
    QTimer* poll_;
};

} // namespace zel::desktop
