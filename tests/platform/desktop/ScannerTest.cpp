/*
 * Scans a page from SANE's test backend through scanPage and compares it pixel by pixel with what
 * scanimage gets from the same device. The settings folder has to be written and named in the
 * environment before the first call into SANE.
 */
#include "desktop/Scanner.h"

#include "base/SafeFile.h"
#include "magick/Image.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::desktop {

namespace {

void configure(const test::ScratchFolder& folder, bool threePass)
{
    // dll.conf lists the backends SANE loads; naming just one keeps real scanners out of the
    // device list.
    ASSERT_TRUE(writeFileAtomically(folder / "dll.conf", asBytes("test\n")));
    // An area of 80 x 100 mm at 50 dots an inch is about 157 x 197 pixels, small enough to compare
    // point by point.
    const std::string options = std::string("number_of_devices 2\nmode Color\ndepth 8\n")
        + "three-pass " + (threePass ? "true" : "false")
        + "\nresolution 50.0\ntest-picture \"Color pattern\"\n"
          "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n";
    ASSERT_TRUE(writeFileAtomically(folder / "test.conf", asBytes(options)));
    ::setenv("SANE_CONFIG_DIR", folder.path().c_str(), 1);
}

// SANE's own test backend stands in for a scanner, in one pass or in three; scanimage, SANE's
// own program, is the judge. SANE reads its settings once a process, and each test has its own.
void scansAsSanesOwnProgram(bool threePass)
{
    {
        const test::ScratchFolder folder;
        configure(folder, threePass);
        const auto devices = scanDevices();
        ASSERT_EQ(devices.size(), 2u);
        EXPECT_EQ(devices.front().name, "test:0");
        // The second device is chosen, so that falling back on the first would show.
        chooseScanDevice("test:1");
        EXPECT_EQ(chosenScanDevice(), "test:1");

        auto page = scanPage();
        ASSERT_TRUE(page) << page.message();
        const ByteBuffer judged = test::judge("scanimage", {"-d", "test:1", "--format=pnm"});
        auto theirs = magick::Image::read(judged, {.coder = "PNM"});
        ASSERT_TRUE(theirs) << theirs.message();
        // Equal sizes are needed before the loop, which uses the page's bounds to index both
        // pictures.
        ASSERT_EQ(page->width(), theirs->width());
        ASSERT_EQ(page->height(), theirs->height());
        ASSERT_GT(page->width(), 100);
        auto raster = theirs->toRaster(PixelKind::Rgb8);
        ASSERT_TRUE(raster) << raster.message();
        for (int y = 0; y < page->height(); ++y)
            for (int x = 0; x < page->width(); ++x) {
                const QRgb ours = page->pixel(x, y);
                const Rgba judge = raster->pixel(x, y);
                ASSERT_EQ(qRed(ours), judge.red) << x << "," << y;
                ASSERT_EQ(qGreen(ours), judge.green) << x << "," << y;
                ASSERT_EQ(qBlue(ours), judge.blue) << x << "," << y;
            }
    }
    // An unknown name must make the scan fail rather than pick another device.
    chooseScanDevice("test:no-such-device");
    EXPECT_FALSE(scanPage());
    // The choice outlives the call that made it, so it is cleared at the end.
    chooseScanDevice({});
}

TEST(Scanner, ScansAColourPageInOnePass)
{
    scansAsSanesOwnProgram(false);
}

// In three passes SANE delivers red, green and blue as separate frames, which scanPage has to join
// before its pixels can match.
TEST(Scanner, ScansAColourPageInThreePasses)
{
    scansAsSanesOwnProgram(true);
}

} // namespace

} // namespace zel::desktop
