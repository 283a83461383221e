/*
 * Window data and the pointer's shape come over Xlib, while the pixels come from Qt's screen grab.
 * capture() turns a request into a rectangle of the desktop, grabs it and paints the pointer on
 * top if asked. Each X connection opened here is separate from Qt's and closes with its
 * DisplayHandle. HotKey keeps one open as long as its key is grabbed and polls it with a timer,
 * because Qt's event loop does not read it.
 */
#include "desktop/Capture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

// Xlib's macros clash with Qt's names.
#undef Bool
#undef None
#undef Status
#undef KeyPress

namespace zel::desktop {

namespace {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay()
{
    return DisplayHandle(XOpenDisplay(nullptr));
}

// A window property of 32-bit items (windows, cardinals).
std::vector<unsigned long> longProperty(
    Display* display, Window window, const char* name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length 4096 counts 32-bit units, so at most 4096 items are read. A property that is
    // missing or of another type leaves the vector empty, which callers take as "not set".
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
            &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        // Xlib hands over items of format 32 as unsigned long, even where that is eight bytes
        // wide.
        const auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

// Prefers the UTF-8 title, read up to 4096 bytes, and falls back to WM_NAME in the local encoding.
// With neither, the result is empty and captureWindows() leaves the window out.
QString windowTitle(Display* display, Window window)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
            False, XInternAtom(display, "UTF8_STRING", False), &actual, &format, &count, &after,
            &data)
            == Success
        && data && count > 0)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    if (title.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name)
            title = QString::fromLocal8Bit(name);
        if (name)
            XFree(name);
    }
    return title;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The window's place on the screen, its frame included unless `clientOnly`.
std::optional<QRect> windowRect(Display* display, Window window, bool clientOnly)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes hold a position relative to the parent, often the window manager's frame, so
    // the corner is translated to root coordinates.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    QRect area(x, y, attributes.width, attributes.height);
    if (!clientOnly) {
        // The extents come as left, right, top, bottom, but adjust() takes left, top, right,
        // bottom. Extents of 2, 2, 30, 2 turn a client area of 800x600 at (100, 100) into 804x632
        // at (98, 70).
        const auto extents = longProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() == 4)
            area.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    return area;
}

void drawPointer(Display* display, QImage& picture, QPoint origin)
{
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error))
        return;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return;
    QImage shape(int(cursor->width), int(cursor->height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < int(cursor->height); ++y)
        for (int x = 0; x < int(cursor->width); ++x)
            shape.setPixel(x, y, uint32_t(cursor->pixels[size_t(y) * cursor->width + size_t(x)]));
    QPainter painter(&picture);
    // The cursor's x and y mark its hot spot, not its corner. A pointer at (500, 300) with hot
    // spot (4, 4) and an origin of (98, 70) is drawn at (398, 226).
    painter.drawImage(QPoint(cursor->x - cursor->xhot, cursor->y - cursor->yhot) - origin, shape);
    XFree(cursor);
}

} // namespace

std::vector<CaptureWindow> captureWindows()
{
    std::vector<CaptureWindow> windows;
    DisplayHandle display = openDisplay();
    if (!display)
        return windows;
    const Window root = DefaultRootWindow(display.get());
    auto clients = longProperty(display.get(), root, "_NET_CLIENT_LIST", XA_WINDOW);
    // Without a client list from a window manager, the root's direct children stand in for it.
    if (clients.empty()) {
        Window parent = 0, rootReturn = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display.get(), root, &rootReturn, &parent, &children, &count)) {
            clients.assign(children, children + count);
            XFree(children);
        }
    }
    for (unsigned long id : clients) {
        const QString title = windowTitle(display.get(), id);
        if (!title.isEmpty() && isViewable(display.get(), id))
            windows.push_back({id, title});
    }
    return windows;
}

