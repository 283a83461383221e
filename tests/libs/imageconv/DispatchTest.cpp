/*
 * Checks how a converter is chosen from file names and, for some extensions, from content, and
 * that the table of formats agrees with that choice. pairConverter decides from a source and a
 * target path, viewConverter from one path and the bytes handed to it. zPBM and seePBM are then
 * run on real files to cover the whole route, the first writing a target file and the second
 * returning a picture in memory. The last tests compare the extensions of the dispatchers with the
 * rows of formats() and feed noise to every reader in it.
 */
#include "imageconv/dispatch/Dispatch.h"
#include "imageconv/Formats.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel::imageconv {

struct PairCase
{
    const char* source;
    const char* target;
    const char* converter; // empty: no row matches
};

class PairDispatcher : public testing::TestWithParam<PairCase>
{
};

TEST_P(PairDispatcher, ChoosesTheFirstMatchingRow)
{
    test::ScratchFolder folder;
    // The path is only put together and no file is written, so each row of the table must be
    // decided by the two names alone.
    const auto source = folder / GetParam().source;
    Status problem;
    const Converter* converter = pairConverter(source, folder / GetParam().target, problem);
    // Compared as a string_view because comparing the const char pointers would test addresses,
    // not text.
    if (std::string_view(GetParam().converter).empty()) {
        EXPECT_EQ(converter, nullptr);
        EXPECT_FALSE(problem);
    } else {
        ASSERT_NE(converter, nullptr) << problem.message();
        EXPECT_EQ(converter->name, GetParam().converter);
    }
}

// Case is ignored, and a longer extension may still match: .ppmxy counts as .ppm. Others must
// match exactly: .hf and .gl have a row, .hfx and .glx have none, and .pi and .pi1 lead to
// different converters. The target counts as well: .pic gives PNMtoPSION towards .pic but
// BIORADtoPGM towards .pgm.
INSTANTIATE_TEST_SUITE_P(Rows, PairDispatcher,
    testing::Values(PairCase{"a.PPM", "b.JLS", "PPMtoJLS"},
        PairCase{"a.ppmxy", "b.prf", "PPMtoPRF"}, PairCase{"noextension", "b.sff", "PBMtoSFF"},
        PairCase{"a.pi", "b.ppm", "JPNtoPPM"}, PairCase{"a.pi1", "b.ppm", "DEGAStoPPM"},
        PairCase{"a.pi3", "b.pbm", "pi3topbm"}, PairCase{"a.txt", "b.gif", ""},
        PairCase{"a.pic", "b.pic", "PNMtoPSION"}, PairCase{"a.pic", "b.pgm", "BIORADtoPGM"},
        PairCase{"a.pbm", "b.ngg", "pbmtonokia"}, PairCase{"a.fax", "b.pbm", "FAXtoPBM"},
        PairCase{"a.hf", "b.pgm", "HFtoPGM"}, PairCase{"a.hfx", "b.pgm", ""},
        PairCase{"a.glx", "b.ppm", ""}, PairCase{"a.gl", "b.ppm", "GRASPtoPPM"},
        PairCase{"a.bpx", "b.ppm", "HIRtoPPM"}, PairCase{"a.roq", "b.ppm", "ROQtoPPM"},
        PairCase{"a.btpc", "b.ppm", "BTPCtoPPM"}),
    [](const auto& info) {
        // Both names go into the test name because gtest needs unique names and a.pic occurs as a
        // source more than once.
        return test::caseName(std::string(info.param.source) + " to " + info.param.target);
    });

TEST(PairDispatcher, TellsArtAndPicFilesApartByContent)
{
    test::ScratchFolder folder;
    // Both .art files hold nothing but zero bytes, so their lengths alone, 32512 against 100, lead
    // to different converters.
    const auto art = folder.write("a.art", std::string(32512, '\0'));
    const auto other = folder.write("b.art", std::string(100, '\0'));
    Status problem;
    EXPECT_EQ(pairConverter(art, folder / "x.ppm", problem)->name, "DEGAStoPPM");
    EXPECT_EQ(pairConverter(other, folder / "x.ppm", problem)->name, "HPItoPPM");
    const auto shortPic = folder.write("c.pic", std::string(100, 'x'));
    EXPECT_EQ(pairConverter(shortPic, folder / "x.ppm", problem)->name, "JPNtoPPM");
    // From .pic to .ppm the content is needed, so a source that does not exist gives no converter
    // and a failed status.
    EXPECT_EQ(pairConverter(folder / "missing.pic", folder / "x.ppm", problem), nullptr);
    EXPECT_FALSE(problem);
    // The two leading bytes make the difference here; the file of 100 x characters above went to
    // JPNtoPPM.
    const auto pictor = folder.write("d.pic", "\x34\x12" + std::string(300, '\0'));
    EXPECT_EQ(pairConverter(pictor, folder / "x.ppm", problem)->name, "PICTORtoPPM");
}

