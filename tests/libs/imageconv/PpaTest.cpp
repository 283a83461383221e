#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A letter page at 600 dots per inch, the size pbmtoppa prints, with a black square on it.
ByteBuffer page()
{
    Raster sheet = Raster::create(5100, 6600, PixelKind::Bit).value();
    for (int y = 1000; y < 1300; ++y)
        for (int x = 1000; x < 1300; ++x)
            sheet.row(y)[size_t(x)] = 1;
    return pnm::write(sheet);
}

} // namespace

TEST(Ppa, ReadsItsOptionsAsThePrinterDriverDoes)
{
    const test::ScratchFolder folder;
    const ByteBuffer sheet = page();
    const auto source = folder.write("page.pbm", asBytes(sheet));
    const auto printed
        = [&](std::vector<std::string> arguments, const fs::path& input) -> std::string {
        arguments.insert(arguments.begin(), "Zelmorand");
        const fs::path target = folder / "out.ppa";
        const Status done = convertPPA(arguments, input, target);
        EXPECT_TRUE(done) << done.message();
        return std::string(asText(asBytes(readFile(target).value_or(ByteBuffer{}))));
    };
    const std::string plain = printed({}, source);
    EXPECT_FALSE(plain.empty());
    // The model resets the offsets: an offset given before it is lost, one given after it adds.
    const std::string model820 = printed({"-v", "820"}, source);
    EXPECT_NE(model820, plain);
    EXPECT_EQ(printed({"-x", "10", "-v", "820"}, source), model820);
    EXPECT_EQ(printed({"-v", "HP820"}, source), model820);
    EXPECT_NE(printed({"-v", "820", "-x", "10"}, source), model820);
    // Unknown words and models, and an option without its value, change nothing.
    EXPECT_EQ(printed({"-q", "-v", "Hp", "page.pbm", "-x"}, source), plain);
    EXPECT_EQ(printed({"-x", "no number", "-y", "99999999999"}, source), plain);
    // Every page of the file is printed.
    ByteBuffer twoPages = sheet;
    twoPages.insert(twoPages.end(), sheet.begin(), sheet.end());
    EXPECT_GT(printed({}, folder.write("pages.pbm", asBytes(twoPages))).size(), plain.size());

    const auto grey = folder.write("grey.pgm", std::string("P2\n1 1\n255\n0\n"));
    EXPECT_FALSE(convertPPA({"Zelmorand"}, grey, folder / "none.ppa"));
    EXPECT_FALSE(isRegularFile(folder / "none.ppa"));
}

} // namespace zel::imageconv
