/*
 * Checks the path from a folder on disk to the rows of the file list, and the selection kept
 * beside it. listFolder() turns a folder and a filter into entries, the model sorts entries
 * without parting a name from its path, and the text functions format sizes and dates for display.
 * The selection keeps the order of adding but shows its files by name, so row numbers and stored
 * positions differ. The last tests write descriptions, read them back through the listing, and
 * search files by content and by description.
 */
#include "browser/FileListModel.h"
#include "browser/FileListing.h"
#include "browser/Selection.h"
#include "core/formats/SourceFilters.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace zel::browser {

// Dots separate thousands from four digits to nine; from ten digits on the number is plain. Cut to
// 32 bits, 5000000000 would read 705032704.
TEST(FileList, SizeTextGroupsFourToNineDigits)
{
    const std::pair<std::uint64_t, const char*> cases[] = {
        {5, "5"}, {123, "123"}, {1234, "1.234"}, {12345, "12.345"}, {1234567, "1.234.567"},
        {123456789, "123.456.789"}, {1234567890, "1234567890"},
        {5000000000, "5000000000"}, // not cut to 32 bits
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(sizeText(size), QString::fromLatin1(text)) << size;
}

TEST(FileList, DateTextIsDayMonthYearAndTime)
{
    const QDateTime written(QDate(2004, 3, 5), QTime(7, 8), Qt::LocalTime);
    // The day comes before the month, so 5 March is 05/03. The two spaces in the middle and the
    // one at the end belong to the text.
    EXPECT_EQ(dateText(written), QStringLiteral("05/03/2004  07:08 "));
}

TEST(FileList, ListsOnlyNonEmptyFilesWithAnExtensionThatTheCategoryShows)
{
    test::ScratchFolder folder;
    folder.write("photo.jpg", std::string("jpeg"));
    folder.write("PHOTO2.JPG", std::string("jpeg"));
    folder.write("picture.png", std::string("png"));
    folder.write("a", std::string("no extension"));
    folder.write("empty.jpg", std::string());
    folder.write(".hidden.jpg", std::string("hidden"));
    folder.write("song.mp3", std::string("mp3"));
    // A folder whose name looks like a picture must not be listed as one.
    std::filesystem::create_directory(folder / "x.jpg");

    ListingFilter filter;
    filter.category = Category::Images;
    std::vector<std::string> names;
    for (const FileEntry& entry : listFolder(folder.path(), filter))
        names.push_back(entry.name.toStdString());
    // Sorting makes the comparison independent of the order in which the listing finds files.
    // Capitals come before small letters in byte order, so PHOTO2.JPG is first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PHOTO2.JPG", "photo.jpg", "picture.png"}));

    // A source filter row keeps its own format only.
    const auto rows = core::sourceFilterRows(Category::Images);
    // The search starts at row 1 because row 0 is not tied to one format. The -1 stays when no row
    // begins with "PNG ", and the check below then stops the test.
    int pngRow = -1;
    for (size_t row = 1; row < rows.size(); ++row)
        if (rows[row].starts_with("PNG "))
            pngRow = int(row);
    ASSERT_GT(pngRow, 0);
    filter.sourceRow = pngRow;
    const auto filtered = listFolder(folder.path(), filter);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered.front().path, folder / "picture.png");

    // Resetting the whole filter also clears sourceRow. The PNG row number would otherwise be
    // applied to the rows of the audio category.
    filter = {};
    filter.category = Category::Audio;
    const auto sounds = listFolder(folder.path(), filter);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds.front().name, QStringLiteral("song.mp3"));
}