TEST(ViewDispatcher, MatchesExtensionsAsItsTableSays)
{
    // Passes no content, so the extension alone decides, and turns a null result into an empty
    // string that can be compared like a name.
    const auto name = [](const char* path) {
        const Converter* converter = viewConverter(path, {});
        return converter ? std::string(converter->name) : std::string();
    };
    // The pair dispatcher is stricter: there .hfx finds no row.
    EXPECT_EQ(name("x.hfz"), "HFtoPGM"); // three characters compared
    EXPECT_EQ(name("x.ljpeg"), "LJPGtoPPM");
    EXPECT_EQ(name("x.MKI"), "JPNtoPPM");
    EXPECT_EQ(name("x.pix"), "PIXtoPPM");
    EXPECT_EQ(name("x.pgx"), "");
    EXPECT_EQ(name("noextension"), "");
    // The path names no file on disk; the start of the bytes passed in selects the PSION
    // converter. The explicit length 6 makes the header independent of a closing zero.
    const std::string psion = std::string("PIC\xDC\x30\x30", 6) + std::string(250, '\0');
    EXPECT_EQ(viewConverter("x.pic", asBytes(psion))->name, "PSIONtoPBM");
}

TEST(ViewDispatcher, RefusesUnknownExtensionsAndRoqCallsForOtherFiles)
{
    test::ScratchFolder folder;
    const auto text = folder.write("notes.txt", "hello");
    // The file exists and can be read, so the refusal comes from its extension or content and not
    // from a missing file.
    EXPECT_FALSE(seePBM(text));
    EXPECT_FALSE(seeMultiPBM(text, 1));
}

// netpbm's own conversions through both dispatchers: a bitmap to an MGR file and back.
TEST(NetpbmRoutes, ConvertBothWaysAndRefuseWhatTheProgramRefuses)
{
    test::ScratchFolder folder;
    // A width of 21 is two full bytes and 5 bits, so the round trip also covers rows whose last
    // byte is only partly used.
    const Raster bitmap = test::testPicture(21, 9, PixelKind::Bit);
    const auto source = folder.write("in.pbm", asBytes(pnm::write(bitmap)));
    ASSERT_TRUE(zPBM(source, folder / "out.mgr"));
    ASSERT_TRUE(zPBM(folder / "out.mgr", folder / "back.pbm"));
    auto back = readFile(folder / "back.pbm");
    ASSERT_TRUE(back);
    EXPECT_EQ(pnm::read(asBytes(*back)).value(), bitmap);
    // The same MGR file goes through the view dispatcher, which must give the same bitmap as the
    // pair dispatcher did.
    auto blob = seePBM(folder / "out.mgr");
    ASSERT_TRUE(blob) << blob.message();
    EXPECT_EQ(pnm::read(asBytes(blob->bytes)).value(), bitmap);

    // A damaged source fails and leaves the target untouched.
    const auto damaged = folder.write("bad.mgr", "yz123");
    // The target holds text beforehand, so that a file emptied or removed by the failed conversion
    // would be noticed.
    const auto target = folder.write("kept.pbm", "old");
    EXPECT_FALSE(zPBM(damaged, target));
    EXPECT_EQ(asText(asBytes(readFile(target).value())), "old");
}

TEST(Formats, ListsOnlyWhatTheLibraryHolds)
{
    // The lookup takes the extension with its dot and ignores case.
    const Format* mgr = findFormat(".MGR");
    ASSERT_NE(mgr, nullptr);
    EXPECT_NE(mgr->read, nullptr);
    EXPECT_NE(mgr->write, nullptr);
    for (const Format& format : formats())
        EXPECT_TRUE(format.read || format.write) << format.extension;
    EXPECT_EQ(findFormat(".txt"), nullptr);
    // Each codec's file adds its own rows, so two of them could claim one extension.
    const auto twice = std::ranges::adjacent_find(formats(), {}, &Format::extension);
    // adjacent_find compares neighbours only, so this check relies on formats() placing equal
    // extensions side by side. The message reads the found row only when the check fails, so the
    // end iterator is not dereferenced on success.
    EXPECT_EQ(twice, formats().end()) << twice->extension << " has two rows";
}

