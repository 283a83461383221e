/*
 * Runs real plug-in files through the plug-in dialog and checks what reaches the target. The
 * folder list is written to plugins.ini first, since the dialog finds its plug-ins through it when
 * it is built. select() takes a file row and a filter row, launch() shows the result as a trial,
 * and accept() pushes one edit.
 */
#include "FakeFilterTarget.h"
#include "effects/plugins/PluginDialogs.h"
#include "support/MessageBoxes.h"
#include "support/TestSupport.h"

#include "base/ProfileFile.h"

#include <gtest/gtest.h>

namespace zel::effects {

TEST(PluginFolders, AreStoredSortedAndSplitIntoAtMostTenNames)
{
    test::ScratchFolder folder;
    ASSERT_TRUE(writePluginFolders(folder / "plugins.ini", {"/d/b", "/c/a"}));
    // The list is sorted as it is written: /c/a was given second and is stored as plugin_0.
    EXPECT_EQ(ProfileFile::load(folder / "plugins.ini").value().text("PATHS", "plugin_0"), "/c/a");
    EXPECT_EQ(
        readPluginFolders(folder / "plugins.ini"), (std::vector<std::string>{"/c/a", "/d/b"}));
    // The quotes go, and the empty names between || and after the last | are skipped.
    EXPECT_EQ(splitMenuNames("\"a|b||c|\""), (std::vector<std::string>{"a", "b", "c"}));
    // Twelve names go in and the list is cut at ten.
    EXPECT_EQ(splitMenuNames("1|2|3|4|5|6|7|8|9|10|11|12|").size(), 10u);
}

TEST(PluginDialog, RunsTheSelectedFilterAndKeepsOnlyItsOwnRuns)
{
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "empty");
    std::filesystem::create_directories(folder / "filters");
    std::filesystem::copy_file(ZEL_TEST_PLUGIN, folder / "filters" / "tools.8bf");
    // An empty folder listed first no longer hides the folders after it.
    ASSERT_TRUE(writePluginFolders(
        folder / "plugins.ini", {(folder / "empty").string(), (folder / "filters").string()}));
    FakeFilterTarget target(6, 4, qRgb(10, 120, 230));
    {
        PluginDialog dialog(target, folder / "plugins.ini", nullptr);
        EXPECT_EQ(dialog.fileCount(), 1);
        dialog.reject(); // nothing ran: nothing is taken back from the picture
        EXPECT_TRUE(target.pushed.empty());
    }
    PluginDialog dialog(target, folder / "plugins.ini", nullptr);
    dialog.select(0, 1); // "Red only"
    dialog.launch();
    EXPECT_EQ(target.shown.pixel(0, 0), qRgb(10, 0, 0));
    dialog.select(0, 0); // "Invert"
    dialog.launch();
    // Invert works on the trial before it: 10, 0, 0 gives 245, 255, 255, where the untouched
    // picture would give 245, 135, 25.
    EXPECT_EQ(target.shown.pixel(0, 0), qRgb(245, 255, 255));
    dialog.undo();
    // Takes back one run, not all of them, unlike undo() in the dialog for user-made filters.
    EXPECT_EQ(target.shown.pixel(0, 0), qRgb(10, 0, 0));
    dialog.accept();
    ASSERT_EQ(target.pushed.size(), 1u);
}

TEST(PluginDialog, RunsTheExampleNegateAndSurvivesAPluginThatFaults)
{
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "filters");
    // The letters in front fix the sorted order, so the indexes 0 to 3 below stand for negate,
    // faulty, newer and broken.
    std::filesystem::copy_file(ZEL_NEGATE_PLUGIN, folder / "filters" / "a-negate.8bf");
    std::filesystem::copy_file(ZEL_FAULTY_PLUGIN, folder / "filters" / "b-faulty.8bf");
    std::filesystem::copy_file(ZEL_NEWER_PLUGIN, folder / "filters" / "c-newer.8bf");
    std::filesystem::copy_file(ZEL_LOAD_FAULT_PLUGIN, folder / "filters" / "d-broken.8bf");
    ASSERT_TRUE(writePluginFolders(folder / "plugins.ini", {(folder / "filters").string()}));
    FakeFilterTarget target(6, 4, qRgb(10, 120, 230));
    // A plug-in that faults as it is loaded is listed without filters, with the reason.
    const auto found = findPlugins({(folder / "filters").string()});
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].filters, std::vector<std::string>{"Negate"});
    EXPECT_TRUE(found[3].filters.empty());
    EXPECT_EQ(found[3].problem.kind, ErrorKind::PluginFailed) << found[3].problem.message;
    PluginDialog dialog(target, folder / "plugins.ini", nullptr);
    // The file that failed to load keeps its row.
    ASSERT_EQ(dialog.fileCount(), 4);
    dialog.select(0, 0);
    dialog.launch();
    // The expected colour comes from the convert program, as raw RGB with three bytes a pixel. The
    // picture is flat, so the first three bytes hold for each of its pixels.
    const ByteBuffer negated = test::judge(test::convertProgram(),
        {"-size", "6x4", "xc:rgb(10,120,230)", "-negate", "-depth", "8", "rgb:-"});
    ASSERT_EQ(negated.size(), 6u * 4u * 3u);
    EXPECT_EQ(target.shown.pixel(5, 3), qRgb(int(negated[0]), int(negated[1]), int(negated[2])));
    // A fault in a plug-in is told, and the picture and the dialog stay.
    test::BoxAnswers boxes;
    dialog.select(1, 0);
    // about() and launch() each call into the faulty plug-in and each raise a box, which makes the
    // first two texts; the newer plug-in gives the third.
    dialog.about();
    dialog.launch();
    // -1 stands for no filter row, as this file lists no names.
    dialog.select(2, -1); // listed without names: its filter needs a newer interface
    dialog.launch();
    ASSERT_EQ(boxes.texts.size(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(boxes.texts[i].startsWith(QString::fromUtf8("插件在运行中出错而停止")))
            << boxes.texts[i].toStdString();
    EXPECT_TRUE(boxes.texts[2].contains(QStringLiteral("4.1"))) << boxes.texts[2].toStdString();
    EXPECT_TRUE(boxes.texts[2].startsWith(QString::fromUtf8("插件")))
        << boxes.texts[2].toStdString();
    EXPECT_EQ(target.shown.pixel(0, 0), qRgb(int(negated[0]), int(negated[1]), int(negated[2])));
    dialog.accept();
    // The failed launches add no edit; what is pushed is the one run that worked.
    ASSERT_EQ(target.pushed.size(), 1u);
}

} // namespace zel::effects
