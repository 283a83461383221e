/*
 * Turns a picture and its options into a printed page in three steps: printColours() flattens and
 * converts it, layoutPrint() computes the boxes in 1/300 inch, and drawPage() paints them.
 * printPicture() maps those units to the printer's pixels through the painter's window and
 * viewport, so the layout does not depend on the resolution. MYPrintDIB() puts the print dialog in
 * front and passes the chosen orientation on.
 */
#include "desktop/Printing.h"

#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace zel::desktop {

namespace {

// `size` made as large as fits in `box`, keeping its proportions.
QSize fitted(QSize size, QSize box)
{
    // An empty size has no proportions to keep and gives an invalid QSize. Otherwise each side is
    // at least 1: 5000x1 fitted into 1000x1000 would round to a height of 0.
    if (size.isEmpty())
        return {};
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize pictureBox(QSize pictureSize, double dotsPerInch, QSize area, PrintScale scale)
{
    // The share is one of area, so each side shrinks by its square root. Half of 2400x3000 is a
    // box of 1697x2121, into which the picture is then fitted. The area is what header and footer
    // leave free, not the whole page.
    const auto fraction = [&](double share) {
        const double side = std::sqrt(share);
        return fitted(pictureSize,
            QSize(int(std::lround(area.width() * side)), int(std::lround(area.height() * side))));
    };
    switch (scale) {
    case PrintScale::Stretch:
        return area;
    case PrintScale::HalfPage:
        return fraction(0.5);
    case PrintScale::ThreeQuarterPage:
        return fraction(0.75);
    case PrintScale::NaturalSize: {
        // A resolution of 1 or less counts as not recorded. At 150 dpi a picture 600 pixels wide
        // takes 600 * 300 / 150 = 1200 units, which is 4 inches.
        const double dpi = dotsPerInch > 1 ? dotsPerInch : 72.0;
        const QSize natural(int(std::lround(pictureSize.width() * printUnitsPerInch / dpi)),
            int(std::lround(pictureSize.height() * printUnitsPerInch / dpi)));
        // A picture larger than the paper is shrunk rather than cut.
        if (natural.width() > area.width() || natural.height() > area.height())
            return fitted(pictureSize, area);
        return natural.expandedTo(QSize(1, 1));
    }
    case PrintScale::BestFit:
        break;
    }
    return fitted(pictureSize, area);
}

QPageLayout::Orientation orientationOf(const PrintPictureOptions& options)
{
    return options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void drawPage(QPainter& painter, const QImage& picture, const PrintLayout& layout)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(layout.picture, picture);
    QFont font(QStringLiteral("Sans"));
    // The size is in layout units: 50 * 7 / 10 = 35, which leaves room for ascenders and
    // descenders within the line.
    font.setPixelSize(printLineHeight * 7 / 10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const auto& [box, text] : layout.texts)
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(text, Qt::ElideMiddle, box.width()));
}

} // namespace

PrintLayout layoutPrint(QSize page, QSize pictureSize, const PrintedPicture& printed,
    const PrintPictureOptions& options)
{
    PrintLayout layout;
    std::vector<QString> header;
    if (options.addPath && !printed.path.isEmpty())
        header.push_back(printed.path);
    if (options.addName && !printed.path.isEmpty())
        header.push_back(QFileInfo(printed.path).fileName());
    int top = 0;
    for (const QString& line : header) {
        layout.texts.emplace_back(QRect(0, top, page.width(), printLineHeight), line);
        top += printLineHeight;
    }
    if (!header.empty())
        top += printTextGap;
    int bottom = page.height();
    if (options.addInformation && !printed.information.isEmpty()) {
        bottom -= printLineHeight;
        layout.texts.emplace_back(
            QRect(0, bottom, page.width(), printLineHeight), printed.information);
        bottom -= printTextGap;
    }
    // On a 2400x3000 page with path, name and information, top is 2 * 50 + 25 = 125 and bottom is
    // 3000 - 50 - 25 = 2925, so the picture gets 2400x2800. The lower limit of 1 keeps the height
    // positive when the text fills a very small page.
    const QSize area(page.width(), std::max(1, bottom - top));
    const QSize box = pictureBox(pictureSize, printed.dotsPerInch, area, options.scale);
    QPoint origin(0, top);
    if (options.centre)
        origin += QPoint((area.width() - box.width()) / 2, (area.height() - box.height()) / 2);
    layout.picture = QRect(origin, box);
    return layout;
}

QImage printColours(const QImage& picture, PrintColour colour)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The block ends the painter before the image it draws on is converted or returned.
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    switch (colour) {
    case PrintColour::Grey:
        return flat.convertToFormat(QImage::Format_Grayscale8);
    case PrintColour::BlackAndWhite:
        // Dithering renders grey tones as patterns of black and white dots instead of cutting them
        // at a threshold.
        return flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    case PrintColour::TrueColour:
        break;
    }
    return flat;
}

Status printPicture(
    QPrinter& printer, const PrintedPicture& printed, const PrintPictureOptions& options)
{
    if (printed.picture.isNull())
        return fail("there is no picture to print");
    printer.setDocName(QStringLiteral("Zelmorand"));
    // Must come before the printable area is read, since turning the page swaps its sides.
    printer.setPageOrientation(orientationOf(options));
    const QImage picture = printColours(printed.picture, options.colour);
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QSize page(
        int(printable.width() * printUnitsPerInch), int(printable.height() * printUnitsPerInch));
    const PrintLayout layout = layoutPrint(page, picture.size(), printed, options);
    QPainter painter;
    if (!painter.begin(&printer))
        return fail("the printer cannot be opened");
    // The painter's origin is the printable area's corner; its units become 1/300 inch.
    const QRect device = printer.pageLayout().paintRectPixels(printer.resolution());
    // At 1200 dpi a printable area of 8x10 inches has 9600x12000 pixels for 2400x3000 units, so
    // one unit covers 4 pixels.
    painter.setViewport(0, 0, device.width(), device.height());
    painter.setWindow(0, 0, page.width(), page.height());
    // A printer that makes copies itself gets one page; otherwise the page is drawn copyCount()
    // times. begin() already opened the first page, so newPage() is called from the second copy
    // on.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0 && !printer.newPage()) {
            painter.end();
            return fail("the printer refused a new page");
        }
        drawPage(painter, picture, layout);
    }
    if (!painter.end())
        return fail("the printer did not finish the document");
    if (printer.printerState() == QPrinter::Error)
        return fail("the printer reported an error");
    return {};
}

Result<bool> MYPrintDIB(
    QWidget* owner, const PrintedPicture& printed, const PrintPictureOptions& options)
{
    if (printed.picture.isNull())
        return fail("there is no picture to print");
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientationOf(options));
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The orientation chosen in the dialog holds over the stored one.
    PrintPictureOptions chosen = options;
    // printPicture() sets the orientation again from its options, so without this line the stored
    // value would overwrite the user's choice.
    chosen.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const Status printedOut = printPicture(printer, printed, chosen);
    if (!printedOut)
        return fail(printedOut.error());
    return true;
}

} // namespace zel::desktop
