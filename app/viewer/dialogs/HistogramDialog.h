// " 直方图": the histograms of red, green, blue and grey of the picture as curves over a grid, on a
// linear or a logarithmic scale.
#pragma once

#include <QDialog>
#include <QImage>

#include <array>

namespace zel::viewer {

struct Histogram
{
    std::array<std::array<int, 256>, 4> counts{}; // red, green, blue, grey
    int largest = 0;
};

// Grey is (30 R + 59 G + 11 B) / 100.
Histogram histogramOf(const QImage& picture);

class HistogramDialog : public QDialog
{
    Q_OBJECT
public:
    HistogramDialog(const QImage& picture, QWidget* parent);

private:
    class Curves;
};

} // namespace zel::viewer
