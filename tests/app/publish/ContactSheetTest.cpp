#include "publish/sheets/ContactSheet.h"
#include "publish/sheets/ContactSheetDialog.h"

#include "support/TestSupport.h"

#include <QSpinBox>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zel;
using zel::test::judge;

// 25 pictures (and a sound among them) in a 4 x 3 grid give three pages, in every kind of file.
TEST(ContactSheet, PagesHoldColumnsByRowsAndEveryFormatIsWritten)
{
    test::ScratchFolder folder;
    std::vector<std::filesystem::path> files;
    for (int index = 0; index < 25; ++index) {
        files.push_back(folder / ("图 " + std::to_string(index) + ".png"));
        judge(test::convertProgram(),
            {"-size", index % 2 ? "300x200" : "150x400",
                "xc:#" + std::string(index % 2 ? "c04020" : "2040c0"), files.back().string()});
    }
    files.insert(files.begin() + 3, folder.write("sound.wav", std::string("RIFF....WAVE")));

    struct Case
    {
        int format;
        std::vector<std::string> written;
        int pages; // in the first file
    };
    for (const Case& c : {
             Case{5, {"sheet-0.png", "sheet-1.png", "sheet-2.png"}, 1},
             Case{4, {"sheet.pdf"}, 3},
             Case{6, {"sheet.tif"}, 3},
             Case{3, {"sheet-0.jpg", "sheet-1.jpg", "sheet-2.jpg"}, 1},
         }) {
        core::SheetOptions options;
        options.columns = 4;
        options.rows = 3;
        options.image_width = 120;
        options.image_height = 90;
        options.space_beetween = 4;
        options.describe = 1;
        options.shadow = 1;
        options.title = "旅行 Trip";
        options.title_color = 1;
        options.format = c.format;
        options.fname = "sheet";
        options.font = publish::defaultSheetFont();
        publish::WorkProgress progress;
        auto made = publish::buildContactSheet(options, files, folder.path(), progress);
        ASSERT_TRUE(made) << made.message();
        ASSERT_EQ(made->leftOut.size(), 1u);
        ASSERT_EQ(made->written.size(), c.written.size()) << c.format;
        for (size_t index = 0; index < c.written.size(); ++index)
            EXPECT_EQ(made->written[index], folder / c.written[index]);
        const auto first = made->written.front().string();
        const auto geometry = publish::sheetGeometry(options);
        if (c.format == 4) {
            EXPECT_EQ(test::textOf(judge("qpdf", {"--show-npages", first})), "3\n");
            continue;
        }
        const std::string sizes = test::textOf(judge("identify", {"-format", "%wx%h ", first}));
        std::string expected;
        for (int page = 0; page < c.pages; ++page)
            expected += std::to_string(geometry.pageWidth) + "x"
                + std::to_string(geometry.pageHeight) + " ";
        EXPECT_EQ(sizes, expected);
    }
}

// The sheet's own width and height are kept but the grid of pictures gives its size.
TEST(ContactSheetDialog, ShowsTheUnusedSheetSizeDisabled)
{
    core::SheetOptions options;
    options.page_width = 600;
    options.page_height = 700;
    options.image_width = 90;
    publish::ContactSheetDialog dialog(options, nullptr);
    dialog.show();
    std::map<int, bool> enabledByValue;
    for (QSpinBox* spin : dialog.findChildren<QSpinBox*>())
        enabledByValue[spin->value()] = spin->isEnabled();
    ASSERT_EQ(enabledByValue.count(600) + enabledByValue.count(700) + enabledByValue.count(90), 3u);
    EXPECT_FALSE(enabledByValue.at(600));
    EXPECT_FALSE(enabledByValue.at(700));
    EXPECT_TRUE(enabledByValue.at(90));
}

TEST(ContactSheet, StoredZerosGiveAUsableGrid)
{
    core::SheetOptions options;
    options.repair();
    const auto geometry = publish::sheetGeometry(options);
    EXPECT_GE(geometry.picturesPerPage, 4);
    EXPECT_GT(geometry.pageWidth, 0);
}

} // namespace
