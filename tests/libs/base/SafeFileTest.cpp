#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zel {

TEST(AtomicFile, TargetKeepsItsBytesUntilCommit)
{
    test::ScratchFolder folder;
    const auto target = folder.write("photo.jpg", std::string("original"));
    {
        auto file = AtomicFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(std::string_view("replacement")));
        EXPECT_EQ(asText(asBytes(readFile(target).value())), "original");
        // Dropped without commit: nothing changes, nothing is left behind.
    }
    EXPECT_EQ(asText(asBytes(readFile(target).value())), "original");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(writeFileAtomically(target, asBytes(std::string_view("replacement"))));
    EXPECT_EQ(asText(asBytes(readFile(target).value())), "replacement");
}

// Every legal name can be written, though the part's name adds to it: the longest names have a
// shorter part name.
TEST(AtomicFile, WritesNamesUpToTheLongestFileName)
{
    test::ScratchFolder folder;
    for (const size_t length : {size_t(238), size_t(239), size_t(250), size_t(255)}) {
        const fs::path target = folder / (std::string(length - 4, 'n') + ".png");
        auto file = AtomicFile::create(target);
        ASSERT_TRUE(file) << length << ": " << file.message();
        EXPECT_LE(file->temporaryPath().filename().string().size(), size_t(255));
        ASSERT_TRUE(file->write(std::string_view("long")));
        ASSERT_TRUE(file->commit()) << length;
        EXPECT_EQ(test::textOf(target), "long");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 4);
}

// Only a regular file is replaced: a FIFO, a socket or a folder at the target is refused before
// anything is written (a FIFO is never opened, so nothing blocks) and again at the rename; a
// symbolic link is itself replaced, and what it points to keeps its bytes.
TEST(AtomicFile, ReplacesOnlyRegularFilesAndLinks)
{
    test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.wav").c_str(), 0644), 0);
    fs::create_directory(folder / "folder.wav");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket.wav").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"fifo.wav", "folder.wav", "socket.wav"}) {
        const auto refused = writeFileAtomically(folder / name, asBytes(std::string_view("x")));
        ASSERT_FALSE(refused) << name;
        EXPECT_NE(refused.message().find("not a regular file"), std::string::npos) << name;
    }
    // Something special put at the name while the file was written is not replaced either.
    auto late = AtomicFile::create(folder / "late.wav");
    ASSERT_TRUE(late);
    ASSERT_EQ(::mkfifo((folder / "late.wav").c_str(), 0644), 0);
    EXPECT_FALSE(late->commit());
    EXPECT_EQ(fs::status(folder / "late.wav").type(), fs::file_type::fifo);
    ::close(socket);

    const auto outside = folder.write("outside.txt", std::string("mine"));
    fs::create_symlink(outside, folder / "linked.wav");
    ASSERT_TRUE(writeFileAtomically(folder / "linked.wav", asBytes(std::string_view("new"))));
    EXPECT_FALSE(fs::is_symlink(folder / "linked.wav"));
    EXPECT_EQ(test::textOf(folder / "linked.wav"), "new");
    EXPECT_EQ(test::textOf(outside), "mine");
    EXPECT_EQ(fs::status(folder / "fifo.wav").type(), fs::file_type::fifo);
}

TEST(AtomicFile, AnUnwritableFolderIsAReadableError)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    test::ScratchFolder folder;
    fs::create_directory(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const auto written
        = writeFileAtomically(folder / "locked" / "a.png", asBytes(std::string_view("x")));
    ASSERT_FALSE(written);
    EXPECT_NE(written.message().find("cannot write"), std::string::npos);
}

