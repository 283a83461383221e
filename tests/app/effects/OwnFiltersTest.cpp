/*
 * Covers the filter file, the arithmetic on pixels and the reading of typed numbers, without a
 * dialog. The file gives each saved filter a numbered section, and removing one marks its section
 * instead of freeing it, so numbers are not handed out again.
 */
#include "effects/filters/OwnFilters.h"
#include "support/TestSupport.h"

#include "base/ProfileFile.h"

#include <gtest/gtest.h>

namespace zel::effects {

TEST(OwnFilterFile, SavesInTheFirstFreeSectionAndKeepsDeletedOnesTaken)
{
    test::ScratchFolder folder;
    const OwnFilterFile file(folder / "ownfilters.ini");
    // The name has 60 characters and comes back cut to 49. The multiplier of 0 is not stored
    // either, because a 3 x 3 filter works by its kernel.
    OwnFilter edges{3, 5, std::string(60, 'e'), 0, 1, 0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}};
    EXPECT_EQ(file.save(edges).value(), 1);
    ASSERT_TRUE(file.remove(1));
    EXPECT_TRUE(file.list().value().empty());
    // Section 1 is empty to list() but still taken, so the next filter goes to 2.
    EXPECT_EQ(file.save(edges).value(), 2);
    const auto listed = file.list().value();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].section, 2);
    EXPECT_EQ(listed[0].name.size(), 49u);
    const OwnFilter back = file.read(2).value();
    EXPECT_EQ(back.kernel, edges.kernel);
    EXPECT_EQ(back.multiplier, -1); // not written for a 3 x 3 filter
    EXPECT_EQ(typeName(3, back.type), "滚边");
    const ProfileFile written = ProfileFile::load(folder / "ownfilters.ini").value();
    // Read from the raw file: a name of -1 is the mark of a removed filter.
    EXPECT_EQ(written.text("001", "name"), "-1");
    // L22 is row 2, column 2, counted from 1: the centre, kernel[4].
    EXPECT_EQ(written.text("002", "L22"), "8");
    EXPECT_EQ(written.text("002", "matrix"), "3");
}

TEST(OwnFilterFile, SaysSoWhenAllPlacesAreTaken)
{
    test::ScratchFolder folder;
    const OwnFilterFile file(folder / "ownfilters.ini");
    const OwnFilter lighter{1, 4, "lighter", 1, 1, 32, {}};
    for (int i = 1; i <= maximumSavedFilters; ++i)
        ASSERT_EQ(file.save(lighter).value(), i);
    // One more than maximumSavedFilters must fail rather than replace a saved filter.
    EXPECT_FALSE(file.save(lighter));
}

TEST(OwnFilters, RunOnColourOnlyAndStretchTheHistogram)
{
    Raster picture = Raster::create(4, 3, PixelKind::Rgba8).value();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(
                x, y, Rgba{uint8_t(100 + x * 10), uint8_t(110 + y * 10), 120, uint8_t(50 + x)});
    // The type row selects the stretch; multiplier and divisor are both 0 and play no part.
    OwnFilter histogram{1, histogramPresetRow, "", 0, 0, 0, {}};
    const Raster stretched = runOwnFilter(picture, histogram);
    EXPECT_EQ(stretched.pixel(0, 0).red, 0);
    EXPECT_EQ(stretched.pixel(3, 0).red, 255);
    // The colours run from 100 to 130, so 110 becomes (110 - 100) * 255 / 30 = 85. Alpha, 50 to
    // 53, would move the lower end if it were counted.
    EXPECT_EQ(stretched.pixel(1, 0).red, 85);
    EXPECT_EQ(stretched.pixel(2, 0).alpha, 52);
    OwnFilter negative{1, 5, "", -1, 1, 255, {}};
    // The pixel is 110, 120, 120 with alpha 51: each colour is taken from 255 and alpha stays.
    EXPECT_EQ(runOwnFilter(picture, negative).pixel(1, 1), (Rgba{145, 135, 135, 51}));
    // Large numbers clamp instead of wrapping round.
    OwnFilter huge{1, 0, "", fieldNumber("999999999"), 1, 0, {}};
    EXPECT_EQ(runOwnFilter(picture, huge).pixel(1, 1).red, 255);
}

TEST(OwnFilters, ReadTypedNumbersWithSignsAndBlanks)
{
    EXPECT_EQ(fieldNumber(" -128"), -128);
    EXPECT_EQ(fieldNumber("+32"), 32);
    EXPECT_EQ(fieldNumber("abc"), 0);
    // Too large for an int, so it stops at the largest one.
    EXPECT_EQ(fieldNumber("99999999999"), 2147483647);
}

} // namespace zel::effects