Result<QImage> capture(const CaptureRequest& request)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail("there is no screen to capture");
    DisplayHandle display = openDisplay();
    QRect area = screen->geometry();
    if (request.kind != CaptureKind::Screen) {
        if (!display)
            return fail("windows can be captured only on an X11 display");
        unsigned long window = request.window;
        if (request.kind == CaptureKind::ActiveWindow) {
            const auto active = longProperty(
                display.get(), DefaultRootWindow(display.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
            window = active.empty() ? 0 : active.front();
        }
        if (window == 0 || !isViewable(display.get(), window))
            return fail("the window to capture is not on the screen");
        const auto place = windowRect(display.get(), window, request.clientOnly);
        if (!place)
            return fail("the window to capture is not on the screen");
        // Cuts off what lies outside the desktop: a 400x300 window at (-50, 20) leaves 350x300 at
        // (0, 20). The pointer is later placed relative to this clipped corner.
        area = *place & screen->virtualGeometry();
    }
    QImage picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                         .toImage()
                         .convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return fail("the screen cannot be read");
    if (request.pointer && display)
        drawPointer(display.get(), picture, area.topLeft());
    return picture;
}

// Index 14 gives 14 % 12 + 1 = 3, "Ctrl + F3"; index 30 gives "Shift + F7". start() must split the
// index the same way.
QString hotKeyName(int index)
{
    const int key = index % 12 + 1;
    if (index >= 24)
        return QStringLiteral("Shift + F%1").arg(key);
    if (index >= 12)
        return QStringLiteral("Ctrl + F%1").arg(key);
    return QStringLiteral("F%1").arg(key);
}

struct HotKey::Grab
{
    DisplayHandle display;
    int keycode = 0;
    unsigned int modifiers = 0;
};

HotKey::HotKey(QObject* parent)
    : QObject(parent)
    , poll_(new QTimer(this))
{
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (!grab_)
            return;
        while (XPending(grab_->display.get()) > 0) {
            XEvent event{};
            XNextEvent(grab_->display.get(), &event);
            if (event.type == 2 /* a key pressed */) {
                // The grab is released before the signal, so a slot may call start() again at
                // once. The return is needed because grab_ no longer holds the connection this
                // loop was reading.
                stop();
                emit pressed();
                return;
            }
        }
    });
}

HotKey::~HotKey()
{
    stop();
}

namespace {
// An X error handler receives no user pointer, so the result passes through this variable.
int grabFailed = 0;
int noteGrabFailure(Display*, XErrorEvent*)
{
    grabFailed = 1;
    return 0;
}
} // namespace

Status HotKey::start(int index)
{
    stop();
    auto grab = std::make_unique<Grab>();
    grab->display = openDisplay();
    if (!grab->display)
        return fail("hot keys need an X11 display");
    grab->keycode = XKeysymToKeycode(grab->display.get(), XK_F1 + index % 12);
    grab->modifiers = index >= 24 ? ShiftMask : index >= 12 ? ControlMask : 0;
    Display* display = grab->display.get();
    const Window root = DefaultRootWindow(display);
    grabFailed = 0;
    auto* previous = XSetErrorHandler(noteGrabFailure);
    // The lock keys must not hide the hot key.
    for (unsigned int locks :
        {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(display, grab->keycode, grab->modifiers | locks, root, True, GrabModeAsync,
            GrabModeAsync);
    // XGrabKey reports a refusal only later, as an X error. Waiting here makes it arrive while
    // noteGrabFailure is installed; afterwards it would reach the previous handler, and Xlib's
    // default one ends the program.
    XSync(display, False);
    XSetErrorHandler(previous);
    // One refused lock combination fails the whole start. Returning destroys the local grab, and
    // closing its connection drops the combinations that were granted.
    if (grabFailed)
        return fail("another program holds the key " + hotKeyName(index).toStdString());
    grab_ = std::move(grab);
    poll_->start();
    return ok();
}

void HotKey::stop()
{
    poll_->stop();
    if (!grab_)
        return;
    // AnyModifier releases the four lock-key combinations from start() in one call.
    XUngrabKey(
        grab_->display.get(), grab_->keycode, AnyModifier, DefaultRootWindow(grab_->display.get()));
    XSync(grab_->display.get(), False);
    grab_.reset();
}

} // namespace zel::desktop