// A batch killed mid-write leaves its part file; the next batch into the folder clears it, and
// only it: not a file being written now, nor anything merely named alike.
TEST(AtomicFile, LeftoversOfKilledProcessesAreClearedAndNothingElse)
{
    test::ScratchFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto file = AtomicFile::create(folder / "killed.png");
        if (file && file->write(std::string_view("half a picture")))
            ::_exit(0); // as if killed: no destructor removes the file
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto leftover = fs::directory_iterator(folder.path())->path();
    ASSERT_TRUE(leftover.filename().string().starts_with(".killed.png.part-"));

    auto living = AtomicFile::create(folder / "living.png");
    ASSERT_TRUE(living);
    ASSERT_TRUE(living->write(std::string_view("being written")));
    const std::vector<fs::path> alike{
        folder.write(".a.png.part-abcdefghi", std::string("one letter short")),
        folder.write("a.png.part-abcdefghij", std::string("not hidden")),
        folder.write(".a.png.part-ABCDEFGHIJ", std::string("capitals")),
        folder.write("..part-abcdefghij", std::string("no name")),
        folder.write(".a.png.part-abcdefghij.png", std::string("more after")),
    };
    fs::create_directory(folder / ".folder.part-abcdefghij");
    fs::create_symlink(alike.front(), folder / ".link.part-abcdefghij");
    const auto foreign = folder.write(".theirs.png.part-abcdefghij", std::string("another user's"));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(clearAbandonedParts(folder.path()), root ? 1 : 2);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(living->temporaryPath()));
    for (const fs::path& kept : alike)
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::is_directory(folder / ".folder.part-abcdefghij"));
    EXPECT_TRUE(fs::is_symlink(folder / ".link.part-abcdefghij"));
    EXPECT_EQ(fs::exists(foreign), root);
    ASSERT_TRUE(living->commit());
    EXPECT_EQ(test::textOf(folder / "living.png"), "being written");
    EXPECT_EQ(clearAbandonedParts(folder / "missing"), 0);
}

TEST(WorkFolder, RemovesOnlyItself)
{
    test::ScratchFolder folder;
    const auto decoy = folder.write("zelda.png", std::string("keep me"));
    fs::path inside;
    {
        auto work = WorkFolder::create(folder.path());
        ASSERT_TRUE(work);
        inside = work->file("zel00001.pnm");
        ASSERT_TRUE(writeFileAtomically(inside, asBytes(std::string_view("P5"))));
    }
    EXPECT_FALSE(fs::exists(inside.parent_path()));
    EXPECT_TRUE(fs::exists(decoy));
}

// A run killed while it worked leaves its work folder; the next run clears it, and only it: not
// a folder of a living run, nor one just made, nor anything merely named alike, nor a folder that
// holds a file of the mark's name but not the mark.
TEST(WorkFolder, FoldersOfKilledRunsAreClearedAndNothingElse)
{
    test::ScratchFolder folder;
    const auto age = [&](const fs::path& path) {
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto work = WorkFolder::create(folder.path(), "zelmorand");
        if (work && writeFileAtomically(work->file("page.png"), asBytes(std::string_view("x"))))
            ::_exit(0); // as if killed: no destructor removes the folder
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const fs::path killed = fs::directory_iterator(folder.path())->path();
    age(killed);

    auto living = WorkFolder::create(folder.path(), "zel-gs");
    ASSERT_TRUE(living);
    // The mark stands in the folder made below the parent, beside the folder handed out.
    const fs::path livingFolder = living->path().parent_path();
    age(livingFolder);
    const fs::path mark = livingFolder / ".zelmorand-work-folder";
    ASSERT_TRUE(fs::is_regular_file(mark));
    const auto marked = [&](const fs::path& path) {
        fs::create_directory(path);
        fs::copy_file(mark, path / mark.filename());
        return path;
    };
    const fs::path young = marked(folder / "zelsound-Young1"); // made a moment ago, not locked yet
    // A user's folders in a temporary folder that is a preference: named as ours, but unmarked.
    const fs::path photos = folder / "zelmorand-photos";
    fs::create_directory(photos);
    folder.write("zelmorand-photos/holiday.jpg", std::string("a photograph"));
    const fs::path other = folder / "zelmpeg-XYZ123";
    fs::create_directory(other);
    std::vector<fs::path> alike{photos, other, folder / "zelmorand-abcde",
        folder / "zelhome-abcdef", folder / "other-abcdef", folder / "zelmorand-abc.ef",
        folder / "zelmorand"};
    for (const fs::path& path : alike) {
        fs::create_directory(path);
        age(path);
    }
    // The mark's name with another text, and the mark as a link to a real mark.
    const fs::path wrongText = folder / "zelmorand-wrong1";
    fs::create_directory(wrongText);
    folder.write("zelmorand-wrong1/.zelmorand-work-folder", std::string("mine\n"));
    const fs::path linkedMark = folder / "zelmorand-linkd1";
    fs::create_directory(linkedMark);
    fs::create_symlink(mark, linkedMark / mark.filename());
    for (const fs::path& path : {wrongText, linkedMark}) {
        age(path);
        alike.push_back(path);
    }
    const auto file = folder.write("zelmorand-abcdef", std::string("a file"));
    fs::create_directory(marked(folder / "target"));
    fs::create_directory_symlink(folder / "target", folder / "zelmorand-linked");
    const fs::path foreign = marked(folder / "zel-gs-theirs");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((foreign / mark.filename()).c_str(), 65534, 65534), 0);
    }
    age(foreign);

    EXPECT_EQ(clearAbandonedWorkFolders(folder.path()), root ? 1 : 2);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::is_directory(living->path()));
    EXPECT_TRUE(fs::is_directory(young));
    for (const fs::path& kept : alike)
        EXPECT_TRUE(fs::is_directory(kept)) << kept;
    EXPECT_TRUE(fs::exists(photos / "holiday.jpg"));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::is_symlink(folder / "zelmorand-linked"));
    EXPECT_TRUE(fs::is_directory(folder / "target"));
    EXPECT_EQ(fs::exists(foreign), root);
    EXPECT_EQ(clearAbandonedWorkFolders(folder / "missing"), 0);
}

