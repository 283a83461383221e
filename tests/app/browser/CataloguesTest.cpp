/*
 * Checks the catalogue files, first through the free functions that read and change them, then
 * through a properties dialog and a main window working on the same file. A catalogue is text on
 * disk, so the tests write or create one, change it and read it back instead of trusting return
 * values alone. The window test needs its own home folder in place before anything asks where
 * catalogues lie. From there the path runs from the catalogue file to the tree, from the tree to
 * the file list, and back to the file through the dialog.
 */
#include "browser/Catalogues.h"
#include "browser/MainWindow.h"
#include "browser/PropertiesDialog.h"

#include "DefaultSettings.h"
#include "support/TestSupport.h"

#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zel::browser {

namespace fs = std::filesystem;

TEST(Catalogues, EntriesKeepTheirKeysAndMatchWholePaths)
{
    test::ScratchFolder folder;
    // Key 1 holds only a blank and gives no entry, and the gap between 2 and 7 does not end the
    // reading. Three paths therefore come back from four keys, in key order.
    const auto catalogue = folder.write(
        "holiday.cat", std::string("[FILES]\n0=/a/one.jpg\n1= \n2=/b/two.jpg\n7=/a/one.jpg.bak\n"));
    EXPECT_EQ(readCatalogue(catalogue),
        (std::vector<fs::path>{"/a/one.jpg", "/b/two.jpg", "/a/one.jpg.bak"}));
    EXPECT_TRUE(catalogueHolds(catalogue, "/a/one.jpg"));
    EXPECT_FALSE(catalogueHolds(catalogue, "/a/one.jp")) << "a prefix is another file";

    // Taking one file out leaves the other that shares its beginning.
    ASSERT_TRUE(removeFromCatalogue(catalogue, "/a/one.jpg"));
    EXPECT_EQ(readCatalogue(catalogue), (std::vector<fs::path>{"/b/two.jpg", "/a/one.jpg.bak"}));
    // A new file takes the lowest free key.
    ASSERT_TRUE(addToCatalogue(catalogue, "/c/three.jpg"));
    // Key 0 was freed by the removal, so the new path is stored ahead of keys 2 and 7 and is read
    // first. A new file appended after key 7 would come last and fail here.
    EXPECT_EQ(readCatalogue(catalogue).front(), fs::path("/c/three.jpg"));
}

TEST(Catalogues, AFullCatalogueRefusesTheNextFile)
{
    test::ScratchFolder folder;
    std::string text = "[FILES]\n";
    // Fills keys 0 to catalogueCapacity - 1, so no free key is left and the next add has to fail
    // without pushing an entry out.
    for (int key = 0; key < catalogueCapacity; ++key)
        text += std::to_string(key) + "=/photos/" + std::to_string(key) + ".jpg\n";
    const auto catalogue = folder.write("full.cat", text);
    const auto refused = addToCatalogue(catalogue, "/photos/new.jpg");
    EXPECT_FALSE(refused);
    EXPECT_EQ(readCatalogue(catalogue).size(), size_t(catalogueCapacity));
}

TEST(Catalogues, CreateAndRenameNeverOverwrite)
{
    test::ScratchFolder folder;
    folder.write("kept.cat", std::string("[FILES]\n0=/a/x.jpg\n"));
    EXPECT_FALSE(createCatalogue(folder.path(), "kept")) << "creating reports an existing one";
    EXPECT_EQ(readCatalogue(folder / "kept.cat").size(), 1u) << "and leaves it as it was";
    ASSERT_TRUE(createCatalogue(folder.path(), "new"));
    EXPECT_EQ(listCatalogues(folder.path()), (std::vector<std::string>{"kept", "new"}));
    EXPECT_FALSE(renameCatalogue(folder.path(), "new", "kept"));
    EXPECT_EQ(readCatalogue(folder / "kept.cat").size(), 1u);
    ASSERT_TRUE(renameCatalogue(folder.path(), "new", "renamed"));
    EXPECT_EQ(listCatalogues(folder.path()), (std::vector<std::string>{"kept", "renamed"}));
    // The name becomes a file name inside the folder, so one that climbs out with ".." is refused.
    EXPECT_FALSE(createCatalogue(folder.path(), "../outside"));
}

