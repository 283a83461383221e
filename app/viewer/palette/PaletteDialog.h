// " 调色板": the picture's colours as a grid of cells. Pointing at a cell shows its values, a
// double click changes its colour, and palettes are loaded from and saved to files. On OK the
// changed colours are painted into the picture as one undo step.
#pragma once

#include "viewer/palette/PaletteFiles.h"

#include <QDialog>

class QLabel;

namespace zel::viewer {

// The cell under a point of the grid, -1 for none.
int paletteCellAt(QPoint point, int length);
QRect paletteCellRect(int cell);

class PaletteDialog : public QDialog
{
    Q_OBJECT
public:
    PaletteDialog(Palette palette, QString folder, QWidget* parent);
    const Palette& colours() const { return palette_; }
    bool changed() const { return changed_; }
    void setColour(int cell, QColor colour);
    // Reads a palette file over the first entries; false (after telling) when it cannot be read.
    bool load(const QString& path, PaletteFormat format);
    // Writes the palette as RIFF (`jasc` false) or as Paint Shop Pro text.
    bool save(const QString& path, bool jasc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Palette palette_;
    QString folder_;
    int current_ = -1;
    bool changed_ = false;
    QLabel* information_;
};

} // namespace zel::viewer
