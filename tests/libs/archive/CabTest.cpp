/*
 * Tests the cabinet reader against bsdtar, 7zz and the original data, for stored, MSZIP, LZX and
 * Quantum folders and for sets of several cabinets. Input comes from samples, from gcab, or from
 * the tests' own writers, which are fed with reproducible data from `wordSoup` and `mixedData`.
 * Most tests call `extractCab` with a filter that takes all names, so that only the decoding
 * counts; the choice of pictures is tested through `unCAB_extract`. Tests that need samples or
 * gcab are skipped where these are absent.
 */
#include "archive/cab/Cab.h"
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "LzxWriter.h"
#include "QuantumWriter.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace zel::archive {
namespace {

using test::ScratchFolder;

// The filter for `extractCab` that accepts any name.
const auto everything = [](const std::string&) { return true; };

class CabSample : public testing::TestWithParam<const char*>
{
};

TEST_P(CabSample, ExtractsWhatBsdtarAnd7zzExtract)
{
    const auto archive = test::sample(std::string("cab/") + GetParam());
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = extractCab(archive, scratch.path(), everything);
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_TRUE(extraction->problems.empty());
    const auto ours = test::filesBelow(scratch.path());
    // Guards against a pass in which all sides extracted nothing.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, test::judgeExtracts("bsdtar", archive));
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
}

INSTANTIATE_TEST_SUITE_P(Methods, CabSample, testing::Values("mszip.cab", "lzx.cab"),
    [](const auto& info) { return test::caseName(info.param); });

// Text-like bytes that deflate well but not trivially, so that copies reach back across blocks.
ByteBuffer wordSoup(size_t size, unsigned seed)
{
    static const std::vector<std::string> words{
        "图片 ", "photo ", "album ", "frame\n", "zel ", "cabinet ", "x", "0123456789"};
    // The generator's sequence is fixed by the C++ standard, and the plain remainder below avoids
    // library-dependent distributions, so a seed gives the same bytes everywhere.
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size)
        text += words[random() % words.size()];
    // Cuts the last word to reach the exact size, possibly inside a multi-byte character. The
    // result is to be compared as bytes.
    text.resize(size);
    return toBuffer(text);
}

class GcabCabinet : public testing::TestWithParam<bool>
{
};

// Packs with gcab and compares the extracted tree with the source tree, once stored and once with
// MSZIP.
TEST_P(GcabCabinet, ExtractsExactlyWhatWasPacked)
{
    if (!test::hasProgram("gcab"))
        GTEST_SKIP() << "no gcab";
    ScratchFolder source;
    fs::create_directories(source / "sub/深");
    // 300000 bytes need ten blocks of 32768, the empty file needs none, and the noise further down
    // hardly compresses. As the files share a folder, most of them start inside a block.
    source.write("big.txt", wordSoup(300000, 1));
    source.write("empty", std::string());
    source.write("sub/深/照片.txt", wordSoup(40000, 2));
    ByteBuffer noise(70000);
    std::mt19937 random(3);
    for (std::byte& byte : noise)
        byte = std::byte(random());
    source.write("sub/noise.bin", noise);
    ScratchFolder work;
    test::gcabPack(work / "set.cab", source.path(),
        {"big.txt", "empty", "sub/深/照片.txt", "sub/noise.bin"}, GetParam());
    ScratchFolder out;
    auto extraction = extractCab(work / "set.cab", out.path(), everything);
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_EQ(extraction->files.size(), 4u);
    EXPECT_EQ(test::filesBelow(out.path()), test::filesBelow(source.path()));
}

INSTANTIATE_TEST_SUITE_P(StoredAndMszip, GcabCabinet, testing::Bool(),
    [](const auto& info) { return info.param ? "Mszip" : "Stored"; });

TEST(CabPictures, OnlyPictureNamesAreTaken)
{
    if (!test::hasProgram("gcab"))
        GTEST_SKIP() << "no gcab";
    ScratchFolder source;
    const std::vector<std::string> names{
        "photo.JPG", "readme.doc", "README", "ntuser.dat", "frame.dat", "x.alpha", "a.sys"};
    // Each file holds its own name as content, except "a.sys", whose text makes plain that the
    // content is no picture either.
    for (const auto& name : names)
        source.write(name, name == "a.sys" ? std::string("not a bitmap") : name);
    ScratchFolder work;
    test::gcabPack(work / "Pics.CAB", source.path(), names, true);
    ScratchFolder out;
    auto extraction = unCAB_extract(work / "Pics.CAB", out.path());
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_EQ(extraction->folder, out / "Pics.CAB");
    // The expected list is in byte order, upper case before lower case, because `everythingBelow`
    // sorts that way. "README" and "x.alpha" stay, while "readme.doc", "ntuser.dat" and "a.sys"
    // are dropped.
    EXPECT_EQ(test::everythingBelow(out / "Pics.CAB"),
        (std::vector<std::string>{"README", "frame.dat", "photo.JPG", "x.alpha"}));
}