// The desktop's documents folder of a scratch home, for the window's catalogues.
class ScratchHome
{
public:
    ScratchHome()
        : previous_(qgetenv("HOME"))
    {
        // cataloguesFolder() is expected to follow HOME, so an object of this class has to exist
        // before the test asks for that folder or builds a window.
        qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
        fs::create_directories(home_ / "Documents");
    }
    // The body runs before the members are destroyed, so HOME has its earlier value again before
    // the scratch folder's own destructor runs.
    ~ScratchHome() { qputenv("HOME", previous_); }
    fs::path documents() const { return home_ / "Documents"; }

private:
    test::ScratchFolder home_;
    QByteArray previous_;
};

TEST(Catalogues, TheWindowDeletesTheRightFileOfACatalogueOverTwoFolders)
{
    ScratchHome home;
    test::ScratchFolder first;
    test::ScratchFolder second;
    // Same names in two folders: only each row's own path tells them apart.
    const auto a = first.write("same.png", std::string(50, 'a'));
    const auto b = second.write("same.png", std::string(10, 'b'));
    ASSERT_EQ(cataloguesFolder(), home.documents());
    ASSERT_TRUE(createCatalogue(home.documents(), "trip"));
    const auto catalogue = catalogueFile(home.documents(), "trip");
    ASSERT_TRUE(addToCatalogue(catalogue, a));
    ASSERT_TRUE(addToCatalogue(catalogue, b));

    // The properties page ticks the catalogues that hold a file.
    PropertiesDialog properties(b);
    ASSERT_EQ(properties.catalogues()->topLevelItemCount(), 1);
    EXPECT_EQ(properties.catalogues()->topLevelItem(0)->checkState(0), Qt::Checked);

    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.setViewMode(MainWindow::ViewMode::DetailsWithGrid);
    window.commands().trigger(command::catalogues);
    ASSERT_TRUE(window.catalogueMode());
    // Choose the catalogue in the tree.
    QTreeView* tree = nullptr;
    // The window can hold more than one tree view, so the source folder tree is picked by its tool
    // tip. A changed tip text leaves the pointer null and stops the test below.
    for (QTreeView* view : window.findChildren<QTreeView*>())
        if (view->toolTip() == QStringLiteral("源文件夹"))
            tree = view;
    ASSERT_NE(tree, nullptr);
    const QModelIndex root = tree->model()->index(0, 0);
    ASSERT_EQ(tree->model()->rowCount(root), 1);
    // The catalogues are children of the single top row. Making "trip" current is what loads its
    // two files into the list.
    tree->setCurrentIndex(tree->model()->index(0, 0, root));
    ASSERT_EQ(window.files().rowCount(), 2);
    window.commands().trigger(command::sortBySize);
    // The file of 10 bytes sorts ahead of the one of 50, which reverses the order in which they
    // were added. A row still tied to its old position would now name the wrong folder's file.
    EXPECT_EQ(window.files().entry(0).path, b);
    window.selectListFiles({b});
    EXPECT_EQ(window.selectedListFiles(), (std::vector<fs::path>{b}));
    // Clearing the tick changes nothing on disk until store() runs. An empty result means no
    // failure, and only the path of b leaves the catalogue, although a has the same file name.
    properties.catalogues()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(properties.store().isEmpty());
    EXPECT_EQ(readCatalogue(catalogue), (std::vector<fs::path>{a}));
    window.commands().trigger(command::refresh);
    ASSERT_EQ(window.files().rowCount(), 1);
    EXPECT_EQ(window.files().entry(0).path, a) << "the list follows the catalogue";
}

} // namespace zel::browser
