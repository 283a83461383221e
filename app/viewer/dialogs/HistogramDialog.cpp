/*
 * Counts the picture's levels once and draws the counts as curves. histogramOf() fills four tables
 * and finds the highest count among them; the dialog hands the result to the Curves widget and
 * does not keep the picture. The check boxes write the widget's public flags and call update(), so
 * a change only repaints from the stored counts.
 */
#include "viewer/dialogs/HistogramDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zel::viewer {

Histogram histogramOf(const QImage& picture)
{
    Histogram histogram;
    // Gives four bytes per pixel, red first, whatever the picture's own format; the alpha byte is
    // not counted. A null picture has no rows and leaves the counts at 0.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            const int red = row[4 * x];
            const int green = row[4 * x + 1];
            const int blue = row[4 * x + 2];
            ++histogram.counts[0][size_t(red)];
            ++histogram.counts[1][size_t(green)];
            ++histogram.counts[2][size_t(blue)];
            // The weights add up to 100, so the index stays within 0 to 255: (200, 100, 50) gives
            // 12450 / 100 = 124.
            ++histogram.counts[3][size_t((59 * green + 30 * red + 11 * blue) / 100)];
        }
    }
    // One maximum is taken over the four channels, so that their curves share a scale.
    for (const auto& channel : histogram.counts)
        for (const int count : channel)
            histogram.largest = std::max(histogram.largest, count);
    return histogram;
}

class HistogramDialog::Curves : public QWidget
{
public:
    Curves(Histogram histogram, QWidget* parent)
        : QWidget(parent)
        , histogram_(std::move(histogram))
    {
        setFixedSize(276, 240);
    }

    std::array<bool, 4> shown{true, true, true, true};
    bool logarithmic = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int bottom = height();
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
        for (int x = 41; x < 265; x += 32)
            painter.drawLine(x, 10, x, bottom - 6);
        // At the fixed height of 240 the step is 23, which gives ten lines, from y = 231 up to y =
        // 24.
        const int step = std::max(1, (bottom - 10) / 10);
        for (int d = 0; d < bottom - 10; d += step)
            painter.drawLine(8, bottom - d - 9, 268, bottom - d - 9);
        painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        painter.drawPolyline(QPolygon({{9, 8}, {9, bottom - 9}, {266, bottom - 9}, {266, 8}}));
        // With nothing counted the grid stays empty; the divisions below would otherwise be by 0.
        if (histogram_.largest == 0)
            return;
        const double base = bottom - 10;
        const double span = bottom - 20;
        const QColor colours[] = {{222, 0, 0}, {0, 222, 0}, {0, 0, 222}, {64, 64, 64}};
        for (size_t channel = 0; channel < 4; ++channel) {
            if (!shown[channel])
                continue;
            QPolygonF curve;
            for (size_t i = 0; i < 256; ++i) {
                const int count = histogram_.counts[channel][i];
                // With a largest count of 1000 and a span of 220, a count of 10 stands 2.2 pixels
                // high on the linear scale and about 76 on the logarithmic one. Adding 1 keeps a
                // count of 0 at height 0.
                const double height = logarithmic
                    ? std::log10(count + 1.0) * span / std::log10(histogram_.largest + 1.0)
                    : count * span / histogram_.largest;
                curve << QPointF(10 + double(i), base - height);
            }
            painter.setPen(QPen(colours[channel], 1));
            painter.drawPolyline(curve);
        }
    }

private:
    Histogram histogram_;
};

HistogramDialog::HistogramDialog(const QImage& picture, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr(" 直方图"));
    auto* curves = new Curves(histogramOf(picture), this);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    // The order must follow that of the counts and of the curve colours.
    const QString names[] = {tr("红"), tr("绿"), tr("蓝"), tr("灰")};
    for (size_t channel = 0; channel < 4; ++channel) {
        auto* box = new QCheckBox(names[channel], this);
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [curves, channel](bool on) {
            curves->shown[channel] = on;
            curves->update();
        });
        boxes->addWidget(box);
    }
    auto* logarithm = new QCheckBox(QStringLiteral("Log"), this);
    connect(logarithm, &QCheckBox::toggled, this, [curves](bool on) {
        curves->logarithmic = on;
        curves->update();
    });
    boxes->addWidget(logarithm);
    layout->addLayout(boxes);
    layout->addWidget(curves);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace zel::viewer
