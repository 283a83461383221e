#include "publish/pdf/PdfAlbum.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace zel;
using zel::test::judge;

// A big photograph, a grey JPEG with a hostile Chinese name and a file that is no picture: the
// album has a page for each, the unreadable one empty, and every picture fits its page.
TEST(PdfAlbum, EveryPictureFitsItsPageWithItsCaptions)
{
    test::ScratchFolder folder;
    const std::string convert = test::convertProgram();
    judge(convert, {"-size", "2000x1500", "gradient:red-blue", (folder / "big.png").string()});
    const auto hostile = folder / "图 [1] <a> {b} *c* \\d.jpg";
    judge(convert,
        {"-size", "300x900", "gradient:", "-colorspace", "Gray", "jpg:" + hostile.string()});
    folder.write("broken.png", std::string("not a picture"));
    std::filesystem::create_directory(folder / "work");

    struct Case
    {
        int page;
        int orientation;
        int centre;
        int width; // of the page
        int height;
    };
    for (const Case& c : {Case{0, 0, 0, 595, 842}, Case{1, 1, 1, 595, 421}}) {
        core::AlbumPdfOptions options;
        options.album_target = folder.path().string();
        options.page = c.page;
        options.orientation = c.orientation;
        options.center_image = c.centre;
        options.frame = 1;
        options.title = "假期 (2024) [海边]";
        options.outline = 1;
        options.add_a_comment = 1;
        options.comment = "第一行 <not a command>\n second line";
        options.display_enhancements = 1;
        options.display_name = options.display_size = options.display_kb = 1;
        publish::WorkProgress progress;
        auto made = publish::makePdfAlbum(options, "album " + std::to_string(c.page),
            {folder / "big.png", hostile, folder / "broken.png"}, folder / "work", progress);
        ASSERT_TRUE(made) << made.message();
        ASSERT_EQ(made->unreadable.size(), 1u);
        const std::string pdf = made->pdf.string();
        const std::string check = test::textOf(judge("qpdf", {"--check", pdf}));
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
        EXPECT_EQ(test::textOf(judge("qpdf", {"--show-npages", pdf})), "6\n");
        const std::string shown = test::textOf(judge("pdftotext", {pdf, "-"}));
        for (const char* expected : {"第一行 <not a command>", "second line", "图像数: 3",
                 "图 [1] <a> {b} *c* \\d.jpg", "broken.png", "字节"})
            EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;

        // Each drawn picture and its captions lie inside the page.
        const std::string contents = test::textOf(*readFile(made->pdf));
        const std::regex drawn(R"(q (\d+) 0 0 (\d+) (\d+) (\d+) cm /Im1 Do Q)");
        int pictures = 0;
        for (auto at = std::sregex_iterator(contents.begin(), contents.end(), drawn);
             at != std::sregex_iterator(); ++at, ++pictures) {
            const int w = std::stoi((*at)[1]), h = std::stoi((*at)[2]);
            const int x = std::stoi((*at)[3]), y = std::stoi((*at)[4]);
            EXPECT_LE(x + w, c.width);
            EXPECT_LE(y + h, c.height - 25);
            EXPECT_GE(y - 20 - 2 * 15, 10) << "the captions leave the page";
        }
        EXPECT_EQ(pictures, 2);
        judge("pdftoppm",
            {"-r", "30", "-png", "-f", "4", "-l", "4", pdf,
                (folder / ("page" + std::to_string(c.page))).string()});
    }
}

} // namespace

#include "publish/pdf/PdfAlbumSheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// The sheet refuses OK in the order of its pages and keeps the settings until it is accepted.
TEST(PdfAlbumSheet, RefusesMissingFieldsAndStoresOnlyOnOk)
{
    zel::core::AlbumPdfOptions options;
    options.add_a_comment = 1;
    options.title = "Old title";
    zel::publish::PdfAlbumSheet sheet(options, nullptr);
    sheet.show();
    // The edit of a labelled row, or the one that shows `text`.
    auto edit = [&](const QString& text) -> QLineEdit* {
        for (QLabel* label : sheet.findChildren<QLabel*>())
            if (label->text() == text && label->buddy()) {
                if (auto* line = qobject_cast<QLineEdit*>(label->buddy()))
                    return line;
                if (auto* line = label->buddy()->findChild<QLineEdit*>())
                    return line;
            }
        for (QLineEdit* line : sheet.findChildren<QLineEdit*>())
            if (line->text() == text)
                return line;
        return nullptr;
    };
    // The author is kept with the settings but the document does not name it.
    ASSERT_NE(edit(QStringLiteral("作者:")), nullptr);
    EXPECT_FALSE(edit(QStringLiteral("作者:"))->isEnabled());
    sheet.accept();
    EXPECT_EQ(sheet.refusal(), QStringLiteral("请输入相册名称。"));
    // Each refusal of the sheet is an error box.
    const auto boxes = sheet.findChildren<QMessageBox*>();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()->icon(), QMessageBox::Critical);
    ASSERT_NE(edit(QStringLiteral("相册名称:")), nullptr);
    edit(QStringLiteral("相册名称:"))->setText(QStringLiteral("假期"));
    sheet.accept();
    EXPECT_EQ(sheet.refusal(), QStringLiteral("请输入目标文件夹的名称。"));
    ASSERT_NE(edit(QStringLiteral("目标文件夹:")), nullptr);
    edit(QStringLiteral("目标文件夹:"))->setText(QStringLiteral("/tmp"));
    sheet.accept();
    EXPECT_EQ(sheet.refusal(), QStringLiteral("请输入注释。"));
    EXPECT_EQ(options.album_target, "") << "nothing is stored by a refused OK";
    QLineEdit* title = edit(QStringLiteral("Old title"));
    ASSERT_NE(title, nullptr);
    title->clear();
    for (QCheckBox* box : sheet.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("添加注释"))
            box->setChecked(false);
    sheet.accept();
    EXPECT_EQ(sheet.refusal(), QStringLiteral("请输入标题。"));
    for (QCheckBox* box : sheet.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("在首页添加标题"))
            box->setChecked(false);
    sheet.accept();
    EXPECT_TRUE(sheet.refusal().isEmpty()) << sheet.refusal().toStdString();
    EXPECT_EQ(sheet.albumName(), "假期");
    EXPECT_EQ(options.album_target, "/tmp");
    EXPECT_EQ(options.add_a_comment, 0);
    EXPECT_EQ(options.title, "") << "the title box off clears the title";
}

} // namespace
