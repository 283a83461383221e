#include "browser/ArchiveFolders.h"
#include "browser/MainWindow.h"

#include "base/ChildProcess.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QThread>
#include <QTreeView>

#include <algorithm>

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

void picture(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    test::judge(test::convertProgram(), {"-size", "8x6", "xc:red", path.string()});
}

void pack(const std::string& program, std::vector<std::string> arguments, const fs::path& in)
{
    ChildRequest request{program, std::move(arguments)};
    request.workingFolder = in;
    auto outcome = runChildChecked(request);
    ASSERT_TRUE(outcome) << outcome.message();
}

} // namespace

TEST(ArchiveFolders, OnlyTheLastExtensionMakesAnArchive)
{
    const std::pair<const char*, bool> cases[] = {
        {"/p/a.zip", true},
        {"/p/A.ZIP", true},
        {"/p/a.cab", true},
        {"/p/a.lha", true},
        {"/p/a.lzh", true},
        {"/p/a.ace", true},
        {"/p/a.arj", true},
        {"/p/a.rar", true},
        {"/p/a.zip.txt", false},
        {"/p/x.zip/b.png", false},
        {"/p/zip", false},
    };
    for (const auto& [path, archive] : cases)
        EXPECT_EQ(isBrowsableArchive(path), archive) << path;
}

TEST(ArchiveFolders, RealCabAndZipOpenOnceEachIntoAFolderOfTheirOwn)
{
    if (!test::hasProgram("gcab") || !test::hasProgram("zip"))
        GTEST_SKIP() << "no gcab or zip";
    test::ScratchFolder source;
    test::ScratchFolder work;
    picture(source / "in/a.png");
    picture(source / "in/deep/b.png");
    source.write("in/notes.qqz", "not a picture");
    fs::create_directories(source / "one");
    fs::create_directories(source / "two");
    pack("gcab",
        {"-c", "-z", (source / "one/photos.cab").string(), "a.png", "deep/b.png", "notes.qqz"},
        source / "in");
    pack("gcab", {"-c", (source / "two/photos.cab").string(), "a.png"}, source / "in");
    pack("zip", {"-q", "-r", (source / "two/photos.zip").string(), "a.png", "deep", "notes.qqz"},
        source / "in");

    ArchiveFolders archives(work.path());
    auto first = archives.open(source / "one/photos.cab");
    ASSERT_TRUE(first) << first.message();
    EXPECT_EQ(namesIn(*first), (std::vector<std::string>{"a.png", "deep/b.png"}));
    auto zip = archives.open(source / "two/photos.zip");
    ASSERT_TRUE(zip) << zip.message();
    EXPECT_EQ(namesIn(*zip), (std::vector<std::string>{"a.png", "deep/b.png"}));
    auto sameName = archives.open(source / "two/photos.cab");
    ASSERT_TRUE(sameName) << sameName.message();
    EXPECT_NE(*sameName, *first) << "same-named archives never share a folder";
    EXPECT_EQ(namesIn(*sameName), (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(namesIn(*first), (std::vector<std::string>{"a.png", "deep/b.png"}));
    for (const fs::path& folder : {*first, *zip, *sameName})
        EXPECT_EQ(folder.string().rfind(work.path().string(), 0), 0u) << folder;

    // A second opening takes nothing out again.
    fs::remove(*first / "a.png");
    auto again = archives.open(source / "one/photos.cab");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_FALSE(fs::exists(*first / "a.png"));
}

TEST(ArchiveFolders, AZipEntryClimbingOutEscapesNothing)
{
    if (!test::hasProgram("python3"))
        GTEST_SKIP() << "no python3";
    test::ScratchFolder source;
    test::ScratchFolder work;
    picture(source / "a.png");
    pack("python3",
        {"-c",
            "import zipfile\n"
            "with zipfile.ZipFile('evil.zip', 'w') as z:\n"
            "    data = open('a.png', 'rb').read()\n"
            "    z.writestr('../../escape.png', data)\n"
            "    z.writestr('/abs.png', data)\n"
            "    z.writestr('kept.png', data)\n"},
        source.path());
    ArchiveFolders archives(work.path() / "run");
    fs::create_directories(work.path() / "run");
    auto folder = archives.open(source / "evil.zip");
    ASSERT_TRUE(folder) << folder.message();
    EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"run/archives/1/evil.zip/kept.png"}));
    EXPECT_FALSE(fs::exists(source / "escape.png"));
    EXPECT_FALSE(fs::exists("/abs.png"));
}

TEST(ArchiveFolders, TheTreeShowsAnArchiveAndOpeningItListsItsPictures)
{
    if (!test::hasProgram("zip"))
        GTEST_SKIP() << "no zip";
    test::ScratchFolder source;
    test::ScratchFolder work;
    picture(source / "in/a.png");
    picture(source / "in/b.png");
    source.write("in/notes.qqz", "not a picture");
    fs::create_directories(source / "album");
    pack("zip", {"-q", (source / "album/holiday.zip").string(), "a.png", "b.png", "notes.qqz"},
        source / "in");

    const core::SettingsStore store("/nonexistent/browser-test.ini", "/nonexistent");
    core::Settings settings = store.load().value();
    settings.main.scan_zip = 1;
    BrowserServices services;
    services.workFolder = work.path();
    MainWindow window(settings, services);
    window.switchCategory(Category::Images);

    QTreeView* tree = nullptr;
    for (QTreeView* view : window.findChildren<QTreeView*>())
        if (qobject_cast<QFileSystemModel*>(view->model()) != nullptr)
            tree = view;
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex archive
        = model->index(QString::fromStdString((source / "album/holiday.zip").string()));
    ASSERT_TRUE(archive.isValid());
    EXPECT_TRUE(model->hasChildren(archive)) << "an archive is a branch of the tree";
    EXPECT_FALSE(model->flags(archive).testFlag(Qt::ItemNeverHasChildren));
    tree->setCurrentIndex(archive);

    ASSERT_EQ(window.files().rowCount(), 2);
    const fs::path listed = window.currentFolder();
    EXPECT_EQ(listed.filename(), "holiday.zip");
    EXPECT_EQ(listed.string().rfind(work.path().string(), 0), 0u) << listed;
    EXPECT_TRUE(window.files().rowOf(listed / "a.png") >= 0);
    EXPECT_TRUE(window.files().rowOf(listed / "b.png") >= 0);
}

} // namespace zel::browser
