// Text along two guide lines: the user draws the first line with the button held, then the second;
// the text's outline is bent so that its top runs along the first line and its bottom along the
// second, and is filled or only stroked into the picture as one undo step.
#pragma once

#include "core/settings/TxtEffectsOptions.h"
#include "viewer/tools/Tool.h"

#include <QDialog>
#include <QFont>
#include <QPolygon>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zel::viewer {

struct GuideText
{
    QString text;
    QFont font;
    QColor colour = Qt::black;
    bool outlineOnly = false;
    bool straightLines = false;
};

// Every pixel step of a guide line's points, ends included.
QPolygon sampledGuide(const QPolygon& points);
// The text's outline bent between two sampled guide lines.
QPainterPath bentText(const GuideText& text, const QPolygon& top, const QPolygon& bottom);
QImage withGuideText(
    const QImage& picture, const GuideText& text, const QPolygon& top, const QPolygon& bottom);

class GuideTextTool : public Tool
{
public:
    GuideTextTool(ToolHost& host, GuideText text);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    bool key(int key) override;
    void paintOverlay(QPainter& painter, const ViewTransform& view) const override;

private:
    QPolygon& line() { return second_ ? bottom_ : top_; }

    GuideText text_;
    QPolygon top_;
    QPolygon bottom_;
    bool second_ = false;
    bool pressed_ = false;
};

// "添加覆盖文本": the text, its font and colour, and how it is drawn.
class TextEffectsDialog : public QDialog
{
    Q_OBJECT
public:
    TextEffectsDialog(core::TxtEffectsOptions& options, QWidget* parent);
    void accept() override;
    GuideText guideText() const;

private:
    core::TxtEffectsOptions& options_;
    QLineEdit* text_;
    QCheckBox* outline_;
    QCheckBox* straight_;
    QLabel* colourLabel_;
    QFont font_;
    QColor colour_;
};

} // namespace zel::viewer
