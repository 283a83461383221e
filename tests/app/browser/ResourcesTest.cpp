/*
 * Builds a small Windows DLL from a resource script and checks that its icons, cursors and bitmaps
 * come out as picture files, judged by icotool and ImageMagick. The fixture prepares the pictures
 * first, then the module that embeds them, and leaves a second folder for output. Three tests call
 * extractResourcePictures directly: on the DLL, on a copy named as an icon library, and on other
 * files with pictures inside. The last drives MainWindow from choosing the DLL to converting one
 * of its bitmaps.
 */
#include "browser/MainWindow.h"
#include "browser/ResourceExtraction.h"

#include "DefaultSettings.h"
#include "base/SafeFile.h"
#include "core/formats/TargetTables.h"
#include "support/TestSupport.h"
#include "support/WindowsModules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

// Windows resource directories list named entries before numbered ones, so APPICON precedes 1 and
// LOGO precedes 100 in the results, whatever the order here. Both bitmaps come from one file, so
// either can be compared with it.
const char* script = R"(1 ICON "two.ico"
APPICON ICON "one.ico"
7 CURSOR "pointer.cur"
100 BITMAP "wide.bmp"
LOGO BITMAP "wide.bmp"
)";

class Resources : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so no test goes on without a
        // module.
        if (!test::haveWindowsTools())
            GTEST_SKIP() << "MinGW's binutils are not installed";
        const std::string convert = test::convertProgram();
        // Two images go into one icon file, which makes a group of two sizes.
        test::judge(convert,
            {"-size", "16x16", "xc:red", "-size", "32x32", "gradient:blue-yellow",
                (source / "two.ico").string()});
        test::judge(convert, {"-size", "24x24", "xc:green", (source / "one.ico").string()});
        // Two palette colours let the cursor be stored with one bit a pixel, as the expected
        // caption "32x32 1 位" requires.
        test::judge(convert,
            {"-size", "32x32", "xc:black", "-colors", "2", "-type", "palette",
                "PNG8:" + (source / "mask.png").string()});
        test::judge("icotool",
            {"-c", "--cursor", "--hotspot-x=1", "--hotspot-y=2", "-o",
                (source / "pointer.cur").string(), (source / "mask.png").string()});
        test::judge(convert,
            {"-size", "20x10", "gradient:red-blue", "BMP3:" + (source / "wide.bmp").string()});
        // The script names its files without a folder, so they have to lie in the source folder
        // before the build.
        module = test::buildWindowsModule(source.path(), "program.dll", script);
        ASSERT_FALSE(module.empty());
    }

    test::ScratchFolder source;
    test::ScratchFolder out;
    fs::path module;
};

// What one kind of resource should yield: the captions in order, one for each file, then the
// files' extension and the status line.
struct Expected
{
    ResourceKind kind;
    std::vector<QString> texts;
    const char* extension;
    const char* status;
};

TEST_F(Resources, EachKindWritesFilesOfItsOwnFormat)
{
    // The icon case counts images, not groups: APPICON gives 24x24 and group 1 gives 16x16 and
    // 32x32, three in all.
    const std::vector<Expected> cases{
        {ResourceKind::Icons, {"1 - 24x24 32 位", "2 - 16x16 32 位", "3 - 32x32 32 位"}, ".ico",
            " 3 个图标"},
        {ResourceKind::Cursors, {"1 - 32x32 1 位"}, ".cur", " 1 个图标"},
        {ResourceKind::Bitmaps, {"LOGO", "100"}, ".bmp", " 2 个位图"},
    };
    int run = 0;
    for (const Expected& expected : cases) {
        // A folder for each run, 1 to 3, keeps the kinds' files apart.
        const fs::path folder = out / std::to_string(++run);
        fs::create_directories(folder);
        auto extraction = extractResourcePictures(module, expected.kind, folder);
        ASSERT_TRUE(extraction) << extraction.message();
        EXPECT_EQ(extraction->status, QString::fromUtf8(expected.status));
        ASSERT_EQ(extraction->pictures.size(), expected.texts.size());
        for (size_t n = 0; n < expected.texts.size(); ++n) {
            const ResourcePicture& picture = extraction->pictures[n];
            EXPECT_EQ(picture.text, expected.texts[n]);
            EXPECT_EQ(picture.file.extension(), expected.extension);
            EXPECT_EQ(picture.file.parent_path(), folder);
            // Bitmaps are compared with the source after decoding; for icons and cursors it is
            // enough that icotool can list the file.
            if (expected.kind == ResourceKind::Bitmaps)
                EXPECT_EQ(test::decodeWithMagick(picture.file),
                    test::decodeWithMagick(source / "wide.bmp"));
            else
                EXPECT_FALSE(test::judge("icotool", {"-l", picture.file.string()}).empty());
        }
    }
}

