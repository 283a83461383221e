/*
 * Checks option words, conversion and thumbnails of the shell functions. The conversion tests make
 * a 64x48 picture in a scratch folder, build settings from a target extension, convert, and have
 * ImageMagick's identify read the written file back. The expected values follow from the picture's
 * size and its red-to-blue gradient.
 */
#include "shell/magick/ShellMagick.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zel::shell {
namespace {

namespace fs = std::filesystem;

struct OptionCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Enhancements enhancements;
    std::vector<std::string> words;
};

class EnhancementWords : public testing::TestWithParam<OptionCase>
{
};

TEST_P(EnhancementWords, AreTheOptionsAsked)
{
    EXPECT_EQ(enhancementOptions(GetParam().enhancements), GetParam().words);
}

// Sets the size fields alone and leaves the colour choice at its default, so no -colorspace is
// expected. The filter is an index: 9 gives Lanczos, 2 Box and 14 Triangle.
Enhancements resize(int width, int height, bool keepAspect, int filter = 9)
{
    Enhancements enhancements;
    enhancements.resize = true;
    enhancements.width = width;
    enhancements.height = height;
    enhancements.keepAspect = keepAspect;
    enhancements.filter = filter;
    return enhancements;
}

// Short rows fill Enhancements by position: {0} sets the colour choice alone, and {2, false, 30,
// 20} carries a size with resize off, so no words come out. The mark in 30x20! forces both sides;
// a zero side is left out, and ImageMagick derives it from the other.
INSTANTIATE_TEST_SUITE_P(Cases, EnhancementWords,
    testing::Values(
        // Never confirmed: the dialog's defaults, which change nothing.
        OptionCase{"Defaults", {}, {}}, OptionCase{"Grey", {0}, {"-colorspace", "gray"}},
        OptionCase{"Cmyk", {8}, {"-colorspace", "cmyk"}},
        OptionCase{"OutOfRangeIsClamped", {42}, {"-colorspace", "cmyk"}},
        OptionCase{
            "ForcedSize", resize(30, 20, false), {"-filter", "Lanczos", "-resize", "30x20!"}},
        OptionCase{"KeptAspect", resize(30, 20, true, 2), {"-filter", "Box", "-resize", "30x20"}},
        OptionCase{"ZeroHeightFollowsWidth", resize(30, 0, false),
            {"-filter", "Lanczos", "-resize", "30x"}},
        OptionCase{"ZeroWidthFollowsHeight", resize(0, 12, false, 14),
            {"-filter", "Triangle", "-resize", "x12"}},
        OptionCase{"NoSizeNoResize", resize(0, 0, false), {}},
        OptionCase{"UncheckedSizeIgnored", {2, false, 30, 20}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string identify(const fs::path& file, const std::string& format)
{
    const ByteBuffer out = test::judge("identify", {"-format", format, file.string()});
    return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

// Red is the top row and blue the bottom one. The PNG24: prefix fixes the format as 8-bit RGB.
fs::path makePicture(const test::ScratchFolder& folder, const std::string& name)
{
    const fs::path file = folder / name;
    test::judge(
        test::convertProgram(), {"-size", "64x48", "gradient:red-blue", "PNG24:" + file.string()});
    return file;
}

// The settings keep a target as its index in shellTargets(). The extension must be spelt as it is
// there, dot included; without a match, -1 goes into the settings.
int targetIndex(std::string_view extension)
{
    const auto targets = shellTargets();
    for (size_t index = 0; index < targets.size(); ++index)
        if (targets[index].extension == extension)
            return int(index);
    return -1;
}

core::Settings shellSettings(std::string_view extension, bool sameFolder, bool activate)
{
    core::Settings settings;
    settings.shell.imageType = targetIndex(extension);
    settings.shell.sameFolder = sameFolder ? 1 : 0;
    settings.shell.activate = activate ? 1 : 0;
    return settings;
}

TEST(ShellConversion, WritesTheChosenTargetWithTheEnhancements)
{
    const test::ScratchFolder folder;
    // A command shell would split or expand this name; it must come out unchanged but for its
    // extension.
    const fs::path source = makePicture(folder, "it's $(x) \"a\".png");
    convert::DefaultAnswers answers;
    const auto outcomes = convertWithShellSettings(
        {source}, shellSettings(".bmp", true, true), resize(32, 0, false), answers, answers);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].state, convert::FileState::Converted) << outcomes[0].reason;
    const fs::path target = folder / "it's $(x) \"a\".bmp";
    // The zero height follows the width: 48 * 32 / 64 = 24.
    EXPECT_EQ(identify(target, "%m %wx%h"), "BMP3 32x24");
}

TEST(ShellConversion, ActivatedWithoutAdvancedChoiceKeepsTheColours)
{
    const test::ScratchFolder folder;
    const fs::path source = makePicture(folder, "colour.png");
    convert::DefaultAnswers answers;
    const auto outcomes = convertWithShellSettings(
        {source}, shellSettings(".tga", true, true), {}, answers, answers);
    ASSERT_EQ(outcomes[0].state, convert::FileState::Converted) << outcomes[0].reason;
    // Pixel 0,0 lies at the red end; a conversion to grey would make red and blue equal.
    EXPECT_EQ(identify(folder / "colour.tga", "%[fx:int(255*p{0,0}.r)],%[fx:int(255*p{0,0}.b)]"),
        "255,0");
}

TEST(ShellConversion, GoesToTheTargetFolderAndNeverOverSource)
{
    const test::ScratchFolder folder;
    const fs::path source = makePicture(folder, "same.png");
    const auto before = fs::file_size(source);
    convert::DefaultAnswers answers;
    // Same folder and same extension make the target the source itself. The forced 8x8 size would
    // show in the checks below if the source were overwritten.
    auto outcomes = convertWithShellSettings(
        {source}, shellSettings(".png", true, true), resize(8, 8, false), answers, answers);
    EXPECT_EQ(outcomes[0].state, convert::FileState::Skipped);
    EXPECT_EQ(fs::file_size(source), before);
    EXPECT_EQ(identify(source, "%wx%h"), "64x48");

    core::Settings elsewhere = shellSettings(".png", false, false);
    elsewhere.shell.targetFolder = (folder / "out").string();
    fs::create_directories(folder / "out");
    outcomes = convertWithShellSettings({source}, elsewhere, {}, answers, answers);
    EXPECT_EQ(outcomes[0].state, convert::FileState::Converted) << outcomes[0].reason;
    EXPECT_EQ(identify(folder / "out" / "same.png", "%wx%h"), "64x48");
}

TEST(ShellConversion, AFailedWriteIsReported)
{
    const test::ScratchFolder folder;
    const fs::path source = makePicture(folder, "a.png");
    core::Settings settings = shellSettings(".jpg", false, false);
    settings.shell.targetFolder = (folder / "missing" / "deeper").string();
    // A plain file takes the parent folder's name, so missing/deeper cannot be created and the
    // write has to fail.
    const fs::path blocker = folder.write("missing", std::string("a file, not a folder"));
    convert::DefaultAnswers answers;
    const auto outcomes = convertWithShellSettings({source}, settings, {}, answers, answers);
    EXPECT_EQ(outcomes[0].state, convert::FileState::Failed);
    EXPECT_FALSE(outcomes[0].reason.empty());
}

TEST(ShellThumbnail, FitsTheBoxAndKeepsThePictureSize)
{
    const test::ScratchFolder folder;
    const fs::path source = makePicture(folder, "thumb.png");
    // Fitting 64x48 into 32x32 halves it to 32x24, while width and height still give the source's
    // size.
    auto thumbnail = makeThumbnail(source, 32, 32);
    ASSERT_TRUE(thumbnail) << thumbnail.error().message;
    EXPECT_EQ(thumbnail->width, 64);
    EXPECT_EQ(thumbnail->height, 48);
    EXPECT_EQ(thumbnail->picture.width(), 32);
    EXPECT_EQ(thumbnail->picture.height(), 24);
    // A box larger than the picture must not enlarge it.
    auto small = makeThumbnail(source, 80, 80);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->picture.width(), 64);
    EXPECT_FALSE(isShellImageExtension(".txt"));
    EXPECT_TRUE(isShellImageExtension(".JPG"));
}

} // namespace
} // namespace zel::shell
