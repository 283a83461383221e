#include "desktop/Scanner.h"

#include "base/SafeFile.h"
#include "magick/Image.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::desktop {

namespace {

// SANE's own test backend stands in for a scanner; scanimage, SANE's own program, is the judge.
TEST(Scanner, ScansAPageAsSanesOwnProgramDoes)
{
    const test::ScratchFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder / "dll.conf", asBytes("test\n")));
    ::setenv("SANE_CONFIG_DIR", folder.path().c_str(), 1);

    const auto devices = scanDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front().name, "test:0");
    chooseScanDevice("test:1");
    EXPECT_EQ(chosenScanDevice(), "test:1");

    auto page = scanPage();
    ASSERT_TRUE(page) << page.message();
    const ByteBuffer judged = test::judge("scanimage", {"-d", "test:1", "--format=pnm"});
    auto theirs = magick::Image::read(judged, {.coder = "PNM"});
    ASSERT_TRUE(theirs) << theirs.message();
    ASSERT_EQ(page->width(), theirs->width());
    ASSERT_EQ(page->height(), theirs->height());
    auto raster = theirs->toRaster(PixelKind::Rgb8);
    ASSERT_TRUE(raster) << raster.message();
    for (int y = 0; y < page->height(); y += 7)
        for (int x = 0; x < page->width(); x += 7)
            ASSERT_EQ(qGray(page->pixel(x, y)), raster->pixel(x, y).green) << x << "," << y;

    chooseScanDevice("test:no-such-device");
    EXPECT_FALSE(scanPage());
    chooseScanDevice({});
}

} // namespace

} // namespace zel::desktop
