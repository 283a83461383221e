#include "desktop/Capture.h"
#include "publish/share/CaptureDialog.h"
#include "publish/share/FileListPrint.h"

#include "support/TestSupport.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

using namespace zel;
using zel::test::judge;

// A list longer than a page goes on to further pages; pdftotext finds every row.
TEST(FileListPrint, RowsPastTheFirstPageAreKept)
{
    test::ScratchFolder folder;
    publish::FileListReport report;
    report.folder = QStringLiteral("/home/相片");
    for (int index = 0; index < 150; ++index)
        report.rows.push_back({QStringLiteral("文件_%1.jpg").arg(index), QStringLiteral("JPEG"),
            QStringLiteral("12 KB"), QStringLiteral("2024-01-02"),
            index % 10 ? QString() : QStringLiteral("描述 %1").arg(index)});
    const QString file = QString::fromStdString((folder / "list.pdf").string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(300);
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(300);
    const int pages = publish::paintFileList(
        painter, page.width(), page.height(), report, [&printer] { return printer.newPage(); });
    painter.end();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(test::textOf(judge("qpdf", {"--show-npages", file.toStdString()})),
        std::to_string(pages) + "\n");
    const std::string shown = test::textOf(judge("pdftotext", {file.toStdString(), "-"}));
    for (const char* expected : {"Zelmorand", "Nombre de" /* the font may join "fi" */, "150",
             "/home/相片", "文件_0.jpg", "文件_149.jpg", "描述 140"})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected;
}

TEST(Capture, HotKeysAreNamedByTheirStoredIndex)
{
    EXPECT_EQ(desktop::hotKeyName(0), QStringLiteral("F1"));
    EXPECT_EQ(desktop::hotKeyName(13), QStringLiteral("Ctrl + F2"));
    EXPECT_EQ(desktop::hotKeyName(35), QStringLiteral("Shift + F12"));
    EXPECT_EQ(QString::fromUtf8(publish::captureFormats()[4].label),
        QStringLiteral("PDF Portable Network Graphic"));
}

// A captured picture goes into the folder under a free name, in the chosen type.
TEST(Capture, SavedPicturesAreWrittenInTheirType)
{
    test::ScratchFolder folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    core::CaptureOptions options;
    options.target_folder = folder.path().string();
    struct Case
    {
        int format;
        const char* file;
        const char* judged;
    };
    for (const Case& c :
        {Case{5, "capture.png", "PNG 64x48"}, Case{5, "capture_1.png", "PNG 64x48"},
            Case{6, "capture.tga", "TGA 64x48"}, Case{0, "capture.bmp", "BMP3 64x48"}}) {
        options.format = c.format;
        auto saved = publish::saveCapture(picture, options);
        ASSERT_TRUE(saved) << saved.message();
        EXPECT_EQ(*saved, folder / c.file);
        EXPECT_EQ(
            test::textOf(judge("identify", {"-format", "%m %wx%h", saved->string()})), c.judged);
    }
    options.format = 4;
    auto pdf = publish::saveCapture(picture, options);
    ASSERT_TRUE(pdf);
    EXPECT_NE(test::textOf(judge("qpdf", {"--check", pdf->string()}))
                  .find("No syntax or stream encoding errors"),
        std::string::npos);
}

} // namespace
