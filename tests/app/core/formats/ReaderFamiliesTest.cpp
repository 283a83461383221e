// The family tests send an uncommon picture to its reader by extension and, where the extension
// leaves it open, by the file's first bytes; a file that cannot be opened is never taken by
// content.
#include "core/formats/ReaderFamilies.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::core {

TEST(ReaderFamilies, TakeByExtensionAndFirstBytes)
{
    test::ScratchFolder folder;
    const ByteBuffer ppm
        = test::judge(test::convertProgram(), {"-size", "8x6", "gradient:red-blue", "ppm:-"});
    const auto ilbm = folder.write("amiga.iff", test::judge("ppmtoilbm", {}, ppm));
    const auto pbmChunk = folder.write("brush.iff", std::string("FORM\0\0\0\x20PBM BMHD", 16));
    const auto sims = folder.write("sims.iff", std::string("IFF FILE 2.5:TYPE FOLLOWED BY SIZE"));
    const auto emptyTmb = folder.write("empty.tmb", std::string());
    const auto bitmapTmb = folder.write("bitmap.tmb", std::string("BM\0\0", 4));
    struct Case
    {
        std::filesystem::path path;
        ReaderFamily family;
        bool reads;
    };
    const Case cases[] = {
        {ilbm, ReaderFamily::Misc, false},
        {pbmChunk, ReaderFamily::Misc, false},
        {sims, ReaderFamily::Misc, true},
        {emptyTmb, ReaderFamily::Misc, true},
        {bitmapTmb, ReaderFamily::Misc, false},
        {"/none/a.tmb", ReaderFamily::Misc, false},
        {"/none/a.icns", ReaderFamily::Misc, true},
        {"/none/a.tiff", ReaderFamily::Misc, false},
        {"/none/a.ANIM", ReaderFamily::AnimatedCursor, true},
        {"/none/a.ani", ReaderFamily::Misc, false},
        {"/none/a.cur", ReaderFamily::AnimatedCursor, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readsFile(c.family, c.path), c.reads) << c.path;
}

} // namespace zel::core
