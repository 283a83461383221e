// The settings of the drawing tools: the pencil ("宽度", colour and mode), the transparent pencil,
// and the text placed at a clicked point (" 在图像上添加文本").
#pragma once

#include "viewer/tools/DrawingTool.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zel::viewer {

class PencilDialog : public QDialog
{
    Q_OBJECT
public:
    // The transparent pencil has a width only: it clears what it passes.
    PencilDialog(DrawingOptions& options, bool transparent, QWidget* parent);
    void accept() override;

private:
    DrawingOptions& options_;
    bool transparent_;
    QSpinBox* width_;
    QColor colour_;
    QButtonGroup* modes_ = nullptr;
};

struct TextOptions
{
    QString text;
    QString font = QStringLiteral("Sans Serif");
    int pointSize = 24;
    QColor colour = Qt::black;
    QColor background = Qt::black; // black: no box under the text
    bool framed = false;
};

class AddTextDialog : public QDialog
{
    Q_OBJECT
public:
    AddTextDialog(TextOptions& options, QWidget* parent);
    void accept() override;
    // Appends a stamp to the text, after a space when there is text already.
    void append(const QString& stamp);

private:
    TextOptions& options_;
    QPlainTextEdit* text_;
    QLineEdit* font_;
    QCheckBox* framed_;
    QLabel* swatch_;
    QColor colour_;
    QColor background_;
    int pointSize_;
};

// The text drawn into a copy of the picture with its first line's baseline at `origin`.
QImage withText(const QImage& picture, const TextOptions& options, QPoint origin);

} // namespace zel::viewer
