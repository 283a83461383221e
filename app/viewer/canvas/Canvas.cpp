/*
 * Paints a picture through a ViewTransform and turns mouse and key events into calls on the
 * running tool, or into panning when there is none. The scroll position lives in view_ and the
 * bars mirror it, so changes of size, scale or scroll made here are followed by
 * updateScrollBars(). Tools report back through commitPicture(), commitSelection() and
 * toolEnded(), which update the document or the canvas first and emit their signal last. The
 * document is only borrowed: its owner must call setDocument() with another one or null before
 * destroying it.
 */
#include "viewer/canvas/Canvas.h"

#include "viewer/tools/SelectionTool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace zel::viewer {

Canvas::Canvas(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and pointerMoved would stay
    // silent as the mouse passes over the picture.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the area before painting, so paintEvent() has to fill all of the exposed
    // part itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

Canvas::~Canvas() = default;

void Canvas::setDocument(Document* document)
{
    // The tool goes before the document changes, and without finish(), so its unfinished work is
    // not committed to either document.
    tool_.reset();
    document_ = document;
    pictureReplaced();
}

const QImage& Canvas::picture() const
{
    return document_ ? document_->current() : empty_;
}

// A running tool's working picture comes before a trial, and a trial before the current version.
// The result can be a null image when there is no document.
const QImage& Canvas::shownPicture() const
{
    if (tool_ && tool_->working())
        return *tool_->working();
    if (previewing_)
        return preview_;
    return picture();
}

void Canvas::pictureReplaced()
{
    previewing_ = false;
    preview_ = QImage();
    const QSize size = picture().size();
    // A version of the same size keeps the scroll position, so an edit does not move the view. A
    // different size starts at the top left.
    if (size != view_.pictureSize()) {
        view_.setPictureSize(size);
        view_.setScroll({0, 0});
    }
    updateScrollBars();
    viewport()->update();
}

void Canvas::setFitted(bool fitted)
{
    view_.setFitted(fitted);
    updateScrollBars();
    viewport()->update();
}

void Canvas::setScale(double scale)
{
    // Keep the pixel at the middle of the canvas where it is.
    const QPointF middle(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // The pixel has to be looked up before the scale changes, since the same point maps to another
    // pixel afterwards.
    const QPoint centre = view_.toPicture(middle);
    view_.setScale(scale);
    const QPointF shown = view_.toView(QPointF(centre));
    // If the pixel was at the middle x of 400 and the new scale puts it at 800, the scroll grows
    // by 400 and brings it back.
    view_.setScroll(view_.scroll() + (shown - middle).toPoint());
    updateScrollBars();
    viewport()->update();
}

void Canvas::setGrid(bool shown, int width)
{
    grid_ = shown;
    // paintGrid() divides by this width and steps by it, so it must stay above zero.
    gridWidth_ = width > 0 ? width : 15;
    viewport()->update();
}

void Canvas::setPreview(const QImage* preview)
{
    previewing_ = preview != nullptr;
    // The copy lets the caller's image go away while the trial is still shown; QImage shares its
    // pixels, so it costs little.
    preview_ = preview ? *preview : QImage();
    const QSize size = shownPicture().size();
    if (size != view_.pictureSize()) {
        view_.setPictureSize(size);
        view_.setScroll({0, 0});
    }
    updateScrollBars();
    viewport()->update();
}

void Canvas::setTransparencyShown(bool shown)
{
    transparency_ = shown;
    viewport()->update();
}

void Canvas::updateScrollBars()
{
    // The viewport size goes in first, because the range read next depends on it.
    view_.setViewportSize(viewport()->size());
    const QSize range = view_.scrollRange();
    const QSize page = viewport()->size();
    // Remembered because a shrinking range can clamp a bar, and scrollContentsBy() then writes the
    // clamped value into view_.
    const QPoint scroll = view_.scroll();
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // The ranges are set with signals on: the area hides a bar with nothing to scroll only when
    // it hears of the new range. A value clamped on the way is put right below.
    horizontal->setRange(0, range.width());
    vertical->setRange(0, range.height());
    view_.setScroll(scroll);
    // From here the bars must be silent. Otherwise setting the horizontal one would call
    // scrollContentsBy() while the vertical one still had its old value, and that would overwrite
    // the position in view_.
    const QSignalBlocker blockHorizontal(horizontal);
    const QSignalBlocker blockVertical(vertical);
    // A quarter of the viewport, 250 for a width of 1000, but at least 1 so that a tiny viewport
    // still has a step.
    horizontal->setPageStep(std::max(1, page.width() / 4));
    vertical->setPageStep(std::max(1, page.height() / 4));
    // The wheel moves by Qt's usual lines, a line being this many pixels.
    horizontal->setSingleStep(20);
    vertical->setSingleStep(20);
    horizontal->setValue(view_.scroll().x());
    vertical->setValue(view_.scroll().y());
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Canvas::scrollContentsBy(int, int)
{
    // The distances passed in are ignored: the bars hold the absolute position, and the viewport
    // is repainted instead of having its pixels moved.
    view_.setScroll({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    viewport()->update();
}

void Canvas::setBackground(const QBrush& brush)
{
    background_ = brush;
    viewport()->update();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // A hatch draws its lines over the window's own colour.
    painter.fillRect(exposed, palette().window());
    if (background_.style() != Qt::NoBrush)
        painter.fillRect(exposed, background_);
    const QImage& shown = shownPicture();
    if (shown.isNull())
        return;
    // Only the pixels under the exposed area are drawn, so a repaint costs by what is seen.
    const QRect area = view_.pictureArea(exposed);
    if (!area.isEmpty()) {
        // The target comes from the whole pixels in area, not from the exposed rectangle, so
        // neighbouring partial repaints line up.
        const QRectF target = view_.toView(QRectF(area));
        if (transparency_ || shown.hasAlphaChannel()) {
            // A checkerboard shows where the picture is transparent.
            painter.fillRect(target, QBrush(Qt::lightGray, Qt::Dense4Pattern));
        }
        painter.drawImage(target, shown, QRectF(area));
        if (grid_)
            paintGrid(painter, area);
    }
    // While a tool runs the stored selection is not drawn, which leaves the overlay to the tool.
    if (document_ && document_->selection().active() && !tool_)
        SelectionTool::paintSelection(painter, view_, document_->selection());
    if (tool_)
        tool_->paintOverlay(painter, view_);
}

void Canvas::paintGrid(QPainter& painter, const QRect& area) const
{
    painter.save();
    // Width 0 is Qt's cosmetic pen, one device pixel wide whatever the scale.
    painter.setPen(QPen(Qt::black, 0));
    // Rounds up to the next multiple of the grid width: with 15, a left edge of 20 gives 30, and
    // an edge of 30 stays 30. The lines thus stay on the same columns whichever part is repainted.
    const int firstColumn = (area.left() + gridWidth_ - 1) / gridWidth_ * gridWidth_;
    const QRectF shown = view_.toView(QRectF(area));
    for (int x = firstColumn; x <= area.right(); x += gridWidth_) {
        // Half a pixel past a whole number is the centre of a device pixel, which keeps the line
        // sharp.
        const double viewX = std::floor(view_.toView(QPointF(x, 0)).x()) + 0.5;
        painter.drawLine(QPointF(viewX, shown.top()), QPointF(viewX, shown.bottom()));
    }
    const int firstRow = (area.top() + gridWidth_ - 1) / gridWidth_ * gridWidth_;
    for (int y = firstRow; y <= area.bottom(); y += gridWidth_) {
        const double viewY = std::floor(view_.toView(QPointF(0, y)).y()) + 0.5;
        painter.drawLine(QPointF(shown.left(), viewY), QPointF(shown.right(), viewY));
    }
    painter.restore();
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = view_.toPicture(event->position());
    if (event->button() == Qt::RightButton) {
        // During a tool the right button does nothing: the tool is not told and no menu opens.
        if (!tool_)
            emit contextMenuWanted(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (tool_) {
        tool_->press(point, event->modifiers());
        return;
    }
    const QSize range = view_.scrollRange();
    // Dragging starts only when there is something to scroll; a picture that fits keeps the normal
    // cursor.
    if (range.width() > 0 || range.height() > 0) {
        panning_ = true;
        panStart_ = event->position().toPoint();
        scrollAtPanStart_ = view_.scroll();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = view_.toPicture(event->position());
    // Only points on the picture are announced, but the tool below also receives points outside it
    // and must cope with them.
    if (view_.insidePicture(point))
        emit pointerMoved(point);
    if (tool_) {
        tool_->move(point);
        return;
    }
    if (panning_) {
        // Reckoned from the start of the drag, so rounding does not add up. With scroll x 100,
        // pressed at 300 and now at 280, the new scroll is 120.
        view_.setScroll(scrollAtPanStart_ + panStart_ - event->position().toPoint());
        updateScrollBars();
        viewport()->update();
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (tool_) {
        // The tool may end inside this call and leave tool_ empty, so nothing may use it
        // afterwards.
        tool_->release(view_.toPicture(event->position()));
        return;
    }
    if (panning_) {
        panning_ = false;
        viewport()->unsetCursor();
    }
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so a tool gets doubleClick() there and not
    // another press().
    if (tool_ && event->button() == Qt::LeftButton)
        tool_->doubleClick(view_.toPicture(event->position()));
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    // Keys that the tool does not take go on to the scroll area, which scrolls with the arrow
    // keys.
    if (tool_ && tool_->key(event->key()))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void Canvas::startTool(std::unique_ptr<Tool> tool)
{
    // The old tool ends first, so what it commits is in the document before the new one starts.
    // Without a document the new tool is simply destroyed on return.
    endTool();
    if (!document_)
        return;
    tool_ = std::move(tool);
    viewport()->setCursor(Qt::CrossCursor);
    setFocus();
    viewport()->update();
}

void Canvas::endTool()
{
    // This only asks the tool to finish; tool_ is emptied by toolEnded().
    if (tool_)
        tool_->finish();
}

void Canvas::toolChanged()
{
    viewport()->update();
}

void Canvas::commitPicture(QImage version)
{
    if (!document_)
        return;
    // The push and the new view come before the signal, so that listeners find the new version and
    // its size in place.
    document_->push(std::move(version));
    pictureReplaced();
    emit edited();
}

void Canvas::commitSelection(Selection selection)
{
    if (!document_)
        return;
    // Stored before the signal, because the viewer may crop to this selection while handling it.
    document_->selection() = std::move(selection);
    viewport()->update();
    emit selectionChanged();
}

void Canvas::toolEnded()
{
    // The tool may end from inside its own event handler: let it go once that has returned.
    if (Tool* ending = tool_.release()) {
        QMetaObject::invokeMethod(
            this, [ending] { delete ending; }, Qt::QueuedConnection);
        viewport()->unsetCursor();
        viewport()->update();
        emit toolFinished();
    }
}

} // namespace zel::viewer
