/*
 * Builds small NITF and PDS files in memory and checks what the readers make of them. The NITF
 * files are put together from fixed-width text fields, so their lengths and offsets must agree to
 * the byte. The pixels are compared with those GDAL reads, both pictures being decoded by
 * ImageMagick. Further tests cover the text copied into PNM comments, the refusal of short or
 * compressed files, and the place where a PDS label says the image starts.
 */
#include "imageconv/nitf/Nitf.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/nitf/Pds.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// Gives exactly width characters: longer text is cut, shorter text is filled with blanks on the
// right. field("ID1", 10) is ID1 and seven blanks.
std::string field(const std::string& text, size_t width)
{
    std::string result = text.substr(0, width);
    result.resize(width, ' ');
    return result;
}

// Fills with zeros on the left, so number(256, 5) is 00256. The value must not be negative and its
// digits must fit the width, because the count of zeros is an unsigned difference.
std::string number(int64_t value, size_t width)
{
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), '0') + digits;
}

// An NITF 2.0 file of one uncompressed image.
std::string nitfFile(const std::string& representation, int bands, int width, int height,
    const std::string& data, const std::string& title = "test picture")
{
    // The reader finds these fields by position, so their order and widths must stay as they are.
    // Rows come before columns. The band count follows NC directly, which lets the compression
    // test below search for NC1.
    std::string image = "IM" + field("ID1", 10) + "19960927011833" + field("", 17)
        + field(title, 80) + "U" + field("", 40 * 3 + 20 * 2) + field("", 6) + "0"
        + field("Zelmorand tests", 42) + number(height, 8) + number(width, 8) + "INT"
        + field(representation, 8) + field("VIS", 8) + "08" + "R" + "N" + "0" + "NC"
        + std::to_string(bands);
    const std::string names[] = {"R", "G", "B"};
    for (int band = 0; band < bands; ++band) {
        image += field(bands == 3 ? names[band] : (representation == "MONO" ? "M" : "LU"), 2)
            + field("", 6) + "N" + "   ";
        if (representation == "RGB/LUT") {
            // Three tables of 256 entries, with the index times 1, 2 and 3 modulo 256. Index 100
            // thus shows as 100, 200 and 44, so exchanged tables would give other colours.
            image += "3" + number(256, 5);
            for (int table = 0; table < 3; ++table)
                for (int entry = 0; entry < 256; ++entry)
                    image += char((entry * (table + 1)) & 0xFF);
        } else {
            image += "0";
        }
    }
    // The picture is a single block, one across and one down, with the block size equal to the
    // picture size.
    image += "0P" + number(1, 4) + number(1, 4) + number(width, 4) + number(height, 4) + "08"
        + "001" + "000" + number(0, 10) + "1.0 " + "00000" + "00000";
    std::string header = "NITF02.00" + std::string("01") + "BF01" + field("ZEL", 10)
        + "19960927011833" + field("a file", 80) + "U" + field("", 40 * 3 + 20 * 2) + field("", 6)
        + "00000" + "00000" + "0" + field("", 27 + 18);
    const std::string tail = "001" + number(int64_t(image.size()), 6)
        + number(int64_t(data.size()), 10) + "000" + "000" + "000" + "000" + "000" + "00000"
        + "00000";
    // The header length counts its own field. The 12 and the 6 are the widths of the two length
    // fields put between header and tail, so both values are known before they are written.
    const size_t headerLength = header.size() + 12 + 6 + tail.size();
    const size_t fileLength = headerLength + image.size() + data.size();
    return header + number(int64_t(fileLength), 12) + number(int64_t(headerLength), 6) + tail
        + image + data;
}

} // namespace

class NitfWithGdal : public testing::TestWithParam<const char*>
{
};

