#include "publish/share/ZipArchive.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace zel;
using zel::test::judge;

// Lists name, UTF-8 flag and size of each entry, as Python's zipfile reads them.
std::string entries(const std::filesystem::path& archive)
{
    return test::textOf(judge("python3",
        {"-c",
            "import sys, zipfile\n"
            "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
            "    print(i.filename, i.flag_bits & 0x800, i.file_size)",
            archive.string()}));
}

TEST(Zip, EntriesAreNamedInUtf8AndTheSourcesGoOnlyAfterwards)
{
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "a" / "deep");
    std::filesystem::create_directories(folder / "b");
    const std::vector<std::filesystem::path> files{
        folder.write("a/deep/照片 1.txt", std::string(100000, 'x')),
        folder.write("b/照片 1.txt", std::string("second of the same name")),
        folder.write("plain.txt", std::string()),
    };
    for (const bool deleteAfter : {false, true}) {
        publish::ZipRequest request{folder / "归档.zip", files, deleteAfter, deleteAfter};
        // The archive itself is never packed, even when it is chosen.
        request.files.push_back(request.archive);
        publish::WorkProgress progress;
        auto made = publish::zipFiles(request, progress);
        ASSERT_TRUE(made) << made.message();
        EXPECT_EQ(made->stored, files);
        const std::string tested = test::textOf(judge("unzip", {"-t", request.archive.string()}));
        EXPECT_NE(tested.find("No errors detected"), std::string::npos) << tested;
        EXPECT_EQ(entries(request.archive),
            "照片 1.txt 2048 100000\n照片 1.txt 2048 23\nplain.txt 0 0\n");
        for (const auto& file : files)
            EXPECT_EQ(std::filesystem::exists(file), !deleteAfter) << file;
    }
}

// A name in another encoding is stored as UTF-8, a replacement mark for each byte that is no
// UTF-8, beside names that are.
TEST(Zip, ANameInAnotherEncodingIsStoredInUtf8)
{
    test::ScratchFolder folder;
    const std::vector<std::filesystem::path> files{
        folder.write("caf\xe9 #2.bmp", std::string(5000, 'c')),
        folder.write("猫 咪.jpg", std::string("cat")),
    };
    publish::ZipRequest request{folder / "压缩 #1 %.zip", files, true, false};
    publish::WorkProgress progress;
    auto made = publish::zipFiles(request, progress);
    ASSERT_TRUE(made) << made.message();
    const std::string tested = test::textOf(judge("unzip", {"-t", request.archive.string()}));
    EXPECT_NE(tested.find("No errors detected"), std::string::npos) << tested;
    EXPECT_EQ(entries(request.archive), "caf\xEF\xBF\xBD #2.bmp 2048 5000\n猫 咪.jpg 2048 3\n");
}

// With the sources to go, a name that the archive could keep only with replacement marks is not
// packed, and its file stays; the others are packed and go.
TEST(Zip, ANameThatIsNoUtf8IsNotPackedWhenItsSourceWouldGo)
{
    test::ScratchFolder folder;
    const auto foreign = folder.write("bad\xff\xfe.jpg", std::string("foreign"));
    const auto plain = folder.write("plain.jpg", std::string("plain"));
    publish::ZipRequest request{folder / "out.zip", {foreign, plain}, false, true};
    publish::WorkProgress progress;
    auto made = publish::zipFiles(request, progress);
    ASSERT_TRUE(made) << made.message();
    EXPECT_EQ(made->skipped, std::vector<std::filesystem::path>{foreign});
    EXPECT_EQ(entries(request.archive), "plain.jpg 0 5\n");
    EXPECT_TRUE(std::filesystem::exists(foreign));
    EXPECT_FALSE(std::filesystem::exists(plain));
}

// A file that changes while it is read, and a stop: no archive, and nothing deleted.
TEST(Zip, AFailureLeavesNoArchiveAndDeletesNothing)
{
    test::ScratchFolder folder;
    const auto first = folder.write("one.txt", std::string("one"));
    for (const bool stop : {false, true}) {
        std::vector<std::filesystem::path> files{first};
        if (!stop)
            files.push_back("/proc/self/status"); // its size says 0, its reading gives more
        publish::WorkProgress progress;
        if (stop)
            progress.requestStop();
        auto made = publish::zipFiles({folder / "out.zip", files, false, true}, progress);
        EXPECT_FALSE(made);
        EXPECT_FALSE(std::filesystem::exists(folder / "out.zip"));
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                      std::filesystem::directory_iterator()),
            1);
    }
}

} // namespace
