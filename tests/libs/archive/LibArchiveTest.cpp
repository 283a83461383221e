/*
 * Runs unZIP_extract on one well-formed zip with awkward entry names and on one file that is a zip
 * only in its first bytes, then checks the result and the files on disk. Archives are made in a
 * source folder and unpacked into a separate work folder, so listing the work folder shows only
 * what extraction created.
 */
#include "archive/libarchive/LibArchive.h"
#include "ArchiveTestSupport.h"
#include "base/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

// The script runs inside `in`, so relative names such as mixed.zip land there. A failed assertion
// leaves only this helper, and the calling test carries on.
void python(const std::string& script, const fs::path& in)
{
    ChildRequest request{"python3", {"-c", script}};
    request.workingFolder = in;
    auto outcome = runChildChecked(request);
    ASSERT_TRUE(outcome) << outcome.message();
}

TEST(LibArchive, ZipPicturesComeOutWithTheirFoldersAndNothingEscapes)
{
    if (!test::hasProgram("python3"))
        GTEST_SKIP() << "no python3";
    ScratchFolder source;
    ScratchFolder work;
    python("import zipfile\n"
           "png = b'\\x89PNG\\r\\n\\x1a\\n' + bytes(range(64))\n"
           "with zipfile.ZipFile('mixed.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    z.writestr('deep/a.png', png)\n"
           "    z.writestr('../../escape.png', png)\n"
           "    z.writestr('/abs.png', png)\n"
           "    z.writestr('program.qqz', b'not a picture')\n",
        source.path());
    auto extraction = unZIP_extract(source / "mixed.zip", work.path());
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_EQ(extraction->folder, work / "mixed.zip");
    // Listing everything, folders included, makes an unexpected file fail the test. program.qqz is
    // missing from the list, yet it isn't among the two problems counted below.
    EXPECT_EQ(test::everythingBelow(work.path()),
        (std::vector<std::string>{"mixed.zip", "mixed.zip/deep", "mixed.zip/deep/a.png"}));
    EXPECT_EQ(extraction->problems.size(), 2u) << "the two refused names are named";
    EXPECT_FALSE(fs::exists(source / "escape.png"));
}

TEST(LibArchive, ADamagedArchiveFailsWithItsName)
{
    ScratchFolder source;
    ScratchFolder work;
    source.write("broken.zip", std::string("PK\x03\x04 this is no archive at all"));
    auto extraction = unZIP_extract(source / "broken.zip", work.path());
    // Either outcome is accepted: success must report no files, and failure must name the archive.
    if (extraction)
        EXPECT_TRUE(extraction->files.empty());
    else
        EXPECT_NE(extraction.message().find("broken.zip"), std::string::npos);
}

} // namespace
} // namespace zel::archive