TEST_P(NitfWithGdal, ReadsThePixelsThatGdalReads)
{
    test::ScratchFolder folder;
    const std::string representation = GetParam();
    const int bands = representation == "RGB" ? 3 : 1;
    std::string data;
    // 13 is odd, so the values repeat only after 256 samples. The largest picture here has 7 * 5 *
    // 3 = 105, all different, and a swapped band, row or column shows up.
    for (int index = 0; index < 7 * 5 * bands; ++index)
        data += char(index * 13 % 256);
    const auto file = folder.write("picture.ntf", nitfFile(representation, bands, 7, 5, data));
    ASSERT_TRUE(zPBM(file, folder / "picture.ppm"));
    const auto ours = test::decodeWithMagick(folder / "picture.ppm");
    test::judge(
        "gdal_translate", {"-q", "-of", "PNG", file.string(), (folder / "gdal.png").string()});
    EXPECT_EQ(ours, test::decodeWithMagick(folder / "gdal.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NitfWithGdal, testing::Values("RGB", "MONO", "RGB/LUT"), [](const auto& info) {
        // Test names may not contain a slash, so RGB/LUT needs a name of its own.
        return std::string(info.param == std::string("RGB/LUT") ? "Lookup" : info.param);
    });

TEST(NitfReader, WritesCleanCommentsAndRefusesWhatItCannotShow)
{
    const std::string data(6, 'x');
    // Copied as it stands, this title would end the comment line and put text that looks like PNM
    // header fields into the file. The line breaks have to come out as blanks.
    const std::string file = nitfFile("MONO", 1, 3, 2, data, "line one\nP6 9 9\n255\n");
    const ByteBuffer pnm = nitf::readToPnm(asBytes(file)).value();
    const std::string text(asText(asBytes(pnm)));
    EXPECT_TRUE(text.starts_with("P5 3 2\n# Converted from NITF\n"));
    EXPECT_NE(text.find("# ititle: line one P6 9 9 255\n"), std::string::npos);
    EXPECT_EQ(pnm::read(asBytes(pnm)).value().width(), 3);

    // Two bytes of data where 3 x 2 pixels need six.
    EXPECT_FALSE(nitf::readToPnm(asBytes(nitfFile("MONO", 1, 3, 2, "xx"))));
    std::string compressed = nitfFile("MONO", 1, 3, 2, data);
    // Replaces NC by a code of the same length, so the offsets and lengths in the file still hold.
    compressed.replace(compressed.find("NC1"), 2, "C3");
    EXPECT_FALSE(nitf::readToPnm(asBytes(compressed)));
    for (size_t length = 0; length < file.size(); length += 9)
        EXPECT_FALSE(nitf::readToPnm(asBytes(file.substr(0, length))));
}

} // namespace zel::imageconv

namespace zel::imageconv {

TEST(PdsReader, SkipsToTheImageRecord)
{
    // The image pointer counts records from 1: record 3 of 512 bytes starts at (3 - 1) * 512 =
    // 1024, which is where the samples are placed below. A reader that started earlier would
    // return the filler instead.
    std::string label = "PDS_VERSION_ID = PDS3\r\nRECORD_BYTES = 512\r\n^IMAGE = 3\r\nLINES = "
                        "2\r\nLINE_SAMPLES = 3\r\nEND\n";
    label.resize(700, ' ');
    std::string file = label;
    file.resize(1024, 'x');
    file += std::string("\x01\x02\x03\x04\x05\x06", 6);
    const Raster picture = pds::read(asBytes(file)).value();
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.row(1)[2], 6);
    // 1028 bytes leave four of the six samples.
    EXPECT_FALSE(pds::read(asBytes(file.substr(0, 1028))));
    std::string unended = file;
    // With a blank after END the line no longer ends the label, and the file is refused.
    unended.replace(unended.find("END\n"), 4, "END \n");
    EXPECT_FALSE(pds::read(asBytes(unended)));

    const test::ScratchFolder folder;
    const auto source = folder.write("picture.edr", file);
    ASSERT_TRUE(zPBM(source, folder / "picture.ppm"));
    // The header with its two comment lines takes 27 bytes and the samples six, 33 together.
    EXPECT_EQ(asText(asBytes(readFile(folder / "picture.ppm").value())),
        std::string("P5\n# info1\n# info2\n3 2\n255\n\x01\x02\x03\x04\x05\x06", 33));
}

} // namespace zel::imageconv
