// Every target that a list offers has a writer family; the few that depend on the source, the
// category or the row choose rightly.
#include "core/formats/TargetRoute.h"
#include "core/formats/Writers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel::core {

namespace {

// The whole text must match, as several rows can share a first word or an extension. The pointer
// leads into the target list itself, and null means that no row has this text.
const TargetRow* rowNamed(Category category, std::string_view text)
{
    const auto rows = targetRows(category);
    const auto found = std::ranges::find(rows, text, &TargetRow::text);
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

TEST(TargetRoute, EveryOfferedTargetHasARoute)
{
    // Resources is left out because it shares the rows of Images.
    for (const Category category :
        {Category::Audio, Category::Video, Category::Images, Category::Text}) {
        const auto rows = targetRows(category);
        for (size_t index = 0; index < rows.size(); ++index) {
            const TargetRow& row = rows[index];
            // The source is a PNG throughout, even for sound and film targets, so each row must
            // have a route whatever it is asked to convert. The path is put together from the
            // row's extension, which brings its own dot; no file is made for it.
            const TargetRequest request{
                "/out/name" + std::string(row.extension), category, FormatNumber::Png, &row};
            EXPECT_NE(targetRoute(request), Route::NoRule) << row.text;
        }
    }
}

TEST(TargetRoute, ChoosesBySourceCategoryAndRow)
{
    // These rows come in groups that write the same extension (.snd, .yuv and .img), so the
    // target's name alone cannot tell them apart.
    const TargetRow* dalet = rowNamed(Category::Audio, "SND - Dalet layer II");
    const TargetRow* rawSnd = rowNamed(Category::Audio, "SND - Raw unsigned PCM data");
    const TargetRow* abekas = rowNamed(Category::Images, "YUV - Abekas YUV");
    const TargetRow* ccir = rowNamed(Category::Images, "YUV - CCIR 601:4:1:1");
    const TargetRow* interleaf = rowNamed(Category::Images, "IIMG - Interleaf image");
    const TargetRow* gem = rowNamed(Category::Images, "IMG - GEM / Ventura");
    // In the cases below a null row means that no row was chosen. A text that is no longer in the
    // list must therefore stop the test here, or its case would quietly test something else.
    ASSERT_TRUE(dalet && rawSnd && abekas && ccir && interleaf && gem);
    struct Case
    {
        std::string target;
        Category category;
        FormatNumber source;
        const TargetRow* row;
        Route route;
    };
    // For .avi in the Video category the source decides: Mpeg goes to WholeFilm, Wav to
    // SoundIntoAvi and Png to Misc. The same Mpeg source under Images goes to Misc, so the
    // category counts too. For .snd the row decides, with MediaStreams for Dalet and SoundLibrary
    // for raw PCM. A name without an extension gives NoRule.
    const Case cases[] = {
        {"a.avi", Category::Video, FormatNumber::Mpeg, nullptr, Route::WholeFilm},
        {"a.avi", Category::Video, FormatNumber::Wav, nullptr, Route::SoundIntoAvi},
        {"a.avi", Category::Video, FormatNumber::Png, nullptr, Route::Misc},
        {"a.avi", Category::Images, FormatNumber::Mpeg, nullptr, Route::Misc},
        {"a.mp2", Category::Audio, FormatNumber::Wav, nullptr, Route::MpegLayer2},
        {"a.mp2", Category::Images, FormatNumber::Gif, nullptr, Route::MpegLayer2},
        {"a.mp2", Category::Video, FormatNumber::Avi, nullptr, Route::AviToMpeg},
        {"a.mp2", Category::Video, FormatNumber::Gif, nullptr, Route::ImageLibrary},
        {"a.mpg", Category::Audio, FormatNumber::Wav, nullptr, Route::MpegLayer2},
        {"a.mpg", Category::Video, FormatNumber::Wmv, nullptr, Route::WholeFilm},
        {"a.mpg", Category::Video, FormatNumber::Jpeg, nullptr, Route::ImageLibrary},
        {"a.snd", Category::Audio, FormatNumber::Wav, dalet, Route::MediaStreams},
        {"a.snd", Category::Audio, FormatNumber::Wav, rawSnd, Route::SoundLibrary},
        {"a.AIFF", Category::Audio, FormatNumber::Wav, nullptr, Route::SoundLibrary},
        {"a.adxx", Category::Audio, FormatNumber::Wav, nullptr, Route::SoundLibrary},
        {"a.yuv", Category::Images, FormatNumber::Png, abekas, Route::ImageConverter},
        {"a.yuv", Category::Images, FormatNumber::Png, ccir, Route::ImageLibrary},
        {"a.img", Category::Images, FormatNumber::Png, interleaf, Route::ImageConverter},
        {"a.img", Category::Images, FormatNumber::Png, gem, Route::ImageConverter},
        {"a.psk", Category::Images, FormatNumber::Png, nullptr, Route::ImageLibrary},
        {"a.mpc", Category::Images, FormatNumber::Png, nullptr, Route::Misc},
        {"a.mrf", Category::Images, FormatNumber::Png, nullptr, Route::ImageConverter},
        {"a.tta", Category::Audio, FormatNumber::Wav, nullptr, Route::MediaStreams},
        {"a.wv", Category::Audio, FormatNumber::Wav, nullptr, Route::MediaStreams},
        {"a", Category::Images, FormatNumber::Png, nullptr, Route::NoRule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetRoute({c.target, c.category, c.source, c.row}), c.route) << c.target;
    // The checked form reports an unknown extension as a failed result, so its caller need not
    // compare with NoRule.
    EXPECT_FALSE(checkedTargetRoute({"/out/a.nosuch", Category::Images}));
}

TEST(Writers, ARowIsAvailableWhenItsWriterIs)
{
    // The registry starts empty, so whatever is available before the first add needs no
    // registration: PNG does not, FPX and SWF do.
    WriterRegistry writers;
    const TargetRow& png = *rowNamed(Category::Images, "PNG - Portable Network Graphic");
    const TargetRow& fpx = *rowNamed(Category::Images, "FPX - Kodak Flashpix");
    const TargetRow& swf = *rowNamed(Category::Images, "SWF - Shockwave Flash");
    EXPECT_TRUE(isAvailable(png, writers));
    EXPECT_FALSE(isAvailable(fpx, writers));
    EXPECT_FALSE(isAvailable(swf, writers));
    // A writer can be registered with a condition. While that returns false the row stays
    // unavailable, although its writer's name is known.
    writers.add(std::string(swf.writer.name), [] { return false; });
    EXPECT_FALSE(isAvailable(swf, writers)) << "its program is missing";
    // Adding the same name again, now without a condition, overrides the earlier entry, and a
    // writer without a condition counts as present.
    writers.add(std::string(swf.writer.name));
    EXPECT_TRUE(isAvailable(swf, writers));
}

} // namespace zel::core
