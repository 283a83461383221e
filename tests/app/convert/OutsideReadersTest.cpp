// Files of other programs that outside libraries decode wrongly or without a word when they are
// cut: the loader refuses them or marks them damaged, and gives every reader's kind of file to the
// reader that draws it as the other readers here do.
#include "convert/Loader.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "convert/OptionalReaders.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

std::filesystem::path cutCopy(
    const test::ScratchFolder& folder, const std::filesystem::path& whole, size_t length)
{
    const ByteBuffer bytes = readFile(whole).value();
    return folder.write("cut" + whole.extension().string(),
        asBytes(
            ByteBuffer(bytes.begin(), bytes.begin() + ptrdiff_t(std::min(length, bytes.size())))));
}

// The number of pixels that differ between what the loader gives and a judge's picture.
std::string differingPixels(const Picture& picture, const std::filesystem::path& judged)
{
    const test::ScratchFolder folder;
    const auto ours = folder / "ours.png";
    EXPECT_TRUE(picture.image.writeFile(ours, {.coder = "PNG"}));
    const ByteBuffer errors = test::judge("sh",
        {"-c", "compare -metric AE \"$0\" \"$1\" null: 2>&1; true", ours.string(),
            judged.string()});
    return test::textOf(errors);
}

} // namespace

struct DamagedCase
{
    std::string sample;
    size_t length; // bytes kept; 0 keeps the whole file
};

class OutsideReaderDamage : public testing::TestWithParam<DamagedCase>
{
protected:
    void SetUp() override { registerOptionalReaders(); }
};

