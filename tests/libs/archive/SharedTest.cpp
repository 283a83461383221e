// What all four extractors share: names that try to leave the extraction folder write nothing
// outside it, and damaged archives end with an error, never a crash or a hang.
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "archive/ace/Ace.h"
#include "archive/arj/Arj.h"
#include "archive/cab/Cab.h"
#include "archive/lha/Lha.h"
#include "archive/shared/KnownImageName.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zel::archive {
namespace {

using test::ScratchFolder;
using test::StoredEntry;

using Extractor = std::function<Result<Extraction>(const fs::path&, const fs::path&)>;
using Writer = std::function<ByteBuffer(const std::vector<StoredEntry>&)>;

// Ties a test writer to the extractor that must read its output; each row of the table below
// becomes one run of every EveryFormat test.
struct Format
{
    const char* name;
    const char* extension;
    Writer write;
    Extractor extract;
    bool dropsFolders = false; // every name lands by its last part, so none is refused
};

// Also searched by extractorFor, which compares against a lowered extension, so each extension
// here must be lower case and keep its dot.
const Format formats[] = {
    {"Cab", ".cab", test::storedCab, unCAB_extract},
    {"Lha", ".lzh", test::storedLha, unLZH_extract, true},
    {"Arj", ".arj", test::storedArj, unARJ_extract},
    {"Ace", ".ace", test::storedAce, unACE_extract},
};

class EveryFormat : public testing::TestWithParam<Format>
{
};

// Covers both slash styles, absolute and drive names, and names that pass through links already on
// disk. The extractor may refuse the whole archive or only some entries; the checks on the outside
// hold either way.
TEST_P(EveryFormat, HostileNamesWriteNothingOutsideTheFolder)
{
    const Format& format = GetParam();
    ScratchFolder scratch;
    const fs::path outside = scratch / "outside";
    const fs::path destination = scratch / "destination";
    fs::create_directories(outside);
    fs::create_directories(destination);
    // The known text matters: a write through the planted link would leave the folder listing
    // unchanged and show only in the content.
    ASSERT_TRUE(writeFileAtomically(outside / "victim.txt", asBytes("original")));
    const std::string archiveName = std::string("hostile") + format.extension;
    const fs::path archive = scratch.write(archiveName,
        format.write({{"../evil.txt", "evil"}, {"/tmp/abs.txt", "abs"}, {"C:\\drive.txt", "drive"},
            {"a/../../up.txt", "up"}, {"sub\\..\\..\\up2.txt", "up"},
            {"link/through.txt", "through"}, {"victim.txt", "replaced"}, {"good.txt", "good"}}));
    // Links planted in the extraction folder before the extraction.
    const fs::path folder = destination / archiveName;
    // The links work only because extraction goes into a subfolder named after the archive file,
    // so that folder is made here under the same name, before the extractor runs.
    fs::create_directories(folder);
    fs::create_directory_symlink(outside, folder / "link");
    fs::create_symlink(outside / "victim.txt", folder / "victim.txt");

    auto extraction = format.extract(archive, destination);

    EXPECT_EQ(test::everythingBelow(outside), std::vector<std::string>{"victim.txt"});
    EXPECT_EQ(asText(readFile(outside / "victim.txt").value()), "original");
    EXPECT_EQ(test::everythingBelow(scratch.path()).size(),
        test::everythingBelow(destination).size() + 4); // the archive, both folders, the victim
    // An unrelated /tmp/abs.txt may already exist on the machine, so only one that holds this
    // entry's text counts as a failure.
    EXPECT_FALSE(fs::exists("/tmp/abs.txt") && asText(readFile("/tmp/abs.txt").value()) == "abs");
    if (extraction) {
        // Two booleans that must differ: for Cab the right side is true, so problems must not be
        // empty; for Lha it is false, so there must be no problems.
        EXPECT_NE(extraction->problems.empty(), !format.dropsFolders);
        EXPECT_EQ(asText(readFile(folder / "good.txt").value()), "good");
        // is_symlink looks at the link itself and does not follow it: the planted link must be
        // gone, not written through.
        EXPECT_FALSE(fs::is_symlink(folder / "victim.txt"));
    }
}

TEST_P(EveryFormat, TruncatedArchivesEndWithAnError)
{
    const Format& format = GetParam();
    const ByteBuffer whole = format.write(
        {{"a.txt", std::string(3000, 'a')}, {"b.txt", "bee"}, {"c.txt", std::string(500, 'c')}});
    ScratchFolder scratch;
    const std::string name = std::string("cut") + format.extension;
    // The last entry's data ends one byte before the end marker of LHA and ARJ.
    for (size_t size = 1; size + 1 < whole.size(); size += 37) {
        const fs::path archive = scratch.write(name, Bytes(whole).first(size));
        ScratchFolder out;
        auto extraction = format.extract(archive, out.path());
        // Only a silent claim of all three files fails. A cut that falls between two entries can
        // look like a shorter whole archive, hence the file count as a third way to pass.
        EXPECT_TRUE(!extraction || !extraction->problems.empty() || extraction->files.size() < 3)
            << format.name << " cut at " << size;
    }
}

// Samples that are not found are left out, so with none present the tests below loop over nothing
// and pass.
std::vector<fs::path> realArchives()
{
    std::vector<fs::path> archives;
    for (const char* name : {"cab/mszip.cab", "cab/lzx.cab", "lha/level0-lh5.lzh",
             "lha/level1-lh5.lzh", "lha/level2-lh5.lzh", "arj/method1.arj", "arj/method4.arj",
             "arj/stored.arj", "ace/lz77.ace"})
        if (auto path = test::sample(name); !path.empty())
            archives.push_back(path);
    return archives;
}

Extractor extractorFor(const fs::path& archive)
{
    const std::string extension = lowerExtension(archive);
    for (const Format& format : formats)
        if (extension == format.extension)
            return format.extract;
    // An empty function, which throws when called. The callers don't check for it, so each
    // extension listed in realArchives needs a row in formats.
    return nullptr;
}

TEST(DamagedArchives, TruncatedRealArchivesEndWithAnError)
{
    for (const fs::path& archive : realArchives()) {
        const ByteBuffer whole = readFile(archive).value();
        ScratchFolder scratch;
        // About fifty cuts whatever the size: 10000 bytes give steps of 201 and cuts at 0, 201, up
        // to 9849. The added 1 keeps the step above zero for files under 50 bytes, where the loop
        // would otherwise never end.
        for (size_t size = 0; size + 1 < whole.size(); size += 1 + whole.size() / 50) {
            const fs::path cut
                = scratch.write(archive.filename().string(), Bytes(whole).first(size));
            ScratchFolder out;
            auto extraction = extractorFor(archive)(cut, out.path());
            EXPECT_TRUE(!extraction || !extraction->problems.empty() || extraction->files.empty())
                << archive.filename() << " cut at " << size;
        }
    }
}

TEST(DamagedArchives, MutatedRealArchivesNeverCrashOrHang)
{
    // The fixed seed gives the same damage on every run, so a failure can be repeated. Adding or
    // reordering samples shifts the numbers that later archives get.
    std::mt19937 random(11);
    for (const fs::path& archive : realArchives()) {
        const ByteBuffer whole = readFile(archive).value();
        ScratchFolder scratch;
        for (int trial = 0; trial < 150; ++trial) {
            ByteBuffer damaged = whole;
            // One to four bytes are overwritten, for example three in trial 6. Two changes may hit
            // the same place or write the value already there.
            for (int change = 0; change < 1 + trial % 4; ++change)
                damaged[random() % damaged.size()] = std::byte(random());
            const fs::path path = scratch.write(archive.filename().string(), damaged);
            ScratchFolder out;
            auto extraction = extractorFor(archive)(path, out.path());
            if (!extraction)
                continue;
            // Damage may alter the stored names, so each reported path must still start with the
            // archive's own folder below out: "method1.arj/x" passes, while "../x" would give
            // "..".
            for (const fs::path& file : extraction->files)
                EXPECT_EQ(file.lexically_relative(out.path()).begin()->string(),
                    archive.filename().string());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, testing::ValuesIn(formats),
    [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST(KnownImageName, JudgesByExtension)
{
    // The two .dat names get different verdicts, so the extension alone does not settle every
    // case; a name without one counts as known.
    const std::pair<const char*, NameVerdict> cases[] = {
        {"photo.JPG", NameVerdict::Known},
        {"readme.doc", NameVerdict::NotKnown},
        {"README", NameVerdict::Known},
        {"NTUSER.DAT", NameVerdict::NotKnown},
        {"frame.dat", NameVerdict::Known},
        {"x.alpha", NameVerdict::Known},
        {"a/b.gfx", NameVerdict::Known},
        {"c.zip", NameVerdict::NotKnown},
        {"d.sys", NameVerdict::NeedsContent},
    };
    for (const auto& [name, verdict] : cases)
        EXPECT_EQ(isKnownImageName(name), verdict) << name;
    // "BM" opens a Windows bitmap and "MZ" a DOS executable, so the first bytes decide what the
    // name d.sys leaves open.
    EXPECT_TRUE(knownImageContent("d.sys", asBytes("BM\x36\x00")));
    EXPECT_FALSE(knownImageContent("d.sys", asBytes("MZ\x90\x00")));
}

} // namespace
} // namespace zel::archive
