/*
 * Checks that archives open as folders of pictures, first through ArchiveFolders alone, then
 * through the folder tree of a real MainWindow. The archives are built on the spot with external
 * programs from small generated pictures, and a test that needs a packer which is not installed is
 * skipped. Each test works in scratch folders of its own, usually one for the sources and one for
 * what is unpacked, so that a file in the wrong place shows up. The tree tests also cover hidden
 * folders, whose rows arrive with a delay.
 */
#include "browser/ArchiveFolders.h"
#include "browser/FolderTreeModel.h"
#include "browser/MainWindow.h"

#include "DefaultSettings.h"
#include "base/ChildProcess.h"
#include "support/EventLoop.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTreeView>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

// Lists files at every depth as paths relative to the folder, leaving out the directories
// themselves. Directory iteration has no fixed order, so the names are sorted to make them
// comparable with a literal list.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a real 8x6 picture, in the format that the path's extension names, and creates the folders
// above it.
void picture(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    test::judge(test::convertProgram(), {"-size", "8x6", "xc:red", path.string()});
}

// Runs a packer inside the given folder, so that relative arguments become the entry names in the
// archive. A fatal assertion needs a function returning void, and it leaves only this helper: the
// calling test runs on after a failed pack.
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
    // Paths alone are judged here; none of these files is created. The negative cases are an
    // archive extension that is not the last one, an archive as a folder in the middle of the
    // path, and a name without a dot.
    const std::pair<const char*, bool> cases[] = {
        {"/p/a.zip", true},
        {"/p/A.ZIP", true},
        {"/p/a.cab", true},
        {"/p/a.lha", true},
        {"/p/a.lzh", true},
        {"/p/a.ace", true},
        {"/p/a.arj", true},
        {"/p/a.rar", true},
        {"/p/a.pmj", true},
        {"/p/a.WMZ", true},
        {"/p/a.ims", true},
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
    // Two archives named photos.cab in different folders, with different contents: the second
    // holds a.png only, so a mix-up of the two would show in the lists below.
    pack("gcab",
        {"-c", "-z", (source / "one/photos.cab").string(), "a.png", "deep/b.png", "notes.qqz"},
        source / "in");
    pack("gcab", {"-c", (source / "two/photos.cab").string(), "a.png"}, source / "in");
    pack("zip", {"-q", "-r", (source / "two/photos.zip").string(), "a.png", "deep", "notes.qqz"},
        source / "in");

    ArchiveFolders archives(work.path());
    auto first = archives.open(source / "one/photos.cab");
    ASSERT_TRUE(first) << first.message();
    // notes.qqz was packed as well; its absence shows that only pictures end up in the folder,
    // while the subfolder "deep" is kept.
    EXPECT_EQ(namesIn(*first), (std::vector<std::string>{"a.png", "deep/b.png"}));
    auto zip = archives.open(source / "two/photos.zip");
    ASSERT_TRUE(zip) << zip.message();
    EXPECT_EQ(namesIn(*zip), (std::vector<std::string>{"a.png", "deep/b.png"}));
    auto sameName = archives.open(source / "two/photos.cab");
    ASSERT_TRUE(sameName) << sameName.message();
    EXPECT_NE(*sameName, *first) << "same-named archives never share a folder";
    EXPECT_EQ(namesIn(*sameName), (std::vector<std::string>{"a.png"}));
    // The first folder is looked at again after the second photos.cab was opened, to show that
    // nothing was written over or removed.
    EXPECT_EQ(namesIn(*first), (std::vector<std::string>{"a.png", "deep/b.png"}));
    // rfind with position 0 finds a match only at the very start, so this tests that each folder
    // lies below the work folder.
    for (const fs::path& folder : {*first, *zip, *sameName})
        EXPECT_EQ(folder.string().rfind(work.path().string(), 0), 0u) << folder;

    // A second opening takes nothing out again.
    fs::remove(*first / "a.png");
    // The picture deleted from the unpacked folder acts as a marker: had the archive been unpacked
    // again, a.png would be back.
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
    // Python's zipfile stores the names given to writestr unchanged, which allows entries with
    // ".." and with a leading slash. kept.png is the harmless entry that must still come out.
    pack("python3",
        {"-c",
            "import zipfile\n"
            "with zipfile.ZipFile('evil.zip', 'w') as z:\n"
            "    data = open('a.png', 'rb').read()\n"
            "    z.writestr('../../escape.png', data)\n"
            "    z.writestr('/abs.png', data)\n"
            "    z.writestr('kept.png', data)\n"},
        source.path());
    // The archives get a subfolder, so that there is room above it for the check on the whole
    // scratch folder. From run/archives/1/evil.zip, "../../escape.png" would land in run/archives,
    // which that check covers.
    ArchiveFolders archives(work.path() / "run");
    fs::create_directories(work.path() / "run");
    auto folder = archives.open(source / "evil.zip");
    ASSERT_TRUE(folder) << folder.message();
    // The exact list, taken from the top of the scratch folder, fails on any additional file,
    // wherever below it the file was put.
    EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"run/archives/1/evil.zip/kept.png"}));
    EXPECT_FALSE(fs::exists(source / "escape.png"));
    EXPECT_FALSE(fs::exists("/abs.png"));
}

