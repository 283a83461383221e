#include "documents/html/AlbumPages.h"
#include "publish/album/AlbumList.h"
#include "publish/album/WebAlbumSheet.h"
#include "publish/pdf/PdfAlbumSheet.h"
#include "publish/slideshow/HtaDialog.h"
#include "publish/slideshow/SlideShowEditor.h"
#include "publish/webeffects/WebEffectsDialog.h"

#include "support/MessageBoxes.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace zel;
using namespace zel::publish;

namespace {

// Under ZEL_SCREENSHOTS the dialogs are kept as pictures, to look at them.
void keep(QWidget& widget, const char* name)
{
    widget.show();
    widget.adjustSize();
    if (const char* folder = std::getenv("ZEL_SCREENSHOTS"))
        widget.grab().save(QString::fromStdString((fs::path(folder) / name).string()) + ".png");
}

} // namespace

TEST(AlbumList, ListsReadablePicturesWithoutGaps)
{
    test::ScratchFolder scratch;
    test::judge(test::convertProgram(), {"-size", "64x48", "xc:red", (scratch / "a.JPG").string()});
    test::judge(test::convertProgram(), {"-size", "10x20", "xc:red", (scratch / "b.tif").string()});
    std::ofstream(scratch / "broken.png") << "not a picture";
    test::judge(
        test::convertProgram(), {"-size", "30x40", "xc:blue", (scratch / "c 照片.png").string()});
    // A name in another encoding beside a Chinese one: each keeps its own bytes.
    const fs::path latin = scratch / "d caf\xe9.png";
    test::judge(test::convertProgram(), {"-size", "20x20", "xc:green", latin.string()});
    auto listed = writeAlbumList({scratch / "a.JPG", scratch / "b.tif", scratch / "broken.png",
                                     scratch / "c 照片.png", latin},
        scratch / "zelm.txt");
    ASSERT_TRUE(listed) << listed.message();
    EXPECT_EQ(listed->pictures, 3);
    EXPECT_EQ(listed->leftOut.size(), 1u);
    auto list = ProfileFile::load(scratch / "zelm.txt", ProfileFile::LineBreaks::Escaped);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->integer("FILES", "nb"), 5);
    EXPECT_EQ(list->text("FILES", "1"), (scratch / "a.JPG").string());
    EXPECT_EQ(list->text("FILES", "2"), (scratch / "c 照片.png").string());
    EXPECT_EQ(list->text("FILES", "3"), latin.string());
    html::WebAlbumSettings settings;
    settings.album_name = "album";
    settings.album_target = (scratch / "site").string();
    settings.page_type = 3;
    auto album = html::createAlbum(settings, scratch / "zelm.txt", scratch.path());
    ASSERT_TRUE(album) << album.message();
    EXPECT_EQ(album->pictures, 3);
    EXPECT_TRUE(album->leftOut.empty());
    EXPECT_TRUE(fs::exists(scratch / "site" / "images" / "c_照片.png"));
    // The page stays UTF-8 with that name in it.
    test::judge("python3",
        {"-c", "import sys; open(sys.argv[1], encoding='utf-8').read()", album->mainPage.string()});
    EXPECT_EQ(list->text("SIZES", "2"), "30x40");
    EXPECT_EQ(
        list->text("TAILLE", "1"), std::to_string(fs::file_size(scratch / "a.JPG")) + " 字节");
    EXPECT_EQ(list->text("DATES", "1").size(), std::string("03/07/2004  14:05").size());
}

// A new user's album: black text and title on a white page, not on a black one.
TEST(AlbumList, ANewUsersAlbumHasTextThatStandsOutFromItsPage)
{
    const html::WebAlbumSettings settings = albumSettingsFrom(core::HtmlOptions{});
    EXPECT_EQ(settings.background_color, 0xFFFFFFu);
    EXPECT_NE(settings.text_color, settings.background_color);
    EXPECT_NE(settings.title_color, settings.background_color);
}

TEST(SlideShowEditor, KeepsNameOrderAndSavesWhatItShows)
{
    test::ScratchFolder scratch;
    SlideShowEditor editor({"/照片/c:b.jpg", "/照片/C:a.jpg"}, {}, nullptr);
    EXPECT_EQ(editor.pictures(), (QStringList{"/照片/C:a.jpg", "/照片/c:b.jpg"}));
    std::ofstream(scratch / "odd.dia") << "[FILES]\n0=/x.jpg\n[PARAMS]\nopening=30\ndelay=-1\n";
    editor.loadFile(scratch / "odd.dia");
    const SlideShow show = editor.currentShow();
    EXPECT_EQ(editor.pictures(), QStringList{"/x.jpg"});
    EXPECT_EQ(show.opening, -1);
    EXPECT_EQ(show.closing, 0);
    EXPECT_EQ(show.delay, -1);
    EXPECT_EQ(show.caption, 0);
    const auto lists = editor.findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->count() + lists[1]->count(), 36);
    keep(editor, "slide-show-editor");
}