// Machine code, text and noise: CALL bytes to translate, repeats for every kind of offset.
ByteBuffer mixedData(size_t size)
{
    ByteBuffer data = wordSoup(size, 7);
    std::mt19937 random(8);
    // Steps of 97 to 496 bytes; the bound leaves room for the opcode and its four operand bytes.
    for (size_t at = 0; at + 5 < size; at += 97 + random() % 400) {
        // From -100000 to 99999, so that the operands include targets before and behind the
        // current position, some of them out of reach.
        const int32_t target = int32_t(random() % 200000) - 100000;
        data[at] = std::byte{0xE8};
        std::memcpy(data.data() + at + 1, &target, 4);
    }
    // This range lies within the first 32768 bytes and is written unconditionally, so `size` must
    // be at least 26000. Both callers pass far more.
    for (size_t at = 20000; at < 26000; ++at)
        data[at] = std::byte(random());
    return data;
}

// The parameter lists the block kinds that the writer is to use; the sets of kinds are given at
// the end.
class LzxFixture : public testing::TestWithParam<std::vector<test::LzxBlock>>
{
};

TEST_P(LzxFixture, DecodesLikeBsdtarAnd7zz)
{
    ScratchFolder scratch;
    // Five full frames of 32768 bytes and a shorter last one, 176185 bytes in all.
    const ByteBuffer data = mixedData(5 * 32768 + 12345);
    const fs::path archive
        = scratch.write("lzx.cab", test::lzxCabinet("data.bin", data, GetParam()));
    ScratchFolder out;
    auto extraction = extractCab(archive, out.path(), everything);
    ASSERT_TRUE(extraction) << extraction.message();
    const auto ours = test::filesBelow(out.path());
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
    EXPECT_EQ(ours, test::judgeExtracts("bsdtar", archive));
    ASSERT_EQ(ours.size(), 1u);
    // The judges show that the fixture is a valid cabinet; this shows that it holds the data that
    // went in.
    EXPECT_EQ(ours.begin()->second, data);
}

// `nextNames` are the names written into the first and second cabinet for their successors; the
// files on disk keep their plain names.
struct SetCase
{
    const char* name;
    std::vector<std::string> nextNames;
};

TEST(CabinetSet, AnEntryRunsThroughTheNextCabinets)
{
    ScratchFolder scratch;
    // Together 105000 bytes, enough for four blocks: with `splitBlocks` two of them are cut,
    // otherwise the cabinets hold one, one and two whole blocks.
    const test::StoredEntry first{"first.txt", std::string(asText(wordSoup(15000, 4)))};
    const test::StoredEntry spanning{"spanning.txt", std::string(asText(wordSoup(90000, 5)))};
    // Blocks cut at the cabinets' boundaries, and whole blocks in each cabinet.
    for (const bool splitBlocks : {true, false}) {
        SCOPED_TRACE(splitBlocks);
        const auto set = test::storedCabSet(first, spanning, {"set2.cab", "set3.cab"}, splitBlocks);
        // The names must match those written into the cabinets. The second round replaces the
        // files of the first.
        for (size_t index = 0; index < set.size(); ++index)
            scratch.write("set" + std::to_string(index + 1) + ".cab", set[index]);
        ScratchFolder out;
        auto extraction = extractCab(scratch / "set1.cab", out.path(), everything);
        ASSERT_TRUE(extraction) << extraction.message();
        const auto ours = test::filesBelow(out.path());
        // The spanning file is listed in all three cabinets but must come out once.
        EXPECT_EQ(ours.size(), 2u);
        EXPECT_EQ(asText(ours.at("spanning.txt")), spanning.data);
        EXPECT_EQ(ours, test::judgeExtracts("7zz", scratch / "set1.cab"));
    }
}

