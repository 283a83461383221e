// Each caller sends an uncommon picture to the reader family that its fixed order finds first.
#include "core/formats/ReaderFamilies.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::core {

TEST(ReaderFamilies, TheFirstFamilyOfTheCallersOrderTakesTheFile)
{
    test::ScratchFolder folder;
    const ByteBuffer ppm
        = test::judge(test::convertProgram(), {"-size", "8x6", "gradient:red-blue", "ppm:-"});
    const auto ilbm = folder.write("amiga.iff", test::judge("ppmtoilbm", {}, ppm));
    const auto pbmChunk = folder.write("brush.iff", std::string("FORM\0\0\0\x20PBM BMHD", 16));
    const auto sims = folder.write("sims.iff", std::string("IFF FILE 2.5:TYPE FOLLOWED BY SIZE"));
    const auto emptyTmb = folder.write("empty.tmb", std::string());
    struct Case
    {
        std::filesystem::path path;
        std::span<const ReaderFamily> order;
        ReaderFamily family;
    };
    const Case cases[] = {
        {ilbm, viewerOrder(), ReaderFamily::Gbm},
        {pbmChunk, viewerOrder(), ReaderFamily::ImageConverter},
        {sims, viewerOrder(), ReaderFamily::Misc},
        {emptyTmb, printOrder(), ReaderFamily::Misc},
        {"/none/a.tmb", printOrder(), ReaderFamily::None},
        {"/none/a.ANIM", viewerOrder(), ReaderFamily::AnimatedCursor},
        {"/none/a.dds", viewerOrder(), ReaderFamily::Devil},
        {"/none/a.dds", printOrder(), ReaderFamily::None},
        {"/none/a.r8", thumbnailOrder(), ReaderFamily::AnyToBmps},
        {"/none/a.fits", viewerOrder(), ReaderFamily::ImageConverter},
        {"/none/a.tiff", viewerOrder(), ReaderFamily::None},
        {"/none/a.ljpeg", viewerOrder(), ReaderFamily::ImageConverter},
        {"/none/a.hr", viewerOrder(), ReaderFamily::ImageConverter},
        {"/none/a.hrz", viewerOrder(), ReaderFamily::None},
        {"/none/a.hru", viewerOrder(), ReaderFamily::None},
        {"/none/a.icns", viewerOrder(), ReaderFamily::Misc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readerFamily(c.path, c.order), c.family) << c.path;
}

} // namespace zel::core