struct JoinCase
{
    std::string name;
    std::string expected; // empty: refused
};

class SafeJoinCases : public testing::TestWithParam<JoinCase>
{
};

TEST_P(SafeJoinCases, KeepsForeignNamesInside)
{
    const auto joined = safeJoin("/out", GetParam().name);
    if (GetParam().expected.empty()) {
        EXPECT_FALSE(joined) << GetParam().name;
    } else {
        EXPECT_EQ(joined.value(), fs::path(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, SafeJoinCases,
    testing::Values(JoinCase{"a.png", "/out/a.png"}, JoinCase{"sub\\b.png", "/out/sub/b.png"},
        JoinCase{"./c/./d.gif", "/out/c/d.gif"}, JoinCase{"../evil", ""},
        JoinCase{"sub/../../evil", ""}, JoinCase{"/etc/passwd", ""}, JoinCase{"\\windows\\x", ""},
        JoinCase{"C:\\x.png", "/out/x.png"}, JoinCase{"d:/sub/y.png", "/out/sub/y.png"},
        JoinCase{"a:b.txt", "/out/a:b.txt"}, JoinCase{"sub/c:d.txt", "/out/sub/c:d.txt"},
        JoinCase{"C:\\..\\x", ""}, JoinCase{"C:\\\\x", ""}, JoinCase{"C:\\", ""}, JoinCase{"", ""},
        JoinCase{"./", ""}, JoinCase{"中 文.png", "/out/中 文.png"}),
    [](const auto& info) {
        return test::caseName(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(SameFile, FollowsLinksAndTellsCopiesApart)
{
    test::ScratchFolder folder;
    const auto original = folder.write("a.png", std::string("x"));
    const auto copy = folder.write("b.png", std::string("x"));
    fs::create_symlink(original, folder / "link.png");
    EXPECT_TRUE(sameFile(original, folder / "link.png"));
    EXPECT_TRUE(sameFile(original, folder.path() / "." / "a.png"));
    EXPECT_FALSE(sameFile(original, copy));
    EXPECT_FALSE(sameFile(original, folder / "missing.png"));
}

// A target takes both the access and the modification time of its source.
TEST(FileTimes, AreCopiedFromTheSource)
{
    const test::ScratchFolder folder;
    const auto source = folder.write("source", "a");
    const auto target = folder.write("target", "b");
    const struct timespec times[2] = {{1000000000, 125}, {1100000000, 250}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    ASSERT_TRUE(copyFileTimes(source, target));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(info.st_atim.tv_nsec, 125);
    EXPECT_EQ(info.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 250);
    EXPECT_FALSE(copyFileTimes(folder / "missing", target));
}

TEST(FreeName, CountsUpPastTakenNames)
{
    test::ScratchFolder folder;
    EXPECT_EQ(freeName(folder / "a.png"), folder / "a.png");
    folder.write("a.png", std::string("x"));
    folder.write("a_1.png", std::string("x"));
    EXPECT_EQ(freeName(folder / "a.png"), folder / "a_2.png");
}

} // namespace zel
