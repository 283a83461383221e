#include "publish/selfshowing/SelfShowingProgram.h"
#include "support/TestSupport.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zel::publish {

namespace {

size_t findText(const ByteBuffer& bytes, std::string_view text)
{
    return asText(asBytes(bytes)).find(text);
}

} // namespace

TEST(SelfShowingProgram, CarriesItsTextsAndThePictureBehindTheStub)
{
    test::ScratchFolder folder;
    const ByteBuffer stub = readFile(ZEL_STUB).value();
    const Raster source = test::testPicture(40, 30, PixelKind::Rgb8);
    const auto ppm = folder.write("photo.ppm",
        std::string("P6\n40 30\n255\n")
            + std::string(
                reinterpret_cast<const char*>(source.samples().data()), source.samples().size()));
    for (const int colours : {2, 16, 256, 255}) {
        auto bmp = selfShowingPicture(ppm, colours);
        ASSERT_TRUE(bmp) << bmp.message();
        const std::string title = "假日 " + std::string(100, 'x');
        const auto program = folder / ("photo" + std::to_string(colours));
        ASSERT_TRUE(
            buildSelfShowingProgram(ZEL_STUB, program, asBytes(*bmp), {title, "关于 1", "second"}));

        const ByteBuffer built = readFile(program).value();
        EXPECT_EQ(built.size(), stub.size() + bmp->size());
        const size_t marker = findText(built, "ZELMORAND:PICTURE-BLOCK:v01");
        ASSERT_NE(marker, std::string::npos);
        ByteReader in(built);
        in.seek(marker + 28);
        EXPECT_EQ(in.text(80), title.substr(0, 79)) << "cut to the field, whole characters";
        EXPECT_EQ(in.text(256), "关于 1");
        EXPECT_EQ(in.text(256), "second");
        EXPECT_EQ(in.u32le(), stub.size());
        struct stat info
        {
        };
        ASSERT_EQ(::stat(program.c_str(), &info), 0);
        EXPECT_TRUE(info.st_mode & S_IXUSR);

        const auto picture = folder.write(
            "shown.bmp", asBytes(ByteBuffer(built.begin() + long(stub.size()), built.end())));
        const Raster shown = test::decodeWithMagick(picture);
        EXPECT_EQ(shown.width(), 40);
        if (colours == 255) {
            EXPECT_EQ(shown, source.toRgba8());
        }
    }
}

TEST(SelfShowingProgram, AStubWithoutItsBlockIsRefused)
{
    test::ScratchFolder folder;
    const auto notStub = folder.write("fake", std::string("not a stub"));
    EXPECT_FALSE(buildSelfShowingProgram(notStub, folder / "out", {}, {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

} // namespace zel::publish