TEST(ArchiveFolders, AnOpenedArchiveIsABranchOfTheTreeWithItsFolders)
{
    if (!test::hasProgram("zip"))
        GTEST_SKIP() << "no zip";
    test::ScratchFolder source;
    test::ScratchFolder work;
    // Two pictures at the top, one in each of "deep", "deep/er" and "Also". The counts below
    // follow from this layout.
    picture(source / "in/a.png");
    picture(source / "in/b.png");
    picture(source / "in/deep/c.png");
    picture(source / "in/deep/er/d.png");
    picture(source / "in/Also/e.png");
    source.write("in/notes.qqz", "not a picture");
    fs::create_directories(source / "album");
    pack("zip",
        {"-q", "-r", (source / "album/holiday.zip").string(), "a.png", "b.png", "deep", "Also",
            "notes.qqz"},
        source / "in");

    core::Settings settings = defaultSettings();
    settings.main.scan_zip = 1;
    BrowserServices services;
    services.workFolder = work.path();
    MainWindow window(settings, services);
    window.switchCategory(Category::Images);

    QTreeView* tree = nullptr;
    // The tree is recognised by the type of its model, because the window may hold other tree
    // views.
    for (QTreeView* view : window.findChildren<QTreeView*>())
        if (qobject_cast<FolderTreeModel*>(view->model()) != nullptr)
            tree = view;
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<FolderTreeModel*>(tree->model());
    // Every change of the model from here on is checked for consistency.
    QAbstractItemModelTester checked(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString archivePath = QString::fromStdString((source / "album/holiday.zip").string());
    QModelIndex archive = model->index(archivePath);
    ASSERT_TRUE(archive.isValid());
    EXPECT_TRUE(model->isArchive(archive));
    // Asked before the archive has been opened: it must be expandable at this point already, or
    // the view would offer no way into it.
    EXPECT_TRUE(model->hasChildren(archive)) << "an archive is a branch of the tree";
    EXPECT_FALSE(model->flags(archive).testFlag(Qt::ItemNeverHasChildren));
    // Making the row current is what opens the archive; the file list and the current folder then
    // follow.
    tree->setCurrentIndex(archive);

    // a.png and b.png: neither notes.qqz nor the pictures in the subfolders are listed.
    ASSERT_EQ(window.files().rowCount(), 2);
    const fs::path listed = window.currentFolder();
    EXPECT_EQ(listed.filename(), "holiday.zip");
    // The window shows the unpacked copy below the work folder, though the tree row still stands
    // for the archive at its own path.
    EXPECT_EQ(listed.string().rfind(work.path().string(), 0), 0u) << listed;
    EXPECT_TRUE(window.files().rowOf(listed / "a.png") >= 0);

    // The archive's folders stand below it, in name order, and open as folders do.
    archive = model->index(archivePath);
    // The index was fetched anew because a plain QModelIndex must not be kept across changes to
    // its model, and opening the archive may add rows.
    ASSERT_EQ(model->rowCount(archive), 2);
    // "Also" comes first although it was packed after "deep", so the order is by name and not by
    // position in the archive.
    const QModelIndex also = model->index(0, 0, archive);
    const QModelIndex deep = model->index(1, 0, archive);
    EXPECT_EQ(also.data().toString(), "Also");
    EXPECT_EQ(deep.data().toString(), "deep");
    EXPECT_EQ(model->parent(deep), archive);
    EXPECT_TRUE(model->isDir(deep));
    EXPECT_FALSE(model->isArchive(deep));
    ASSERT_EQ(model->rowCount(deep), 1);
    const QModelIndex deeper = model->index(0, 0, deep);
    EXPECT_EQ(model->parent(deeper), deep);
    // Rows inside an archive give the path of the unpacked folder, not a path through the zip
    // file.
    EXPECT_EQ(model->filePath(deeper), QString::fromStdString((listed / "deep/er").string()));
    // "er" holds a picture but no folder, and files do not count as children.
    EXPECT_FALSE(model->hasChildren(deeper));

    tree->setCurrentIndex(deeper);
    EXPECT_EQ(window.currentFolder(), listed / "deep/er");
    ASSERT_EQ(window.files().rowCount(), 1);
    EXPECT_EQ(window.files().entry(0).path, listed / "deep/er/d.png");

    // Sorting the file system's rows again leaves the archive's rows and the current row alone,
    // and the walk to the start folder, ending meanwhile, does not take the tree away.
    tree->sortByColumn(0, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentIndex().data().toString(), "er");
    EXPECT_EQ(model->filePath(tree->currentIndex()),
        QString::fromStdString((listed / "deep/er").string()));
    // Two steps up from "er", past "deep", is the archive's row, so the branch is still attached
    // where it was.
    EXPECT_EQ(model->parent(model->parent(tree->currentIndex())), model->index(archivePath));
}

TEST(FolderTree, HiddenFoldersStandInTheTreeOnlyWhenAsked)
{
    test::ScratchFolder folder;
    fs::create_directories(folder / "seen");
    fs::create_directories(folder / ".hidden");
    // A new model for each value, so that no rows of the first round reach the second.
    for (const bool hidden : {false, true}) {
        FolderTreeModel model;
        model.setHiddenShown(hidden);
        const QString root = QString::fromStdString(folder.path().string());
        model.fileSystem().setRootPath(root);
        const QModelIndex top = model.index(root);
        // The rows arrive some time after the root path is set, so the test has to wait for the
        // first one.
        ASSERT_TRUE(test::waitUntil([&] { return model.rowCount(top) > 0; }));
        // The condition never holds, so this simply lets 200 ms pass. Without it the check could
        // run after "seen" but before a wrongly shown ".hidden".
        test::waitUntil([] { return false; }, 200); // a late row would have come by now
        QStringList names;
        for (int row = 0; row < model.rowCount(top); ++row)
            names << model.index(row, 0, top).data().toString();
        names.sort();
        EXPECT_EQ(names, hidden ? QStringList({".hidden", "seen"}) : QStringList({"seen"}));
    }
}

// A .wmz or .ace opens only when its first bytes say it is that archive.
TEST(ArchiveFolders, TheFirstBytesDecideWhetherAWmzOrAceOpens)
{
    test::ScratchFolder folder;
    // Two cases differ in little: metafile.wmz starts like gzip data instead of a zip, and
    // bitmap.ace has the ACE mark at offset 7 just as real.ace does, but begins with the "BM" of a
    // bitmap. short.wmz is a single byte, less than the four of the zip mark.
    const std::pair<const char*, std::string> cases[] = {
        {"zipped.wmz", std::string("PK\x03\x04") + std::string(20, '\0')},
        {"metafile.wmz", std::string("\x1f\x8b\x08") + std::string(20, '\0')},
        {"real.ace", std::string(7, 'x') + "**ACE**" + std::string(10, '\0')},
        {"bitmap.ace", std::string("BM") + std::string(5, 'x') + "**ACE**" + std::string(10, '\0')},
        {"plain.ace", std::string(24, 'x')},
        {"short.wmz", "P"},
    };
    const std::set<std::string> opening{"zipped.wmz", "real.ace"};
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(opensAsFolder(folder.write(name, bytes)), opening.contains(name)) << name;
    // This file does not exist, so the answer can only come from its extension.
    EXPECT_TRUE(opensAsFolder("/p/any.zip")) << "other kinds are not looked into";
}

} // namespace zel::browser
