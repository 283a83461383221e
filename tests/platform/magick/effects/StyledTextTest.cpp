/*
 * Draws short texts through styledText and judges the pixels. The tests compare two rasters from
 * drawn, or let inked count how far one departs from its opaque white ground of 120 by 40.
 */
#include "magick/effects/StyledText.h"

#include <gtest/gtest.h>

namespace zel::magick::effects {

namespace {

Raster drawn(const std::string& text, TextStyle style = TextStyle::Plain)
{
    TextPicture request;
    request.text = text;
    request.family = "DejaVu Sans";
    request.pointSize = 20;
    request.width = 120;
    request.height = 40;
    request.background = Rgba{255, 255, 255, 255};
    request.style = style;
    return styledText(request).value().toRaster().value();
}

// Compares with the very background that drawn sets, alpha included, so the two must change
// together.
int inked(const Raster& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) != Rgba{255, 255, 255, 255};
    return count;
}

} // namespace

TEST(StyledText, DrawsTheTextAsItStands)
{
    // Escapes, quotes and file references stay characters: "%w" is not the picture's width.
    EXPECT_FALSE(drawn("%w") == drawn("120"));
    EXPECT_GT(inked(drawn("it's \"@/etc/passwd\"")), 50);
    EXPECT_FALSE(drawn("Ab") == drawn("Ab", TextStyle::Outline));
}

TEST(StyledText, EveryStyleDrawsAndTurns)
{
    // Plain ends the range, so a style numbered after it would go untested.
    for (int style = 0; style <= int(TextStyle::Plain); ++style) {
        const Raster picture = drawn("Zel", TextStyle(style));
        EXPECT_EQ(picture.width(), 120) << style;
        EXPECT_GT(inked(picture), 30) << style;
    }
    TextPicture turned;
    turned.text = "Zel";
    turned.family = "DejaVu Sans";
    turned.width = 100;
    turned.height = 20;
    turned.angle = 90;
    const Image picture = styledText(turned).value();
    // A quarter turn swaps the sides: 100 by 20 comes back as 20 by 100.
    EXPECT_EQ(picture.width(), 20);
    EXPECT_EQ(picture.height(), 100);
    EXPECT_FALSE(styledText(TextPicture{}));
}

} // namespace zel::magick::effects
