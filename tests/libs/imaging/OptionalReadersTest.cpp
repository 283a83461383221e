#include "base/OptionalModule.h"
#include "imaging/ecw/Ecw.h"
#include "imaging/fif/Fif.h"
#include "imaging/pwc/Pwc.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::imaging {

namespace {

// Puts a folder of stand-in programs first on PATH while it lives.
class StandInPath
{
public:
    // An unset PATH is kept as empty text, because a std::string must not be built from a null
    // pointer.
    explicit StandInPath(const std::filesystem::path& folder)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", (folder.string() + ":" + old_).c_str(), 1);
    }
    ~StandInPath() { ::setenv("PATH", old_.c_str(), 1); }

private:
    // PATH as it was before the constructor changed it, for the destructor to put back.
    std::string old_;
};

// Makes a shell script that can be run; without the execute right it could not be started by name.
void writeProgram(
    const test::ScratchFolder& folder, const std::string& name, const std::string& body)
{
    const auto path = folder.write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

} // namespace

TEST(OptionalReaders, EachModuleLoadsAndNamesWhatIsMissing)
{
    test::ScratchFolder empty;
    // This object is here for its destructor. The next line narrows PATH to the empty folder
    // alone, so that no installed program is found, and the old value returns when the test ends.
    StandInPath path(empty.path());
    ::setenv("PATH", empty.path().c_str(), 1);

    // Loading succeeds although the outside parts are absent; what is missing shows only when an
    // entry is called.
    const auto ecw = OptionalModule::load(ZECW_MODULE, "Zecw");
    const auto pwc = OptionalModule::load(ZPWC_MODULE, "Zpwc");
    const auto fif = OptionalModule::load(ZFIF_MODULE, "Zfif");
    ASSERT_TRUE(ecw && pwc && fif);
    const auto toRgb = ecw->entry<ecw::ToRgbEntry>("ECWtoRGB");
    const auto toEcw = ecw->entry<ecw::ToEcwEntry>("xxxtoECW");
    const auto toBmp = pwc->entry<pwc::ToBmpEntry>("pwc2bmp");
    const auto readFif = fif->entry<fif::ReadEntry>("read_fif");
    ASSERT_TRUE(toRgb && toEcw && toBmp && readFif);

    const auto picture = (*toRgb)("a.ecw");
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.message(), optionalModuleNotice("a.ecw", "Zecw", "libNCSEcw.so"));
    const Status written
        = (*toEcw)("a.bmp", "a.ecw", 20, ecw::EcwQuality::Fast, ecw::EcwKind::Grey);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.message(), optionalModuleNotice("a.ecw", "Zecw", "ecw_compress_free"));
    EXPECT_EQ((*toBmp)("a.pwc").message(), optionalModuleNotice("a.pwc", "Zpwc", "pwcdecode"));
    EXPECT_EQ(
        (*readFif)("a.fif", -1).message(), optionalModuleNotice("a.fif", "Zfif", "libdeco32.so"));
    EXPECT_FALSE(OptionalModule::load("libZnone.so", "Znone"));
}

TEST(OptionalReaders, AModuleOfOursThatCannotBeOpenedNamesItself)
{
    // Empty because both loads fail before an interface could be used.
    struct Interface
    {
    };
    // Only the start of the message is compared, since the rest is the system's own wording.
    const auto missing = OptionalModule::loadInterface<Interface>("libZnone.so", "Znone", "entry");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.message().starts_with("the module Znone cannot be loaded: "))
        << missing.message();
    const auto noEntry = OptionalModule::loadInterface<Interface>(ZPWC_MODULE, "Zpwc", "zelNone");
    ASSERT_FALSE(noEntry);
    EXPECT_EQ(noEntry.message(), "the optional module Zpwc has no entry zelNone");
}

TEST(OptionalReaders, OutsideProgramsGetEachPathAsOneArgument)
{
    test::ScratchFolder folder;
    const auto bmp = folder / "made.bmp";
    test::judge(test::convertProgram(), {"-size", "7x5", "xc:red", "BMP3:" + bmp.string()});
    // The decoder copies the BMP to its second argument, the compressor writes its -o argument.
    writeProgram(
        folder, "pwcdecode", "[ $# -eq 2 ] && [ -f \"$1\" ] && cp '" + bmp.string() + "' \"$2\"\n");
    // The target is the third argument, and the count has to be nine. A path split at its space
    // would raise the count, and the script would then write nothing.
    writeProgram(folder, "ecw_compress_free",
        "[ $# -eq 9 ] && [ \"$2\" = -o ] && [ \"$5\" = 20 ] && [ \"$7\" = best ] && [ \"$9\" = -g "
        "] "
        "&& echo ecw > \"$3\"\n");
    StandInPath path(folder.path());
    // The space in the name is the point: split in two, it would give the decoder three arguments
    // instead of two.
    const auto source = folder.write("my picture.pwc", "pwc");

    const auto decoded = pwc2bmp(source);
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->bmp, readFile(bmp).value());

    const auto target = folder / "my target.ecw";
    // The script accepts only 20 as its fifth argument, so the later call with 30 makes it end
    // without writing.
    EXPECT_TRUE(xxxtoECW(bmp, target, 20, ecw::EcwQuality::Best, ecw::EcwKind::Grey));
    EXPECT_TRUE(std::filesystem::exists(target));
    // A compressor that ends without writing is a failure.
    EXPECT_FALSE(
        xxxtoECW(bmp, folder / "other.ecw", 30, ecw::EcwQuality::Best, ecw::EcwKind::Grey));
}

TEST(OptionalReaders, EcwPicturesComeBackWhole)
{
    // Loaded first, the stand-in answers to the library's own name.
    void* standIn = ::dlopen(ECW_STAND_IN, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(standIn, nullptr) << ::dlerror();
    const auto picture = ECWtoRGB("grey.ecw");
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->width(), 5);
    EXPECT_EQ(picture->height(), 4);
    // The samples are 10 * x + 50 * y, at most 40 + 150 = 190. All twenty pixels differ, so
    // swapped rows or columns would show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(picture->row(y)[size_t(x) * 3 + channel], 10 * x + 50 * y);
    EXPECT_FALSE(ECWtoRGB("missing.ecw"));
    ::dlclose(standIn);
}

} // namespace zel::imaging