// The picture loader and the writer table see the library through its table of formats, so every
// extension that the dispatchers read or write needs its row there, with the same converter; so
// do the longer names that the program lists and the dispatchers' four-character tests take.
TEST(Formats, HoldEveryExtensionTheDispatchersReadAndWrite)
{
    for (const std::string_view extension : {".001", ".16", ".411", ".48", ".a64", ".aas", ".adt",
             ".af1", ".af2", ".afl", ".ami", ".art", ".atk", ".bbm", ".bet", ".bfl", ".bfx", ".bin",
             ".bml", ".bp", ".bru", ".bs", ".btp", ".btpc", ".can", ".cdu", ".cel", ".cen", ".cg3",
             ".cmt", ".cmu", ".cwg", ".dd", ".doo", ".drz", ".edr", ".efx", ".escp", ".f01", ".f96",
             ".fac", ".fax", ".fcp", ".ffl", ".fgs", ".fit", ".fits", ".fli", ".flp", ".flx",
             ".fp2", ".fpt", ".fs", ".fts", ".fxd", ".fxo", ".fxr", ".fxs", ".gb", ".gbr", ".gcd",
             ".gd2", ".gig", ".gih", ".gl", ".gli", ".gould", ".grb", ".gro", ".gun", ".hbm",
             ".hed", ".hf", ".him", ".hip", ".hir", ".hpi", ".hsi", ".ico", ".icon", ".iff", ".ifl",
             ".iimg", ".ikl", ".img", ".inf", ".info", ".iph", ".ipt", ".ish", ".jet", ".jls",
             ".jtf", ".k25", ".kla", ".kmi", ".koa", ".lff", ".lis", ".ljp", ".ljpg", ".lmb",
             ".lss", ".mac", ".mag", ".mda", ".mdp", ".mgr", ".mki", ".ml1", ".mon", ".mpi", ".mrf",
             ".ngg", ".nitf", ".nol", ".ntf", ".oaz", ".ocp", ".p64", ".pac", ".pbitm", ".pdb",
             ".pfm", ".pg", ".phs", ".pi", ".pi1", ".pi2", ".pi3", ".pic", ".pix", ".pk", ".pmg",
             ".pnt", ".pr", ".prd", ".prf", ".psm", ".q4", ".qrt", ".ric", ".roq", ".rpm", ".sar",
             ".sci", ".scr", ".sir", ".sld", ".smf", ".spc", ".spu", ".tap", ".tdi", ".tef", ".tzx",
             ".vfx", ".vic", ".vid", ".vpb", ".wfx", ".xfx", ".xim", ".xwd", ".ybm", ".yuv",
             ".zeiss", ".zxs", ".bfli", ".brush", ".grob", ".hips", ".ifli", ".lispm"}) {
        const Format* format = findFormat(extension);
        // The pointer is tested before its read member, so an extension without any row is
        // reported like one without a reader, and the loop goes on to the next.
        EXPECT_TRUE(format && format->read) << extension << " has no reader";
    }
    // Separate from the list above because reading and writing do not cover the same extensions:
    // .eps and .sff are listed only here.
    for (const std::string_view extension : {".atk", ".bin", ".cmu", ".eps", ".fac", ".hf", ".iimg",
             ".jls", ".koa", ".lff", ".mac", ".mag", ".mda", ".mgr", ".mif", ".mir", ".neo", ".ngg",
             ".nol", ".pbitm", ".pi1", ".pi3", ".pic", ".pix", ".prf", ".sff", ".sfi", ".sir",
             ".six", ".spu", ".tap", ".xwd", ".yuv"}) {
        const fs::path target = "target" + std::string(extension);
        Status problem;
        const Converter* converter = pairConverter("source.pbm", target, problem);
        // Some targets have a row only for one kind of source, so .ppm is tried when .pbm finds
        // nothing. Where both would match, the .pbm row is the one that the table of formats must
        // agree with.
        if (!converter)
            converter = pairConverter("source.ppm", target, problem);
        ASSERT_NE(converter, nullptr) << extension;
        const Format* format = findFormat(extension);
        ASSERT_TRUE(format && format->write) << extension << " has no writer";
        // Having some writer is not enough: both tables must hold the same one, or the result
        // would depend on which table a caller goes through.
        EXPECT_EQ(format->write, converter->write)
            << extension << " is written by another converter";
    }
}

} // namespace zel::imageconv

namespace zel::imageconv {

// Every reader of the table refuses or survives empty, short and random files.
TEST(Formats, EveryReaderSurvivesGarbage)
{
    std::string noise;
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits, and bits 16 to 23 are used because the low bits of such a
    // generator repeat quickly. The first step gives 3548745448, whose byte is 0x85.
    uint32_t seed = 11;
    for (int index = 0; index < 4000; ++index) {
        seed = seed * 1103515245 + 12345;
        noise += char(seed >> 16);
    }
    for (const Format& format : formats()) {
        // Rows that can only write have a null reader.
        if (!format.read)
            continue;
        // Covers an empty file, one of 7 bytes, one of 300 and all 4000. Results are dropped
        // because either a picture or an error is acceptable; only a crash, a hang or an escaping
        // exception fails the test.
        for (const size_t length : {size_t(0), size_t(7), size_t(300), noise.size()})
            (void)format.read(asBytes(std::string_view(noise).substr(0, length)));
    }
}

} // namespace zel::imageconv
