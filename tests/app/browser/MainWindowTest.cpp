#include "browser/MainWindow.h"

#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

// Lets queued signals arrive until `done` holds or the time runs out.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace

namespace fs = std::filesystem;

core::Settings defaults()
{
    const core::SettingsStore store("/nonexistent/browser-test.ini", "/nonexistent");
    return store.load().value();
}

TEST(MainWindow, NoEnabledCommandLacksAHandler)
{
    core::Settings settings = defaults();
    MainWindow window(settings, BrowserServices{});
    EXPECT_TRUE(window.commands().enabledWithoutHandler().empty());
    EXPECT_GT(window.commands().ids().size(), 100u) << "every menu item is in the table";
    EXPECT_FALSE(window.commands().action(command::convert)->isEnabled())
        << "Convert waits for the conversion engine";
    BrowserServices services;
    services.convert = [](const ConversionRequest&, const core::Settings&, ConversionProgress&) {
        return ConversionOutcome{};
    };
    MainWindow converting(settings, services);
    EXPECT_TRUE(converting.commands().action(command::convert)->isEnabled());
}

TEST(MainWindow, SwitchingToAudioEmptiesTheSelectionAndShowsDetails)
{
    core::Settings settings = defaults();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    window.selection().add("/pictures/a.jpg");
    window.switchCategory(Category::Audio);
    EXPECT_EQ(window.selection().count(), 0);
    EXPECT_EQ(window.viewMode(), MainWindow::ViewMode::DetailsWithGrid);
    EXPECT_FALSE(window.commands().action(command::thumbnails)->isEnabled());
    window.switchCategory(Category::Images);
    EXPECT_TRUE(window.commands().action(command::thumbnails)->isEnabled());
    EXPECT_EQ(window.viewMode(), MainWindow::ViewMode::DetailsWithGrid)
        << "the view chosen before is not restored";
}

TEST(MainWindow, AfterASortTheSelectedRowIsStillItsOwnFile)
{
    test::ScratchFolder folder;
    folder.write("a.png", std::string(300, 'a'));
    folder.write("b.png", std::string(100, 'b'));
    folder.write("c.png", std::string(200, 'c'));
    core::Settings settings = defaults();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::DetailsWithGrid);
    window.openFolder(folder.path());
    ASSERT_EQ(window.files().rowCount(), 3);
    window.commands().trigger(command::sortBySize);
    EXPECT_EQ(window.files().entry(0).name, QStringLiteral("b.png"));
    window.selectListFiles({folder / "c.png"});
    EXPECT_EQ(window.selectedListFiles(), (std::vector<fs::path>{folder / "c.png"}));
    window.commands().trigger(command::addSelected);
    EXPECT_EQ(window.selection().paths(), (std::vector<fs::path>{folder / "c.png"}));
}

TEST(MainWindow, ThumbnailsFillTheListedFolder)
{
    test::ScratchFolder folder;
    for (const char* name : {"one.png", "two.png", "three.png"})
        test::judge(
            test::convertProgram(), {"-size", "64x48", "xc:orange", (folder / name).string()});
    core::Settings settings = defaults();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    window.openFolder(folder.path());
    ASSERT_TRUE(waitUntil([&] { return !window.thumbnails().running(); }));
    for (int row = 0; row < window.files().rowCount(); ++row)
        EXPECT_TRUE(window.files()
                        .data(window.files().index(row, 0), Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("64 x 48")));
}

TEST(MainWindow, ConvertHandsTheSelectionOverAndDeletesOnlyConvertedSources)
{
    test::ScratchFolder folder;
    const auto first = folder.write("a.png", std::string("a"));
    const auto second = folder.write("b.png", std::string("b"));
    const auto third = folder.write("c.png", std::string("c"));
    folder.write("a.jpg", std::string("target of a"));
    std::vector<fs::path> handed;
    BrowserServices services;
    services.convert = [&](const ConversionRequest& request, const core::Settings&,
                           ConversionProgress& progress) {
        handed = request.files;
        progress.setFile(1, 3, request.files[0]);
        ConversionOutcome outcome;
        outcome.converted.emplace_back(first, folder / "a.jpg");
        outcome.converted.emplace_back(second, second); // written over itself: keep it
        return outcome;
    };
    core::Settings settings = defaults();
    MainWindow window(settings, services);
    window.switchCategory(Category::Images);
    for (const auto& path : {third, first, second})
        window.selection().add(path);
    QCheckBox* deleteSources = nullptr;
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("删除源文件"))
            deleteSources = box;
    ASSERT_NE(deleteSources, nullptr);
    deleteSources->setChecked(true);
    window.commands().trigger(command::convert);
    EXPECT_EQ(handed, (std::vector<fs::path>{first, second, third})) << "in the list's order";
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(third)) << "a file that was not converted keeps its source";
    EXPECT_EQ(window.selection().count(), 0);
}

} // namespace zel::browser
