// The canvas paints the current version of the document through one ViewTransform, only over the
// area that needs it, with the grid and the selection drawn over the picture and never into it. It
// scrolls with its bars, the wheel and by dragging, and passes mouse and keys to the active tool in
// picture coordinates.
#pragma once

#include "viewer/canvas/ViewTransform.h"
#include "viewer/document/Document.h"
#include "viewer/tools/Tool.h"

#include <QAbstractScrollArea>
#include <QBrush>

#include <memory>

namespace zel::viewer {

class Canvas : public QAbstractScrollArea, private ToolHost
{
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void setDocument(Document* document);
    Document* document() const { return document_; }
    const ViewTransform& view() const { return view_; }

    // The picture changed in size or content: recentre when the size changed.
    void pictureReplaced();
    void setFitted(bool fitted);
    bool fitted() const { return view_.fitted(); }
    void setScale(double scale);
    double scale() const { return view_.scale(); }
    void setGrid(bool shown, int width);
    void setTransparencyShown(bool shown);
    // The colour around the picture; an invalid colour gives the window's own.
    void setBackground(const QBrush& brush);

    // Shows a trial result in place of the current version; null shows the current version again.
    // The history is not touched.
    void setPreview(const QImage* preview);

    // Starts a tool; a tool that is running ends first and keeps what it made.
    void startTool(std::unique_ptr<Tool> tool);
    void endTool();
    bool toolRunning() const { return tool_ != nullptr; }
    // What the tools report to.
    ToolHost& toolHost() { return *this; }

signals:
    // The pointer is over the picture at this pixel.
    void pointerMoved(QPoint picturePoint);
    // A tool made a new version, already pushed on the document's history.
    void edited();
    void selectionChanged();
    void contextMenuWanted(QPoint globalPosition);
    void toolFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QBrush background_;
    const QImage& picture() const override;
    void toolChanged() override;
    void commitPicture(QImage edited) override;
    void commitSelection(Selection selection) override;
    void toolEnded() override;

    const QImage& shownPicture() const;
    void updateScrollBars();
    void paintGrid(QPainter& painter, const QRect& area) const;

    Document* document_ = nullptr;
    ViewTransform view_;
    std::unique_ptr<Tool> tool_;
    bool grid_ = false;
    int gridWidth_ = 15;
    bool transparency_ = false;
    bool panning_ = false;
    QPoint panStart_;
    QPoint scrollAtPanStart_;
    QImage empty_;
    QImage preview_;
    bool previewing_ = false;
};

} // namespace zel::viewer
