/*
 * Develops synthetic sensor mosaics with the Comet and DC25 readers and checks picture sizes, the
 * spread of tones and the refusal of a changed header.
 */
#include "imageconv/camera/CameraRaw.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

std::string mosaic(int width)
{
    std::string samples;
    // Samples stay within 40 to 219. Odd rows add 60 and odd columns 30, so neighbours differ as
    // under a colour filter: row 1, column 1 gives 40 + 98 = 138.
    for (int row = 0; row < 243; ++row)
        for (int column = 0; column < width; ++column)
            samples += char(40 + (row * 3 + column * 5 + (row % 2) * 60 + (column % 2) * 30) % 180);
    return samples;
}

} // namespace

TEST(CameraRaw, DevelopsCometAndDc25Mosaics)
{
    // Without the signature the samples start at byte 5632, with it at 640 (6 + 634); the same
    // mosaic must give the same picture.
    const std::string withoutSignature = std::string(5632, '\0') + mosaic(512);
    const Raster comet = camera::readComet(asBytes(withoutSignature)).value();
    EXPECT_EQ(comet.width(), 500);
    EXPECT_EQ(comet.height(), 241);
    const std::string withSignature
        = std::string("COMET\0", 6) + std::string(634, '\0') + mosaic(512);
    EXPECT_EQ(camera::readComet(asBytes(withSignature)).value(), comet);

    std::string small(256 + 15424, '\0');
    small[0] = 'M';
    small[1] = 'M';
    // 320 is stored high byte first, as 1 and 64. Setting byte 551 to 1 further down turns it into
    // 257, which is refused.
    small[550] = char(320 >> 8);
    small[551] = char(320 & 0xFF);
    small += mosaic(256);
    const Raster dc25 = camera::readDc25(asBytes(small)).value();
    EXPECT_EQ(dc25.width(), 246);
    // Levels clip at both ends: some pixels are black and some white, and there are tones between.
    int dark = 0, light = 0, between = 0;
    for (const uint8_t sample : dc25.samples())
        (sample == 0 ? dark : sample == 255 ? light : between) += 1;
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    EXPECT_GT(between, dark + light);
    small[551] = 1;
    EXPECT_FALSE(camera::readDc25(asBytes(small)));
    // Short and flat files develop without failing.
    EXPECT_TRUE(camera::readComet(asBytes(std::string(6000, '\0'))));
    // One byte more than the 5632 before the samples, so the mosaic is a single sample.
    EXPECT_TRUE(camera::readComet(asBytes(std::string(5633, '\x7F'))));
}

} // namespace zel::imageconv
