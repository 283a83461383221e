/*
 * Paints a file list as rows of text on pages measured in fixed units and sends them to a printer.
 * printFileList asks for the printer, scales the painter to those units and passes paintFileList a
 * callback that starts a new page. paintFileList knows just the painter, the page size and that
 * callback, so the layout doesn't depend on a printer. One running height, y, decides where a row
 * goes and when a page is full.
 */
#include "publish/share/FileListPrint.h"

#include "resources/Icons.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zel::publish {

namespace {

constexpr int unitsPerInch = 300;

QFont arial(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void rule(QPainter& painter, QRect place)
{
    QLinearGradient shade(place.topLeft(), place.topRight());
    shade.setColorAt(0, QColor(0x20, 0x40, 0xa0));
    shade.setColorAt(1, QColor(0xd0, 0xd8, 0xf0));
    painter.fillRect(place, shade);
}

// Counts characters, not width; a text shorter than the limit comes back whole.
QString cut(const QString& text, int letters)
{
    return text.left(letters);
}

} // namespace

int paintFileList(QPainter& painter, int pageWidth, int pageHeight, const FileListReport& report,
    const std::function<bool()>& newPage)
{
    const int w = pageWidth;
    painter.setPen(Qt::black);
    // Drawn once, before the rows. Its last bar ends at 260, above the first row at 300. Since
    // drawText takes a baseline, the font's ascent is added to turn a top edge into one.
    auto heading = [&] {
        painter.setFont(arial(70, true));
        painter.drawText(
            QPoint(0, QFontMetrics(painter.font()).ascent()), QStringLiteral("Zelmorand"));
        painter.drawPixmap(QRect(0, 100, 90, 90), resources::pixmap("picture", 90));
        rule(painter, QRect(140, 178, w - 200, 10));
        painter.setFont(arial(55, true));
        painter.drawText(QPoint(140, 110 + QFontMetrics(painter.font()).ascent()), report.folder);
        painter.setFont(arial(40, true));
        const int base = 200 + QFontMetrics(painter.font()).ascent();
        painter.drawText(QPoint(140, base), QStringLiteral("Nombre de fichiers:"));
        painter.drawText(QPoint(w / 3, base), QString::number(report.rows.size()));
        rule(painter, QRect(140, 250, w - 200, 10));
    };
    heading();
    painter.setFont(arial(40, false));
    const QFontMetrics metrics(painter.font());
    const int step = metrics.height() + 5;
    int pages = 1;
    int y = 300;
    for (const FileListRow& row : report.rows) {
        // A row is never split between pages. With a step of 50 and y at 2900 on a page 2950 high,
        // a plain row still fits, while one with a description needs 100 and moves on.
        const int height = row[4].isEmpty() ? step : 2 * step;
        if (y + height > pageHeight) {
            // When no page can be started the remaining rows are dropped, and the count covers the
            // pages begun so far.
            if (!newPage())
                break;
            ++pages;
            // Further pages carry no heading, so their rows start higher.
            y = 100;
        }
        const int base = y + metrics.ascent();
        painter.drawText(QPoint(140, base), cut(row[0], 260));
        painter.drawText(QPoint(w / 3, base), cut(row[1], 20));
        painter.drawText(QPoint(w * 5 / 12, base), cut(row[2], 8));
        painter.drawText(QPoint(w / 2, base), cut(row[3], 50));
        if (!row[4].isEmpty()) {
            y += step;
            painter.drawText(QPoint(w / 3, y + metrics.ascent()), cut(row[4], 256));
        }
        y += step;
    }
    return pages;
}

void printFileList(QWidget* owner, const FileListReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Zelmorand"));
    QPrintDialog ask(&printer, owner);
    if (ask.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::critical(owner, QStringLiteral("Zelmorand"), QStringLiteral("无法打印。"));
        return;
    }
    // The report is laid out in 1/300 inch, whatever the printer's resolution.
    const double scale = printer.resolution() / double(unitsPerInch);
    // At 1200 dots per inch the scale is 4, so 300 units cover one inch. The page size below is in
    // device pixels and is divided by the same scale: 9600 pixels become 2400 units.
    painter.scale(scale, scale);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    paintFileList(painter, int(page.width() / scale), int(page.height() / scale), report,
        [&printer] { return printer.newPage(); });
    painter.end();
}

} // namespace zel::publish
