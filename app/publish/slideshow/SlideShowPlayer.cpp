/*
 * Plays a show as a small state machine driven by a 10 ms timer. nextPicture loads a picture and
 * begin enters a stage; tick then moves from Entering to Showing to Leaving and on to the next
 * picture. Transitions draw into canvas_, which paintEvent copies to the window. The end of the
 * list, Escape and closing the window meet in closeEvent, whose finished signal lets runSlideShow
 * return.
 */
#include "publish/slideshow/SlideShowPlayer.h"

#include "convert/Loader.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>

namespace zel::publish {

namespace {

// Gives a null image when the file cannot be loaded or is empty, which nextPicture takes as the
// sign to go on to the next file.
QImage readPicture(const std::filesystem::path& path)
{
    auto loaded = convert::loadRaster(path);
    if (!loaded || loaded->empty())
        return {};
    const Raster raster
        = loaded->kind() == PixelKind::Rgba8 ? std::move(*loaded) : loaded->toRgba8();
    // The QImage borrows the raster's samples without copying them, so the raster has to live
    // until the drawing below is done.
    const QImage view(raster.samples().data(), raster.width(), raster.height(),
        int(raster.rowBytes()), QImage::Format_RGBA8888);
    // Pictures with transparency stand on the black background.
    QImage opaque(view.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, view);
    return opaque;
}

unsigned timeSeed()
{
    return unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

// The base class is initialised first, so request.framed is read before request is moved into
// request_.
SlideShowPlayer::SlideShowPlayer(PlayerRequest request, QWidget* owner)
    : QWidget(owner, request.framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint)
    , request_(std::move(request))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    ticks_.setInterval(10);
    connect(&ticks_, &QTimer::timeout, this, &SlideShowPlayer::tick);
}

SlideShowPlayer::~SlideShowPlayer() = default;

void SlideShowPlayer::start()
{
    if (canvas_.size() != size()) {
        canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        canvas_.fill(Qt::black);
    }
    index_ = -1;
    // Started before nextPicture, which ends the show when no file can be read; a later start
    // would set the stopped timer running again.
    ticks_.start();
    nextPicture();
}

void SlideShowPlayer::nextPicture()
{
    for (;;) {
        ++index_;
        if (index_ >= int(request_.files.size())) {
            end();
            return;
        }
        setWindowTitle(QString::fromStdString(request_.files[size_t(index_)].string()));
        picture_ = readPicture(request_.files[size_t(index_)]);
        if (!picture_.isNull())
            break;
    }
    // Centred, never scaled: a picture larger than the window starts at its top or left edge.
    origin_ = QPoint(std::max(0, (width() - picture_.width()) / 2),
        std::max(0, (height() - picture_.height()) / 2));
    begin(Stage::Entering);
}

void SlideShowPlayer::begin(Stage stage)
{
    stage_ = stage;
    stepsDrawn_ = 0;
    clock_.start();
    transition_.reset();
    if (stage == Stage::Entering)
        transition_
            = Transition::make(TransitionPhase::Entry, request_.entry, picture_, timeSeed());
    else if (stage == Stage::Leaving)
        transition_ = Transition::make(TransitionPhase::Exit, request_.exit, picture_, timeSeed());
    // Runs the stage at once instead of waiting for the timer. A transition without steps is thus
    // finished, and the next stage begun, within this same call.
    tick();
}

void SlideShowPlayer::drawTransition(bool toEnd)
{
    if (!transition_)
        return;
    QPainter painter(&canvas_);
    // Transitions draw in the picture's own coordinates. The clip keeps whole tiles at the right
    // and bottom edges from painting over the surroundings.
    painter.translate(origin_);
    painter.setClipRect(QRect(QPoint(0, 0), picture_.size()));
    const int due = toEnd ? transition_->steps() : transition_->stepsDue(double(clock_.elapsed()));
    transition_->draw(painter, stepsDrawn_, due);
    stepsDrawn_ = std::max(stepsDrawn_, due);
    if (toEnd)
        transition_->finish(painter);
    update();
}

void SlideShowPlayer::tick()
{
    switch (stage_) {
    case Stage::Entering:
    case Stage::Leaving: {
        // Progress comes from the elapsed time, not from counting ticks, so a late tick draws the
        // steps it missed and the transition still ends on time.
        const bool over = !transition_
            || transition_->stepsDue(double(clock_.elapsed())) >= transition_->steps();
        drawTransition(over);
        if (!over)
            return;
        if (stage_ == Stage::Entering)
            begin(Stage::Showing);
        else
            nextPicture();
        // Leaves right away, as begin or nextPicture has already changed the stage and replaced
        // the transition.
        return;
    }
    case Stage::Showing:
        // The product is formed in 64 bits, since 3000000 seconds in milliseconds no longer fit an
        // int. With a negative delay the stage lasts until mousePressEvent ends it.
        if (request_.delay >= 0 && clock_.elapsed() >= qint64(request_.delay) * 1000)
            begin(Stage::Leaving);
        return;
    default:
        return;
    }
}

void SlideShowPlayer::end()
{
    stage_ = Stage::Done;
    ticks_.stop();
    close();
}

void SlideShowPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, canvas_);
}

// Replaces the canvas, at least 1 by 1 so that it can be painted on. A picture at rest is redrawn
// centred; during an entry the new canvas starts black and the transition's finish puts the whole
// picture there.
void SlideShowPlayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QImage resized(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resized.fill(Qt::black);
    if (!picture_.isNull() && stage_ != Stage::Idle && stage_ != Stage::Done) {
        origin_ = QPoint(std::max(0, (width() - picture_.width()) / 2),
            std::max(0, (height() - picture_.height()) / 2));
        if (stage_ == Stage::Showing) {
            QPainter painter(&resized);
            painter.drawImage(origin_, picture_);
        }
    }
    canvas_ = resized;
}

void SlideShowPlayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        end();
        return;
    }
    event->ignore();
}

void SlideShowPlayer::mousePressEvent(QMouseEvent* event)
{
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // Clicks during a transition have no effect, nor do clicks in a timed show.
    if (button && stage_ == Stage::Showing && request_.delay < 0)
        begin(Stage::Leaving);
}

void SlideShowPlayer::closeEvent(QCloseEvent* event)
{
    stage_ = Stage::Done;
    ticks_.stop();
    event->accept();
    emit finished();
}

int runSlideShow(QWidget* owner, const PlayerRequest& request)
{
    SlideShowPlayer player(request, owner);
    QEventLoop loop;
    QObject::connect(&player, &SlideShowPlayer::finished, &loop, &QEventLoop::quit);
    player.setWindowModality(Qt::ApplicationModal);
    // Shown before start, so that the window has its size when the first picture is centred.
    player.showMaximized();
    player.raise();
    player.activateWindow();
    player.start();
    // If no picture could be read, start has already closed the window and finished has been
    // emitted. Entering the loop then would wait for a signal that does not come again.
    if (player.isVisible())
        loop.exec();
    return 1;
}

} // namespace zel::publish
