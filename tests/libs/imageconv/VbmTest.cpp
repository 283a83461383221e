/*
 * Checks the VBM writer byte by byte against worked examples, then sends a 37 x 11 bitmap through
 * convertVBM and back. The examples call vbm::write directly and compare what follows the header.
 * The round trip uses files in a scratch folder: a PBM becomes a VBM, which is read back and also
 * turned into a PBM again.
 */
#include "imageconv/vbm/Vbm.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// Skips the 18 bytes of header that a version 3 file starts with; the file must be at least that
// long.
ByteBuffer body(const ByteBuffer& file)
{
    return ByteBuffer(file.begin() + 18, file.end());
}

} // namespace

TEST(Vbm, WritesTheWorkedExamples)
{
    const Raster white = Raster::create(16, 1, PixelKind::Bit).value();
    EXPECT_EQ(body(vbm::write(white, {}).value()), ByteBuffer{std::byte(0x9C)});

    // A data byte equal to a run key is written as a run of one.
    Raster keyed = Raster::create(8, 1, PixelKind::Bit).value();
    // 0x31 is 00110001, so samples 2, 3 and 7 become 0 and the others 1.
    for (int x = 0; x < 8; ++x)
        keyed.row(0)[size_t(x)] = !((0x31 >> (7 - x)) & 1); // inverted in version 3
    EXPECT_EQ(body(vbm::write(keyed, {}).value()),
        (ByteBuffer{std::byte(0x31), std::byte(0x31), std::byte(1)}));

    Raster nine = Raster::create(9, 1, PixelKind::Bit).value();
    const ByteBuffer raw = vbm::write(nine, {.compressed = false}).value();
    EXPECT_EQ(body(raw), (ByteBuffer{std::byte(0xFF), std::byte(0x80)}));
    // Version 2 stores the complement of whole bytes, padding included: FF 80 becomes 00 7F, here
    // behind 8 bytes of header.
    const ByteBuffer version2 = vbm::write(nine, {.version = 2, .compressed = false}).value();
    EXPECT_EQ(ByteBuffer(version2.begin() + 8, version2.end()),
        (ByteBuffer{std::byte(0x00), std::byte(0x7F)}));

    // The c brings the version back to 3 although a 2 stands before it.
    const vbm::Options combined = vbm::optionsFrom({"x", "-2c"});
    EXPECT_EQ(combined.version, 3);
    EXPECT_TRUE(combined.compressed);
    const ByteBuffer plain = vbm::write(nine, vbm::optionsFrom({"x", "-p"})).value();
    EXPECT_TRUE(asText(asBytes(plain)).starts_with("P1\n# CREATOR: Zelmorand version 1.99\n9 1\n"));
}

TEST(Vbm, RoundTripsThroughTheExport)
{
    test::ScratchFolder folder;
    const Raster picture = test::testPicture(37, 11, PixelKind::Bit);
    const auto source = folder.write("in.pbm", asBytes(pnm::write(picture)));
    for (const auto& switches :
        std::vector<std::vector<std::string>>{{"z", "-3", "-c"}, {"z", "-2"}, {"z", "-u"}}) {
        ASSERT_TRUE(convertVBM(switches, source, folder / "out.vbm"));
        EXPECT_EQ(vbm::read(asBytes(readFile(folder / "out.vbm").value())).value(), picture);
        ASSERT_TRUE(convertVBM({"z", "-p"}, folder / "out.vbm", folder / "back.pbm"));
        EXPECT_EQ(pnm::read(asBytes(readFile(folder / "back.pbm").value())).value(), picture);
    }
    const auto text = folder.write("notes.txt", "hello");
    EXPECT_FALSE(convertVBM({"z"}, text, folder / "none.vbm"));
    EXPECT_FALSE(isRegularFile(folder / "none.vbm"));
    const ByteBuffer file = readFile(folder / "out.vbm").value();
    // The results are dropped: a cut file may be refused or read, as long as the call returns.
    for (size_t length = 0; length < file.size(); ++length)
        (void)vbm::read(Bytes(file).first(length));
}

} // namespace zel::imageconv
