// A new user who opens an options dialog and presses OK without a change gets the very files
// that the settings gave before: every dialog, a photograph converted before and after.
#include "base/SafeFile.h"
#include "convert/Conversion.h"
#include "convert/OptionsFromSettings.h"
#include "core/settings/SettingsStore.h"
#include "options/OptionsDialogs.h"
#include "options/RunOptions.h"
#include "support/TestSupport.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace zel::options {

namespace {

namespace fs = std::filesystem;
using core::Category;
using core::OptionsDialog;

enum class Source
{
    Photograph,
    Tone,
    Film,
};

struct Target
{
    OptionsDialog dialog;
    Category category;
    std::string_view extension;
    Source source = Source::Photograph;
};

// One target of each dialog that a conversion here writes (ECW, FlashPix and JPM have no writer
// in this build, and their rows say so before any option is read).
const Target targets[] = {
    {OptionsDialog::AsciiArt, Category::Images, ".txt"},
    {OptionsDialog::Avi, Category::Images, ".avi"},
    {OptionsDialog::Bmp, Category::Images, ".bmp"},
    {OptionsDialog::Eps, Category::Images, ".eps"},
    {OptionsDialog::Gif, Category::Images, ".gif"},
    {OptionsDialog::Icon, Category::Images, ".ico"},
    {OptionsDialog::Iff, Category::Images, ".iff"},
    {OptionsDialog::Jpeg, Category::Images, ".jpg"},
    {OptionsDialog::Jpeg2000, Category::Images, ".jp2"},
    {OptionsDialog::Lbm, Category::Images, ".lbm"},
    {OptionsDialog::Miff, Category::Images, ".mif"},
    {OptionsDialog::Pdf, Category::Images, ".pdf"},
    {OptionsDialog::Png, Category::Images, ".png"},
    {OptionsDialog::Pnm, Category::Images, ".ppm"},
    {OptionsDialog::Swf, Category::Images, ".swf"},
    {OptionsDialog::Targa, Category::Images, ".tga"},
    {OptionsDialog::Tiff, Category::Images, ".tif"},
    {OptionsDialog::WindowsLogo, Category::Images, ".sys"},
    {OptionsDialog::Mpeg, Category::Images, ".mpg"},
    {OptionsDialog::Mp3, Category::Audio, ".mp3", Source::Tone},
    {OptionsDialog::Wav, Category::Audio, ".wav", Source::Tone},
    {OptionsDialog::MpegEncoder, Category::Video, ".mpg", Source::Film},
};

fs::path sourceFile(Source kind, const test::ScratchFolder& folder)
{
    switch (kind) {
    case Source::Photograph: {
        const fs::path photograph = test::sample("exif/Canon_PowerShot_S40.jpg");
        if (photograph.empty())
            return {};
        fs::copy_file(photograph, folder / "photograph.jpg");
        return folder / "photograph.jpg";
    }
    case Source::Tone:
        test::tone(folder / "tone.aiff", 22050, 1, "0.5");
        return folder / "tone.aiff";
    case Source::Film:
        test::judge("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=22050", "-t", "1", "-c:v", "rawvideo", "-pix_fmt",
                "bgr24", "-c:a", "pcm_s16le", (folder / "film.avi").string()});
        return folder / "film.avi";
    }
    return {};
}

// A MIFF header says when the picture was made, to the second: those lines are left out.
ByteBuffer withoutTimes(ByteBuffer bytes)
{
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text.starts_with("id=ImageMagick"))
        return bytes;
    for (const std::string_view key : {"date:create=", "date:modify="})
        if (const size_t at = text.find(key); at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
    return ByteBuffer(reinterpret_cast<const std::byte*>(text.data()),
        reinterpret_cast<const std::byte*>(text.data()) + text.size());
}

// Every file that the conversion wrote, by name, with its bytes (times of making left out).
std::map<std::string, ByteBuffer> converted(
    const Target& target, const core::Settings& settings, const fs::path& source)
{
    const test::ScratchFolder out;
    convert::ConversionRequest request;
    request.category = target.category;
    request.targetRow = convert::targetRowFor(target.category, target.extension);
    request.folder = out.path();
    request.files = {source};
    request.settings = settings;
    request.options = convert::targetOptionsFrom(
        settings, *core::targetRow(target.category, request.targetRow));
    request.askIfExists = false;
    request.aheadWorkers = 0;
    convert::DefaultAnswers answers;
    const auto outcomes = convert::convertSelection(request, answers, answers);
    std::map<std::string, ByteBuffer> files;
    EXPECT_EQ(outcomes.size(), 1u);
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.state, convert::FileState::Converted) << outcome.reason;
        for (const fs::path& written : outcome.written)
            files[written.filename().string()] = withoutTimes(zel::readFile(written).value());
    }
    return files;
}

class NewUser : public ::testing::TestWithParam<Target>
{
};

} // namespace

TEST_P(NewUser, OkWithoutAChangeWritesTheSameFiles)
{
    const Target& target = GetParam();
    const test::ScratchFolder home;
    const fs::path source = sourceFile(target.source, home);
    if (source.empty())
        GTEST_SKIP() << "no sample photograph";
    core::Settings settings
        = core::SettingsStore(home / "registry.ini", home.path()).load().value();
    const core::TargetRow* row = core::targetRow(
        target.category, convert::targetRowFor(target.category, target.extension));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->dialog, target.dialog) << row->text;
    const auto before = converted(target, settings, source);
    ASSERT_FALSE(before.empty());
    runOptions().aviFileName = "film";
    auto dialog = makeOptionsDialog(target.dialog, settings, nullptr);
    dialog->show();
    // The ASCII-art dialog refuses an empty text, which a new user's settings hold; a refused OK
    // stores nothing either.
    dialog->accept();
    EXPECT_EQ(dialog->result() == QDialog::Accepted, target.dialog != OptionsDialog::AsciiArt);
    const auto after = converted(target, settings, source);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.at(name) == bytes) << name << " differs after OK";
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, NewUser, ::testing::ValuesIn(targets), [](const auto& info) {
    std::string name(info.param.extension.substr(1));
    return name + "_" + std::to_string(int(info.param.category));
});

} // namespace zel::options