// Each file is refused for conversion and marked damaged when shown, where ImageMagick, DevIL and
// FFmpeg gave black rows, frames or tiles in place of the missing ones.
TEST_P(OutsideReaderDamage, IsRefusedOrMarkedDamaged)
{
    const DamagedCase& c = GetParam();
    const auto whole = test::sample("pictures/" + c.sample);
    if (whole.empty())
        GTEST_SKIP() << "no sample " << c.sample;
    const test::ScratchFolder folder;
    const auto file = c.length == 0 ? whole : cutCopy(folder, whole, c.length);
    EXPECT_FALSE(loadPicture(file, {.allFrames = true}));
    EXPECT_FALSE(loadPicture(file));
    const auto shown = loadPicture(file, {.keepDamaged = true});
    EXPECT_TRUE(!shown || !shown->damage.empty());
    if (c.length != 0) {
        const auto read = loadPicture(whole, {.allFrames = true});
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(read->damage, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OutsideReaderDamage,
    testing::Values(DamagedCase{"hopper.sgi", 26038}, DamagedCase{"hopper.pxr", 25088},
        DamagedCase{"a.fli", 51090},
        DamagedCase{"crash-86214e58da443d2b80820cff9677a38a33dcbbca.tif", 0},
        DamagedCase{"fli_overflow.fli", 0}));

struct RightReaderCase
{
    std::string sample; // and its picture as the other readers draw it, beside it as PNG
};

class OutsideReaderKinds : public testing::TestWithParam<RightReaderCase>
{
protected:
    void SetUp() override { registerOptionalReaders(); }
};

// A bottom-left TGA (ImageMagick upside down), a one-bit PCX (inverted), DDS pictures of palette
// indexes (all black through DevIL) and of grey (a column off) equal the PNG beside them.
TEST_P(OutsideReaderKinds, GivesThePictureBesideIt)
{
    const auto file = test::sample("pictures/" + GetParam().sample);
    if (file.empty())
        GTEST_SKIP() << "no sample";
    auto picture = loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    auto judged = file;
    EXPECT_EQ(differingPixels(*picture, judged.replace_extension(".png")), "0");
}

INSTANTIATE_TEST_SUITE_P(Files, OutsideReaderKinds,
    testing::Values(RightReaderCase{"tga-rgb-gimp-2.8.10-bottom-left.tga"},
        RightReaderCase{"pcx-mono.pcx"}, RightReaderCase{"dds-indexed.dds"},
        RightReaderCase{"uncompressed_l.dds"}));

} // namespace zel::convert

namespace zel::convert {

struct KinCase
{
    std::string name; // the file's name, whose extension names its kind
    std::string writer; // a shell pipeline from a portable pixmap on standard input to FILE
    std::string judge; // a shell pipeline from FILE to a picture on standard output
};

class OutsideWritersFiles : public testing::TestWithParam<KinCase>
{
protected:
    void SetUp() override { registerOptionalReaders(); }
};

// Files that other programs write of the kinds that ImageMagick turned or inverted, and FITS
// pictures, whose first row is the bottom one: the loader draws each as its judge does.
TEST_P(OutsideWritersFiles, AreReadAsTheirJudgeReadsThem)
{
    const KinCase& c = GetParam();
    const test::ScratchFolder folder;
    const auto file = folder / c.name;
    const auto judged = folder / "judged.pnm";
    test::judge("sh", {"-c", "convert rose: -resize 60x40! ppm:- | " + c.writer, file.string()});
    test::judge("sh", {"-c", c.judge + " > \"$1\"", file.string(), judged.string()});
    auto picture = loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(differingPixels(*picture, judged), "0") << picture->reader;
}

const std::string ffmpegPixmap = "ffmpeg -v error -i \"$0\" -f image2pipe -c:v ppm -";

INSTANTIATE_TEST_SUITE_P(Kinds, OutsideWritersFiles,
    testing::Values(KinCase{"netpbm-rle.tga", "ppmtotga -rgb > \"$0\"", "tgatoppm \"$0\""},
        KinCase{"netpbm-plain.tga", "ppmtotga -rgb -norle > \"$0\"", "tgatoppm \"$0\""},
        KinCase{"netpbm-grey.tga", "ppmtopgm | ppmtotga -mono > \"$0\"", "tgatoppm \"$0\""},
        KinCase{"ffmpeg.tga", "ffmpeg -v error -i - -f image2 -c:v targa \"$0\"", ffmpegPixmap},
        KinCase{"magick.tga", "convert - TGA:\"$0\"", ffmpegPixmap},
        KinCase{"netpbm-two.pcx", "pnmquant 2 2>/dev/null | ppmtopcx > \"$0\"", "pcxtoppm \"$0\""},
        KinCase{
            "netpbm-sixteen.pcx", "pnmquant 16 2>/dev/null | ppmtopcx > \"$0\"", "pcxtoppm \"$0\""},
        KinCase{"netpbm-true.pcx", "ppmtopcx -24bit > \"$0\"", "pcxtoppm \"$0\""},
        KinCase{"ffmpeg-mono.pcx",
            "ppmtopgm | pgmtopbm -threshold | ffmpeg -v error -i - -pix_fmt monob -f image2 "
            "-c:v pcx \"$0\"",
            ffmpegPixmap},
        KinCase{
            "magick-grey.fits", "convert - -colorspace gray -depth 8 FITS:\"$0\"", ffmpegPixmap},
        KinCase{"netpbm.fits", "ppmtopgm | pamtofits > \"$0\"", ffmpegPixmap},
        KinCase{"gdal.fits",
            "ppmtopgm > \"$0.pgm\" && gdal_translate -q -of FITS \"$0.pgm\" \"$0\"",
            "gdal_translate -q -of PNG \"$0\" /vsistdout/"}));

// hopper.fits is the photograph beside it, as FFmpeg, GDAL and ImageMagick draw it.
TEST(OutsideReaders, DrawAFitsPictureFromItsBottomRow)
{
    registerOptionalReaders();
    const auto file = test::sample("pictures/hopper.fits");
    if (file.empty())
        GTEST_SKIP() << "no sample";
    const test::ScratchFolder folder;
    const auto photograph = folder / "hopper.pgm";
    test::judge(test::convertProgram(),
        {test::sample("pictures/hopper.png").string(), "-colorspace", "gray", photograph.string()});
    auto picture = loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    const auto ours = folder / "ours.png";
    ASSERT_TRUE(picture->image.writeFile(ours, {.coder = "PNG"}));
    const std::string error = test::textOf(test::judge("sh",
        {"-c", "compare -metric RMSE \"$0\" \"$1\" null: 2>&1 | sed 's/.*(//; s/)//'; true",
            ours.string(), photograph.string()}));
    EXPECT_LT(std::stod(error), 0.02);
}

// A 16-bit grey NITF keeps its 16 bits, where every deep band was scaled to bytes; an ERDAS
// Imagine raster, whose extension many other formats share, goes to GDAL by its first words.
TEST(OutsideReaders, GdalRastersKeepSixteenBitsAndImagineIsKnownByItsTag)
{
    registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto deep = folder / "deep.png";
    test::judge(test::convertProgram(),
        {"-size", "40x30", "gradient:gray10-gray90", "-depth", "16", "PNG48:" + deep.string()});
    const auto nitf = folder / "g16.ntf";
    test::judge(
        "gdal_translate", {"-q", "-ot", "UInt16", "-of", "NITF", deep.string(), nitf.string()});
    auto picture = loadPicture(nitf);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->image.depth(), 16);
    const auto back = folder / "back.png";
    test::judge("gdal_translate", {"-q", "-of", "PNG", nitf.string(), back.string()});
    EXPECT_EQ(differingPixels(*picture, back), "0");

    const auto imagine = folder / "raster.img";
    test::judge("gdal_translate", {"-q", "-of", "HFA", deep.string(), imagine.string()});
    auto raster = loadPicture(imagine);
    ASSERT_TRUE(raster) << raster.message();
    EXPECT_EQ(raster->reader, "GDAL");
    EXPECT_EQ(differingPixels(*raster, back), "0");
}

} // namespace zel::convert
