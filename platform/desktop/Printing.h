// Printing one picture: the routine that the viewer, the main window and the publishing tools
// share. The page is laid out in units of 1/300 inch, whatever the printer's resolution: a header
// with the file's path and name, the picture placed and scaled as the options say, and a footer
// with its information.
#pragma once

#include "base/Result.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPrinter;
class QWidget;

namespace zel::desktop {

// How large the picture is printed. The numbers are stored in the settings.
enum class PrintScale
{
    BestFit = 0, // as large as the page allows, keeping its proportions
    Stretch = 1, // filling the printable area
    HalfPage = 2, // within half the page's area
    ThreeQuarterPage = 3, // within three quarters of the page's area
    NaturalSize = 4, // its own size from its resolution
};

enum class PrintColour
{
    TrueColour = 0,
    Grey = 1,
    BlackAndWhite = 2,
};

struct PrintPictureOptions
{
    PrintScale scale = PrintScale::BestFit;
    bool landscape = false;
    bool centre = false;
    PrintColour colour = PrintColour::TrueColour;
    bool addPath = false;
    bool addName = false;
    bool addInformation = false;
};

struct PrintedPicture
{
    QImage picture;
    QString path; // the file shown in the header; may be empty
    QString information; // a line on the picture for the footer; may be empty
    double dotsPerInch = 0; // the resolution its file recorded; 0 for none (72 is taken)
};

// Units of the layout: 300 a inch.
inline constexpr int printUnitsPerInch = 300;

// Where everything goes on a page of `page` units (the printable area, its origin at 0,0).
struct PrintLayout
{
    QRect picture;
    // Header lines (path, name) and the footer line, each with its box.
    std::vector<std::pair<QRect, QString>> texts;
};

// The height of a line of header or footer text, and the gap below the header and above the footer.
inline constexpr int printLineHeight = 50;
inline constexpr int printTextGap = 25;

// `printed.picture` is not looked at: `pictureSize` stands for it.
PrintLayout layoutPrint(QSize page, QSize pictureSize, const PrintedPicture& printed,
    const PrintPictureOptions& options);

// The picture in the colours that the options ask for, on white where it is transparent.
QImage printColours(const QImage& picture, PrintColour colour);

// Prints on a printer that is already chosen (a PDF file in the tests): one page a copy when the
// printer does not make the copies itself. Fails when nothing could be drawn.
Status printPicture(
    QPrinter& printer, const PrintedPicture& printed, const PrintPictureOptions& options);

// Asks for the printer, the copies and the pages with the system's print dialog, then prints.
// False when the user cancelled.
Result<bool> MYPrintDIB(
    QWidget* owner, const PrintedPicture& printed, const PrintPictureOptions& options);

} // namespace zel::desktop