// A name that is no UTF-8 is listed with its own path, its size and its date, as any other; only
// the name shown has replacement marks.
TEST(FileList, ANameThatIsNoUtf8KeepsItsPathAndDate)
{
    test::ScratchFolder folder;
    const auto path = folder.write("bad\xff\xfe.jpg", std::string("jpeg"));
    const QDateTime written(QDate(2004, 3, 5), QTime(7, 8), Qt::LocalTime);
    // The first value is the access time and the second the modification time, which is the one
    // listed. Setting and showing both use local time, so the expected text holds in every time
    // zone.
    const timespec times[2]{
        {time_t(written.toSecsSinceEpoch()), 0}, {time_t(written.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ListingFilter filter;
    filter.category = Category::Images;
    const auto entries = listFolder(folder.path(), filter);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().path, path);
    EXPECT_EQ(entries.front().size, 4u);
    EXPECT_EQ(dateText(entries.front().modified), QStringLiteral("05/03/2004  07:08 "));
    // Each of the two bytes that are no UTF-8 becomes one replacement mark. The path above still
    // has the bytes themselves, so the file can be opened.
    EXPECT_EQ(entries.front().name, QStringLiteral("bad\uFFFD\uFFFD.jpg"));
    const auto described = describeFile(path);
    ASSERT_TRUE(described);
    EXPECT_EQ(dateText(described->modified), QStringLiteral("05/03/2004  07:08 "));
}

TEST(FileList, DescriptionsComeFromTheFoldersDescriptionFile)
{
    test::ScratchFolder folder;
    folder.write("photo.jpg", std::string("jpeg"));
    // The section is the file's name and the key desc holds its text. The listing gives one entry,
    // so the description file itself does not appear in it.
    folder.write("zeldes.ion", std::string("[photo.jpg]\ndesc=At the lake\n"));
    const auto entries = listFolder(folder.path(), ListingFilter{});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().description, QStringLiteral("At the lake"));
}

// Makes an entry without a file on disk. Every date is in January 2004 at noon, so a higher day is
// always a later time.
FileEntry entry(const char* name, std::uint64_t size, int day)
{
    FileEntry made;
    made.path = std::filesystem::path("/pictures") / name;
    made.name = QString::fromLatin1(name);
    made.size = size;
    made.modified = QDateTime(QDate(2004, 1, day), QTime(12, 0));
    return made;
}

TEST(FileListModel, SortingKeepsEachRowWithItsOwnFile)
{
    FileListModel model;
    // Day 2 of one month after day 10 of another would be ahead as text; by time it is behind.
    model.setEntries(
        {entry("b.jpg", 10, 2), entry("A.jpg", 3000000000ull * 2, 10), entry("c.jpg", 20, 5)});
    // Besides collecting the names, this checks in each row that path and name belong together and
    // that rowOf() finds the row again. A sort that moved only one column, or left a stale index
    // behind, fails here.
    auto order = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < model.rowCount(); ++row) {
            const FileEntry& shown = model.entry(row);
            EXPECT_EQ(shown.path.filename().string(), shown.name.toStdString());
            EXPECT_EQ(model.rowOf(shown.path), row);
            names.push_back(shown.name.toStdString());
        }
        return names;
    };
    model.sortBy(FileListModel::ByName, Qt::AscendingOrder);
    EXPECT_EQ(order(), (std::vector<std::string>{"A.jpg", "b.jpg", "c.jpg"}));
    model.sortBy(FileListModel::ByName, Qt::DescendingOrder);
    EXPECT_EQ(order(), (std::vector<std::string>{"c.jpg", "b.jpg", "A.jpg"}));
    model.sortBy(FileListModel::BySize, Qt::AscendingOrder);
    EXPECT_EQ(order(), (std::vector<std::string>{"b.jpg", "c.jpg", "A.jpg"}));
    // Descending is asked for, yet the days come out as 2, 5 and 10.
    model.sortBy(FileListModel::ByDate, Qt::DescendingOrder);
    EXPECT_EQ(order(), (std::vector<std::string>{"b.jpg", "c.jpg", "A.jpg"}))
        << "dates sort by time and always ascending";
    // After the date sort row 2 is A.jpg with 2 x 3000000000 bytes. Ten digits are shown without
    // dots and without loss to 32 bits.
    EXPECT_EQ(model.data(model.index(2, FileListModel::Size), Qt::DisplayRole).toString(),
        QStringLiteral("6000000000"));
}