TEST(CabinetSet, AnEntryOfAContinuedFolderIsNotReadFromALaterCabinet)
{
    ScratchFolder scratch;
    const test::StoredEntry first{"first.txt", std::string(15000, 'f')};
    const test::StoredEntry spanning{"spanning.txt", std::string(90000, 's')};
    const test::StoredEntry later{"later.txt", std::string(3000, 'l')};
    const auto set = test::storedCabSet(first, spanning, {"set2.cab", "set3.cab"}, true, later);
    for (size_t index = 0; index < set.size(); ++index)
        scratch.write("set" + std::to_string(index + 1) + ".cab", set[index]);
    ScratchFolder out;
    auto extraction = extractCab(scratch / "set3.cab", out.path(), everything);
    // Reading the third cabinet alone succeeds. The folder's data begins two cabinets earlier, so
    // `later.txt` can't be located in it and is reported, while the tail of `spanning.txt` is
    // passed over without a problem of its own.
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_TRUE(test::filesBelow(out.path()).empty());
    ASSERT_EQ(extraction->problems.size(), 1u);
    EXPECT_NE(extraction->problems[0].find("later.txt"), std::string::npos);
}

TEST(CabinetSet, NextCabinetsAreFoundWithoutCaseAndOnlyAsBareNames)
{
    const test::StoredEntry first{"first.txt", std::string(15000, 'f')};
    const test::StoredEntry spanning{"spanning.txt", std::string(90000, 's')};
    // The files are written as set1.cab to set3.cab in all cases. In the second case a reader that
    // stripped the "../" would find set2.cab, so success there would mean the folder part was
    // ignored.
    const std::vector<SetCase> cases{
        {"found without case", {"SET2.CAB", "Set3.Cab"}},
        {"a name with a folder", {"../set2.cab", "set3.cab"}},
        {"a missing cabinet", {"set2.cab", "set9.cab"}},
    };
    for (const SetCase& setCase : cases) {
        ScratchFolder scratch;
        const auto set = test::storedCabSet(first, spanning, setCase.nextNames);
        for (size_t index = 0; index < set.size(); ++index)
            scratch.write("set" + std::to_string(index + 1) + ".cab", set[index]);
        ScratchFolder out;
        auto extraction = extractCab(scratch / "set1.cab", out.path(), everything);
        // Only the first case may succeed, and it is recognised by its first name.
        EXPECT_EQ(bool(extraction), setCase.nextNames[0] == "SET2.CAB") << setCase.name;
        if (extraction) {
            EXPECT_EQ(asText(readFile(out / "spanning.txt").value()), spanning.data);
        }
        // A failed extraction must not leave a partial file behind.
        EXPECT_FALSE(fs::exists(out / "spanning.txt") && !extraction) << setCase.name;
    }
}

// The parameter is the window size in bits: 10 gives 1024 bytes, so a frame of 32768 bytes runs
// through it 32 times, and 21 gives 2 MiB, more than the whole data.
class QuantumFixture : public testing::TestWithParam<int>
{
};

TEST_P(QuantumFixture, DecodesLike7zz)
{
    ScratchFolder scratch;
    const ByteBuffer data = mixedData(3 * 32768 + 999);
    const fs::path archive
        = scratch.write("quantum.cab", test::quantumCabinet("data.bin", data, GetParam()));
    ScratchFolder out;
    auto extraction = extractCab(archive, out.path(), everything);
    ASSERT_TRUE(extraction) << extraction.message();
    const auto ours = test::filesBelow(out.path());
    // 7zz is the only judge here, since bsdtar does not decode Quantum.
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours.begin()->second, data);
}

// The smallest window wraps many times within one frame.
INSTANTIATE_TEST_SUITE_P(Windows, QuantumFixture, testing::Values(10, 16, 21),
    [](const auto& info) { return "WindowBits" + std::to_string(info.param); });

using test::LzxBlock;
INSTANTIATE_TEST_SUITE_P(BlockKinds, LzxFixture,
    testing::Values(std::vector{LzxBlock::Verbatim}, std::vector{LzxBlock::Aligned},
        std::vector{LzxBlock::Uncompressed},
        std::vector{LzxBlock::Verbatim, LzxBlock::Aligned, LzxBlock::Uncompressed}),
    [](const auto& info) {
        // Joins the kinds in order, as in "VerbatimAlignedUncompressed". Test names must be unique
        // and made of letters and digits, which these are.
        std::string name;
        for (const LzxBlock block : info.param)
            name += block == LzxBlock::Verbatim ? "Verbatim"
                : block == LzxBlock::Aligned    ? "Aligned"
                                                : "Uncompressed";
        return name;
    });

} // namespace
} // namespace zel::archive
