// The pointer stamp: one of our own pointer pictures, or one read from a cursor file, is stamped
// into the picture where the button is released, or where the pointer is when Escape is pressed.
#pragma once

#include "viewer/tools/Tool.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace zel::viewer {

constexpr int pointerCount = 15;
// Our own pointer pictures, 32 x 32: wait, starting, arrow, cross, help, text, icon, no, size,
// size all, the two diagonals, up and down, left and right, up.
QImage pointerPicture(int index);

class StampTool : public Tool
{
public:
    StampTool(ToolHost& host, QImage stamp);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    bool key(int key) override;
    void paintOverlay(QPainter& painter, const ViewTransform& view) const override;

private:
    void stamp(QPoint point);

    QImage stamp_;
    QPoint pointer_{-1, -1};
};

// "Zelmorand": chooses the pointer to stamp.
class PointerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PointerDialog(QWidget* parent);
    void accept() override;
    QImage chosen() const { return chosen_; }
    QListWidget* list() const { return list_; }

private:
    // The pointer that OK takes, as it will be stamped.
    void showPreview(const QImage& pointer);

    QListWidget* list_;
    QLabel* preview_;
    QImage chosen_;
};

} // namespace zel::viewer