TEST_F(Resources, AnIconLibraryShowsOneIconAGroupAndNothingElse)
{
    const fs::path library = out / "library.icl";
    // The bytes are those of the DLL; the .icl extension alone brings the different treatment.
    fs::copy_file(module, library);
    fs::create_directories(out / "icons");
    auto icons = extractResourcePictures(library, ResourceKind::Icons, out / "icons");
    ASSERT_TRUE(icons) << icons.message();
    // Two groups give two pictures, where the DLL gave three, and the captions are bare numbers.
    ASSERT_EQ(icons->pictures.size(), 2u);
    EXPECT_EQ(icons->pictures[0].text, "1");
    EXPECT_EQ(icons->pictures[1].text, "2");
    // The group of 16 and 32 pixels shows its larger picture.
    const std::string listed = std::string(
        asText(asBytes(test::judge("icotool", {"-l", icons->pictures[1].file.string()}))));
    EXPECT_NE(listed.find("--width=32"), std::string::npos) << listed;
    fs::create_directories(out / "bitmaps");
    auto bitmaps = extractResourcePictures(library, ResourceKind::Bitmaps, out / "bitmaps");
    ASSERT_TRUE(bitmaps);
    // The module does hold two bitmaps, yet for a library the call succeeds with none.
    EXPECT_TRUE(bitmaps->pictures.empty());
}

TEST_F(Resources, EmbeddedPicturesAndSkinsGiveTheirOwnKindOnly)
{
    // A JPEG behind a foreign header, and a skin (a ZIP) of a PNG, a BMP and another PNG.
    const auto jpeg = source / "inside.jpg";
    test::judge(test::convertProgram(), {"-size", "8x8", "xc:blue", jpeg.string()});
    auto jpegBytes = readFile(jpeg);
    ASSERT_TRUE(jpegBytes);
    // The 26 characters in front move the JPEG away from the start of the file, so it has to be
    // found inside the contents.
    ByteBuffer carrier = toBuffer("HEADER OF ANOTHER PROGRAM\n");
    append(carrier, asBytes(*jpegBytes));
    const auto holder = source.write("holder.dat", asBytes(carrier));
    test::judge(test::convertProgram(), {"-size", "8x8", "xc:red", (source / "a.png").string()});
    test::judge(test::convertProgram(), {"-size", "8x8", "xc:red", (source / "b.png").string()});
    const auto skin = source / "look.wba";
    // -j drops the folders, and the arguments' order becomes the entries' order: a.png 0, wide.bmp
    // 1, b.png 2.
    test::judge("zip",
        {"-j", "-q", skin.string(), (source / "a.png").string(), (source / "wide.bmp").string(),
            (source / "b.png").string()});

    fs::create_directories(out / "jpeg");
    auto embedded = extractResourcePictures(holder, ResourceKind::Jpeg, out / "jpeg");
    ASSERT_TRUE(embedded) << embedded.message();
    ASSERT_EQ(embedded->pictures.size(), 1u);
    EXPECT_EQ(embedded->pictures[0].file.filename(), "holder_0000.jpg");
    EXPECT_EQ(test::decodeWithMagick(embedded->pictures[0].file), test::decodeWithMagick(jpeg));

    fs::create_directories(out / "none");
    // Finding nothing is no error: the result is valid, with no pictures and a notice for the
    // user.
    auto none = extractResourcePictures(holder, ResourceKind::Gif, out / "none");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->pictures.empty());
    EXPECT_TRUE(none->notice.contains(QStringLiteral("未发现任何图像")));

    fs::create_directories(out / "skin");
    auto skinned = extractResourcePictures(skin, ResourceKind::Png, out / "skin");
    ASSERT_TRUE(skinned) << skinned.message();
    ASSERT_EQ(skinned->pictures.size(), 2u);
    // The caption is the entry's position in the archive, so the BMP leaves a gap at 1.
    EXPECT_EQ(skinned->pictures[0].text, "0");
    EXPECT_EQ(skinned->pictures[1].text, "2");
}