TEST(Selection, KeepsTheAddOrderAndShowsTheNames)
{
    Selection selection;
    EXPECT_EQ(selection.caption(), QStringLiteral("已选择的文件"));
    for (const char* path : {"/p/z.jpg", "/p/x.jpg", "/p/y.jpg"})
        selection.add(path);
    EXPECT_TRUE(selection.contains("/p/x.jpg"));
    EXPECT_FALSE(selection.contains("/p/X.JPG")) << "names that differ in case are two files here";
    // The list shows x, y, z; removing its second row removes y.
    selection.removeRows({1});
    // The stored order is still z before x, the order of adding, while shownPaths() gives x before
    // z. Code that takes a row number must go by the shown order.
    EXPECT_EQ(selection.paths(), (std::vector<std::filesystem::path>{"/p/z.jpg", "/p/x.jpg"}));
    EXPECT_EQ(selection.shownPaths(), (std::vector<std::filesystem::path>{"/p/x.jpg", "/p/z.jpg"}));
    EXPECT_EQ(selection.caption(), QStringLiteral("已选择的文件: 2"));
    for (int index = 0; index < 600; ++index)
        selection.add("/many/" + std::to_string(index) + ".jpg");
    // Two files were left after the removal, and 600 more make 602.
    EXPECT_EQ(selection.count(), 602) << "the selection has no limit";
    selection.clear();
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(selection.caption(), QStringLiteral("已选择的文件"));
}

} // namespace zel::browser

#include "browser/Descriptions.h"

namespace zel::browser {

TEST(Descriptions, LineBreaksAreStoredAsBarsAndReadBack)
{
    test::ScratchFolder folder;
    const auto photo = folder.write("photo.jpg", std::string("jpeg"));
    ASSERT_TRUE(writeFileDescription(photo, QStringLiteral("湖边\r\nAt the lake")));
    // The Windows line break was written as two characters and comes back as a single newline. In
    // the listing below the same break is a space, since a row has one line.
    EXPECT_EQ(readFileDescription(photo), QStringLiteral("湖边\nAt the lake"));
    const auto entries = listFolder(folder.path(), ListingFilter{});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().description, QStringLiteral("湖边 At the lake"));
}

TEST(Descriptions, SearchFindsTextAcrossBlockEndsAndInDescriptions)
{
    test::ScratchFolder folder;
    // The word starts 3 bytes before the end of the first 5000-byte block.
    folder.write("straddle.bin", std::string(4997, 'x') + "needle" + std::string(100, 'x'));
    folder.write("plain.bin", std::string(6000, 'x'));
    std::filesystem::create_directory(folder / "below");
    folder.write("below/deep.bin", std::string("a NEEDLE here"));
    const auto described = folder.write("photo.jpg", std::string("jpeg"));
    ASSERT_TRUE(writeFileDescription(described, QStringLiteral("a needle in the hay")));

    SearchOptions options;
    options.text = QStringLiteral("needle");
    // By default the search stays in the top folder and reads only contents, so neither the file
    // below nor the described photo is found.
    auto found = searchFolder(folder.path(), options);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::filesystem::path>{folder / "straddle.bin"}));

    options.recursive = true;
    options.descriptions = true;
    // The file below matches although its word is in capitals, because case does not count yet.
    // The photo matches by its description alone; its content is only "jpeg".
    found = searchFolder(folder.path(), options);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
        (std::vector<std::filesystem::path>{
            folder / "below/deep.bin", folder / "photo.jpg", folder / "straddle.bin"}));

    options.caseSensitive = true;
    options.text = QStringLiteral("NEEDLE");
    // With case counted, the capitals match only the file below. The lower case words in
    // straddle.bin and in the photo's description drop out.
    EXPECT_EQ(searchFolder(folder.path(), options),
        (std::vector<std::filesystem::path>{folder / "below/deep.bin"}));
}

} // namespace zel::browser