// A picture named in another encoding is shown with a replacement mark but played and saved
// under its own name.
TEST(SlideShowEditor, ANameInAnotherEncodingKeepsItsBytes)
{
    SlideShowEditor editor({"/照片/caf\xe9.jpg", "/照片/a.jpg"}, {}, nullptr);
    EXPECT_EQ(editor.pictures(), (QStringList{"/照片/a.jpg", "/照片/caf\uFFFD.jpg"}));
    EXPECT_EQ(
        editor.currentShow().files, (std::vector<std::string>{"/照片/a.jpg", "/照片/caf\xe9.jpg"}));
    editor.addPictures(QStringList{"/照片/b.jpg"});
    EXPECT_EQ(editor.currentShow().files,
        (std::vector<std::string>{"/照片/a.jpg", "/照片/b.jpg", "/照片/caf\xe9.jpg"}));
}

// A slide show that cannot be read is said in Chinese under the error icon.
TEST(SlideShowEditor, AFileThatCannotBeReadIsSaidInChinese)
{
    test::ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "folder.dia");
    SlideShowEditor editor({}, {}, nullptr);
    test::BoxAnswers answers;
    editor.loadFile(scratch / "folder.dia");
    ASSERT_EQ(answers.texts.size(), 1);
    const QStringList lines = answers.texts[0].split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("无法读取幻灯片 "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("文件不存在或不是文件。"));
    EXPECT_EQ(answers.icons[0], QMessageBox::Critical);
}

namespace {

// True when the window has an enabled "帮助" button.
bool offersHelp(QWidget& window)
{
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("帮助"))
            return button->isEnabled();
    return false;
}

} // namespace

TEST(PublishDialogs, ShowTheirControls)
{
    core::HtmlOptions html;
    WebAlbumSheet sheet(html, nullptr);
    ASSERT_EQ(sheet.tabs()->count(), 3);
    EXPECT_TRUE(offersHelp(sheet));
    core::AlbumPdfOptions pdf;
    PdfAlbumSheet pdfSheet(pdf, nullptr);
    EXPECT_EQ(pdfSheet.tabs()->count(), 4);
    EXPECT_TRUE(offersHelp(pdfSheet));
    for (int page = 0; page < 3; ++page) {
        sheet.tabs()->setCurrentIndex(page);
        keep(sheet, ("web-album-sheet-" + std::to_string(page)).c_str());
    }
    HtaOptions hta;
    HtaDialog page(hta, {}, nullptr);
    keep(page, "hta-dialog");
    WebEffectChoices choices;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    WebEffectsDialog effects(choices, picture, "/x/y.png", fs::temp_directory_path(), nullptr);
    keep(effects, "web-effects-dialog");
    SUCCEED();
}

// Each layout draws only some of what the sheet offers; the rest is shown disabled.
TEST(WebAlbumSheet, ShowsDisabledWhatTheChosenLayoutDoesNotDraw)
{
    core::HtmlOptions html;
    html.page_type = 5;
    html.add_name = 1;
    WebAlbumSheet sheet(html, nullptr);
    sheet.show();
    auto comboWith = [&](const QString& row) -> QComboBox* {
        for (QComboBox* box : sheet.findChildren<QComboBox*>())
            if (box->findText(row) >= 0)
                return box;
        return nullptr;
    };
    auto enabled = [&](const QString& text) {
        for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
            if (button->text() == text)
                return button->isEnabled();
        for (QLabel* label : sheet.findChildren<QLabel*>())
            if (label->text() == text)
                return label->isEnabled();
        ADD_FAILURE() << text.toStdString() << " is not on the sheet";
        return false;
    };
    QComboBox* layouts = comboWith(QStringLiteral("水平滚动"));
    QComboBox* sizes = comboWith(QStringLiteral("小型  (100)"));
    ASSERT_NE(layouts, nullptr);
    ASSERT_NE(sizes, nullptr);
    struct Case
    {
        int layout;
        bool titleAndColours;
        bool thumbnails;
        bool texture;
    };
    // The stored strip first, as the sheet opens on it.
    for (const Case& c :
        {Case{5, false, false, false}, Case{0, true, true, true}, Case{1, true, false, true},
            Case{2, true, true, true}, Case{3, true, false, true}, Case{4, false, false, true}}) {
        layouts->setCurrentIndex(c.layout);
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(enabled(QStringLiteral("标题:")), c.titleAndColours);
        EXPECT_EQ(enabled(QStringLiteral("文本颜色")), c.titleAndColours);
        EXPECT_EQ(enabled(QStringLiteral("添加阴影")), c.titleAndColours);
        EXPECT_EQ(enabled(QStringLiteral("包含如下内容:")), c.titleAndColours);
        EXPECT_EQ(sizes->isEnabled(), c.thumbnails);
        EXPECT_EQ(enabled(QStringLiteral("纹理:")), c.texture);
        for (const char* unused : {"作者:", "图像名称", "图像数据 (大小、色深)"})
            EXPECT_FALSE(enabled(QString::fromUtf8(unused))) << unused;
    }
}

TEST(WebEffectsDialog, TheViewersPictureNeverReplacesAFile)
{
    test::ScratchFolder scratch;
    std::ofstream(scratch / "shown.gif") << "the picture the viewer opened";
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto gif = saveAsGif(picture, scratch / "shown.gif", scratch.path());
    ASSERT_TRUE(gif) << gif.message();
    EXPECT_NE(gif->filename(), "shown.gif");
    EXPECT_EQ(test::decodeWithMagick(*gif).width(), 20);
    std::ifstream kept(scratch / "shown.gif");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the picture the viewer opened");
}