TEST_F(Resources, TheWindowsRowsHoldTheirOwnPathsAndConvert)
{
    core::Settings settings = defaultSettings();
    // Both files have to be in place before openFolder() lists the folder.
    fs::copy_file(module, out / "program.dll");
    fs::copy_file(source / "wide.bmp", out / "plain.bmp");
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Resources);
    window.openFolder(out.path());
    auto lists = window.findChildren<QListWidget*>();
    QListWidget* files = nullptr;
    QListWidget* pictures = nullptr;
    // The conditional yields the pointer variable itself, so the assignment goes to pictures for
    // the icon view and to files for the other list.
    for (QListWidget* list : lists)
        (list->viewMode() == QListView::IconMode ? pictures : files) = list;
    ASSERT_TRUE(files && pictures);
    const auto found = files->findItems(QStringLiteral("program.dll"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    auto kinds = window.findChildren<QComboBox*>();
    for (QComboBox* box : kinds)
        if (box->count() == 6 && box->itemText(0) == QStringLiteral("位图"))
            box->setCurrentIndex(int(ResourceKind::Bitmaps));
    // Choosing the file extracts at once: the picture list is filled by the time this call
    // returns.
    files->setCurrentItem(found.front());
    ASSERT_EQ(pictures->count(), 2);
    EXPECT_EQ(pictures->item(0)->text(), QStringLiteral("LOGO"));
    // The row keeps the path of the extracted file as user data, apart from the caption it shows.
    const fs::path logo = pictures->item(0)->data(Qt::UserRole).toString().toStdString();
    EXPECT_EQ(logo.extension(), ".bmp");
    EXPECT_TRUE(fs::exists(logo));
    // Adding the chosen picture puts its own file in the selection.
    pictures->item(1)->setSelected(true);
    window.commands().trigger(command::addResources);
    ASSERT_EQ(window.selection().count(), 1);
    EXPECT_EQ(window.selection().shownPaths().front(),
        fs::path(pictures->item(1)->data(Qt::UserRole).toString().toStdString()));
    EXPECT_TRUE(window.commands().action(command::thumbnails)->isEnabled());

    // Converting takes the chosen pictures of the resource view into the folder of the program
    // file that holds them, where the user finds them.
    QComboBox* targets = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->toolTip() == QStringLiteral("输出格式"))
            targets = box;
        if (box->toolTip().startsWith(QStringLiteral("目标文件夹")))
            box->setCurrentIndex(0);
    }
    ASSERT_NE(targets, nullptr);
    // The format box lists the target rows in the same order, so an index into one serves for the
    // other.
    const auto rows = core::targetRows(Category::Resources);
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].extension == ".png")
            targets->setCurrentIndex(int(row));
    pictures->clearSelection();
    pictures->item(0)->setSelected(true);
    QString said;
    QTimer answering;
    // The command does not return while its message box is open, so a timer has to answer it. It
    // repeats every 10 ms because the box may come up late; a single shot could fire before it
    // exists.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (QWidget* open : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(open); box && box->isVisible()) {
                said = box->text();
                box->accept();
            }
    });
    answering.start(10);
    window.commands().trigger(command::convert);
    // The text would still be empty if no box had appeared.
    EXPECT_EQ(said, QStringLiteral("完成"));
    const fs::path converted = out / logo.filename().replace_extension(".png");
    ASSERT_TRUE(fs::exists(converted));
    EXPECT_EQ(test::decodeWithMagick(converted), test::decodeWithMagick(source / "wide.bmp"));
    // replace_extension() changes the path it is called on, hence the copy of logo. The result
    // must not land beside the extracted file.
    EXPECT_FALSE(fs::exists(fs::path(logo).replace_extension(".png")));
}

} // namespace

} // namespace zel::browser
