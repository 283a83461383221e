/*
 * Checks the print layout as plain arithmetic, then prints to PDF files and has poppler's tools
 * read them back. layoutPrint is called without a printer, so its rectangles can be compared
 * exactly. The printed pages are judged by page count, paper size, text and a few pixels of a
 * coarse rendering, since exact pixels would depend on the renderer.
 */
#include "desktop/Printing.h"

#include "support/TestSupport.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <string>

namespace zel::desktop {

namespace {

// The buffer carries its length and need not end in a null, so the size is passed along.
std::string text(const ByteBuffer& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The value of one line of pdfinfo's report ("Pages:", "Page size:").
std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key)
{
    const std::string report = text(test::judge("pdfinfo", {pdf.string()}));
    const auto at = report.find(key);
    // A missing key gives an empty text, which then fails the caller's comparison.
    if (at == std::string::npos)
        return {};
    // pdfinfo pads its values into a column; the spaces are skipped, so "Pages:          2" gives
    // "2".
    const auto start = report.find_first_not_of(' ', at + key.size());
    return report.substr(start, report.find('\n', start) - start);
}

// The first page as poppler draws it, at 20 dots an inch.
QImage rendered(const std::filesystem::path& pdf)
{
    const ByteBuffer ppm
        = test::judge("pdftoppm", {"-r", "20", "-f", "1", "-l", "1", pdf.string()});
    QImage page;
    // Naming the format spares Qt a guess. If the data cannot be read the image stays null, which
    // the caller checks before it takes pixels.
    page.loadFromData(reinterpret_cast<const uchar*>(ppm.data()), int(ppm.size()), "PPM");
    return page;
}

QImage redPicture()
{
    QImage picture(200, 100, QImage::Format_RGBA8888);
    picture.fill(QColor(220, 30, 30));
    return picture;
}

} // namespace

// The page has 2400 / 8 = 300 units an inch. Best fit takes the smaller of 2400 / 400 = 6 and 3000
// / 200 = 15, which gives 2400 x 1200; centring then leaves (3000 - 1200) / 2 = 900 above. At its
// own size the picture is 4 x 2 inches, or 1200 x 600.
TEST(PrintLayout, PlacesThePictureAsTheScaleSays)
{
    // A page of 8 by 10 inches and a picture of 4 by 2 inches at 100 dots an inch.
    const QSize page(2400, 3000);
    const QSize picture(400, 200);
    PrintedPicture atHundred;
    atHundred.dotsPerInch = 100;
    struct Case
    {
        PrintScale scale;
        bool centre;
        QRect expected;
    };
    // The part-page scales start from the best fit of 2400 x 1200. Half the area gives 1697.06 x
    // 848.53, and three quarters, by the root of 0.75, gives 2078.46 x 1039.23; fractions are cut
    // off, not rounded.
    const Case cases[] = {
        {PrintScale::BestFit, false, {0, 0, 2400, 1200}},
        {PrintScale::BestFit, true, {0, 900, 2400, 1200}},
        {PrintScale::Stretch, false, {0, 0, 2400, 3000}},
        {PrintScale::NaturalSize, false, {0, 0, 1200, 600}},
        {PrintScale::NaturalSize, true, {600, 1200, 1200, 600}},
        // Half the area: each side shrinks by the square root of two.
        {PrintScale::HalfPage, false, {0, 0, 1697, 848}},
        {PrintScale::ThreeQuarterPage, false, {0, 0, 2078, 1039}},
    };
    for (const Case& row : cases) {
        PrintPictureOptions options;
        options.scale = row.scale;
        options.centre = row.centre;
        const PrintLayout layout = layoutPrint(page, picture, atHundred, options);
        EXPECT_EQ(layout.picture, row.expected) << int(row.scale) << " centred " << row.centre;
        EXPECT_TRUE(layout.texts.empty());
    }
    // A picture larger than the paper at its own size is shrunk, not cut.
    PrintPictureOptions natural;
    // At 100 dots an inch 4000 x 1000 would need 12000 x 3000 units, so it shrinks to the page
    // width of 2400 and keeps its shape with a height of 600.
    natural.scale = PrintScale::NaturalSize;
    EXPECT_EQ(
        layoutPrint(page, QSize(4000, 1000), atHundred, natural).picture, QRect(0, 0, 2400, 600));
    // Without a recorded resolution a picture counts 72 dots an inch.
    EXPECT_EQ(layoutPrint(page, QSize(144, 72), {}, natural).picture, QRect(0, 0, 600, 300));
}

// Stretch makes the picture fill whatever the text lines leave, so its rectangle shows exactly how
// much they took.
TEST(PrintLayout, HeaderAndFooterTakeTheirLinesFromThePicturesArea)
{
    PrintedPicture printed;
    printed.path = QStringLiteral("/photos/海边/beach.jpg");
    printed.information = QStringLiteral("640 x 480");
    PrintPictureOptions options;
    options.addPath = options.addName = options.addInformation = true;
    options.scale = PrintScale::Stretch;
    const PrintLayout layout = layoutPrint(QSize(2400, 3000), QSize(640, 480), printed, options);
    // The texts come in a fixed order, path, name, information, and the checks below index them by
    // it.
    ASSERT_EQ(layout.texts.size(), 3u);
    EXPECT_EQ(layout.texts[0].second, printed.path);
    EXPECT_EQ(layout.texts[1].second, QStringLiteral("beach.jpg"));
    EXPECT_EQ(layout.texts[2].second, printed.information);
    // Path and name stand above the picture and the information below it, so two lines and a gap
    // go at the top, one line and a gap at the bottom.
    const int top = 2 * printLineHeight + printTextGap;
    const int bottom = 3000 - printLineHeight - printTextGap;
    EXPECT_EQ(layout.picture, QRect(0, top, 2400, bottom - top));
    for (const auto& [box, line] : layout.texts)
        EXPECT_FALSE(box.intersects(layout.picture)) << line.toStdString();
    // Without a file there is no path or name to print.
    EXPECT_EQ(layoutPrint(QSize(2400, 3000), QSize(640, 480), {}, options).texts.size(), 0u);
}

TEST(Printing, WritesPagesThatPopplerReadsBack)
{
    struct Case
    {
        const char* name;
        PrintColour colour;
        bool landscape;
        int copies;
    };
    const Case cases[] = {
        {"colour", PrintColour::TrueColour, false, 1},
        {"grey", PrintColour::Grey, false, 1},
        {"black and white", PrintColour::BlackAndWhite, false, 1},
        {"landscape, two copies", PrintColour::TrueColour, true, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        test::ScratchFolder folder;
        const auto pdf = folder / "printed.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Copies are expected as pages of the PDF: the row with two copies must report two pages.
        printer.setCopyCount(row.copies);
        PrintedPicture printed;
        printed.picture = redPicture();
        printed.path = QStringLiteral("/photos/sunset-at-sea.png");
        printed.information = QStringLiteral("200 x 100 pixels");
        PrintPictureOptions options;
        options.colour = row.colour;
        options.landscape = row.landscape;
        options.centre = true;
        options.addName = options.addInformation = true;
        ASSERT_TRUE(printPicture(printer, printed, options)) << row.name;

        EXPECT_EQ(pdfInfo(pdf, "Pages:"), std::to_string(row.copies));
        const std::string size = pdfInfo(pdf, "Page size:");
        // pdfinfo may add the name of the paper after the unit, so the text is cut at " pts". A4
        // measures 595 x 842 points, and landscape swaps the sides.
        EXPECT_EQ(size.substr(0, size.find(" pts")), row.landscape ? "842 x 595" : "595 x 842")
            << size;
        // The dash sends the text to standard output instead of a file.
        const std::string words = text(test::judge("pdftotext", {pdf.string(), "-"}));
        EXPECT_NE(words.find("sunset-at-sea.png"), std::string::npos) << words;
        EXPECT_NE(words.find("200 x 100 pixels"), std::string::npos) << words;

        const QImage page = rendered(pdf);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.width() > page.height(), row.landscape);
        // The picture is centred, so the middle of the page lies inside it, while a point two
        // pixels from the corner must still be bare paper.
        const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
        const QColor corner = page.pixelColor(page.width() - 2, page.height() - 2);
        EXPECT_EQ(corner, QColor(Qt::white));
        switch (row.colour) {
        case PrintColour::TrueColour:
            // The picture is filled with 220, 30, 30; the wide bounds ask for a clear red, not for
            // the exact value.
            EXPECT_GT(middle.red(), 180);
            EXPECT_LT(middle.green(), 80);
            break;
        case PrintColour::Grey:
            // Equal channels mean grey. Qt's own weighting would turn the red into about 95, well
            // inside the bounds that rule out plain black and white.
            EXPECT_EQ(middle.red(), middle.green());
            EXPECT_EQ(middle.green(), middle.blue());
            EXPECT_GT(middle.red(), 40);
            EXPECT_LT(middle.red(), 200);
            break;
        case PrintColour::BlackAndWhite:
            // At 20 dots an inch black and white dots may blend into any grey, so just the absence
            // of colour is checked.
            EXPECT_EQ(middle.red(), middle.blue());
            break;
        }
    }
}

TEST(Printing, RefusesAnEmptyPicture)
{
    test::ScratchFolder folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder / "none.pdf").string()));
    // A default PrintedPicture holds a null image. The call must fail, and no file may be left at
    // the output name.
    EXPECT_FALSE(printPicture(printer, {}, {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

} // namespace zel::desktop
