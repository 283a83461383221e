/*
 * Takes the styled text dialog through its order of use: set text, font and style, call test() to
 * make the picture, then save or accept it. Saving before a test gives an empty name instead of a
 * file.
 */
#include "effects/text/StyledTextDialog.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

namespace zel::effects {

TEST(StyledTextDialog, TestsWithTheBackgroundAndSavesARealGif)
{
    test::ScratchFolder folder;
    StyledTextDialog dialog(QString::fromStdString(folder.path().string()), nullptr);
    EXPECT_TRUE(dialog.saveGif().isEmpty()); // nothing made yet
    // Mixes a Chinese character, an apostrophe and a percent sign, which ImageMagick can read as
    // the start of an escape.
    dialog.setText(QStringLiteral("它's 100%"));
    dialog.setFamily(QStringLiteral("DejaVu Sans"));
    dialog.setStyle(magick::effects::TextStyle::Outline);
    ASSERT_TRUE(dialog.test());
    const QString gif = dialog.saveGif();
    ASSERT_FALSE(gif.isEmpty());
    auto saved = magick::Image::readFile(gif.toStdString());
    ASSERT_TRUE(saved);
    // The format is taken from the file read back, not from its name.
    EXPECT_EQ(saved->format(), "GIF");
    EXPECT_EQ(dialog.request(10, 10).background, dialog.request(10, 10).colour);
    dialog.accept();
    EXPECT_EQ(dialog.result().size(), QSize(400, 400));
}

} // namespace zel::effects
