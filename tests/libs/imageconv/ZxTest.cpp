#include "imageconv/zx/Zx.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A screen whose set bits draw a diagonal pattern; every cell white ink on black paper, bright.
ByteBuffer brightScreen()
{
    ByteBuffer screen(zx::screenSize, std::byte(0));
    for (int y = 0; y < 192; ++y)
        for (int column = 0; column < 32; ++column)
            screen[zx::bitmapOffset(y, column)] = std::byte((y * 7 + column) & 0xFF);
    std::fill(screen.begin() + 6144, screen.end(), std::byte(0x47));
    return screen;
}

// Stripes of black and white, as a picture converted for the screen holds.
Raster stripes()
{
    Raster bitmap = Raster::create(256, 192, PixelKind::Bit).value();
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            bitmap.row(y)[size_t(x)] = uint8_t((x / 3 + y / 5) % 2);
    return bitmap;
}

bool inkAt(const ByteBuffer& screen, int x, int y)
{
    return (std::to_integer<int>(screen[zx::bitmapOffset(y, x / 8)]) >> (7 - x % 8)) & 1;
}

} // namespace

TEST(ZxScreen, DrawsInkAndPaperInTheDisplaysLineOrder)
{
    const ByteBuffer screen = brightScreen();
    const Raster picture = zx::read(asBytes(screen)).value();
    for (const auto& [x, y] : {std::pair{0, 0}, {13, 1}, {200, 64}, {255, 191}, {77, 130}}) {
        const uint8_t level = inkAt(screen, x, y) ? 255 : 0;
        EXPECT_EQ(picture.pixel(x, y), (Rgba{level, level, level, 255})) << x << "," << y;
    }
    // The flash bit changes nothing; without the bright bit colours are 191.
    ByteBuffer flashing = screen;
    std::fill(flashing.begin() + 6144, flashing.end(), std::byte(0xC7));
    EXPECT_EQ(zx::read(asBytes(flashing)).value(), picture);
    ByteBuffer dim = screen;
    dim[6144] = std::byte(0x0A); // red ink on blue paper
    const Raster dimPicture = zx::read(asBytes(dim)).value();
    EXPECT_EQ(
        dimPicture.pixel(0, 1), (inkAt(dim, 0, 1) ? Rgba{191, 0, 0, 255} : Rgba{0, 0, 191, 255}));
}

TEST(ZxScreen, FindsTheScreenOnTapesAndWritesOne)
{
    test::ScratchFolder folder;
    Raster bitmap = Raster::create(256, 192, PixelKind::Bit).value();
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            bitmap.row(y)[size_t(x)] = uint8_t((x / 3 + y / 5) % 2);
    const ByteBuffer tap = zx::writeTap(bitmap).value();
    ASSERT_EQ(tap.size(), 6937u);
    EXPECT_EQ(tap[20], std::byte(212));
    // Ink is black on white paper.
    const Raster read = zx::read(asBytes(tap)).value();
    for (int y = 0; y < 192; y += 7)
        for (int x = 0; x < 256; x += 5)
            EXPECT_EQ(read.pixel(x, y).green, bitmap.row(y)[size_t(x)] ? 0 : 191);

    // A tape with a program before the screen, and the same screen in a .tzx.
    ByteBuffer longer = toBuffer(std::string("\x05\x00\xFF\x01\x02\x03\x04", 7));
    append(longer, asBytes(tap));
    EXPECT_EQ(zx::read(asBytes(longer)).value(), read);
    ByteBuffer tzx = toBuffer(std::string("ZXTape!\x1A\x01\x14", 10));
    append(tzx,
        asBytes(std::string("\x30\x03"
                            "abc",
            5)));
    for (size_t at = 0; at < tap.size();) {
        const size_t length
            = std::to_integer<size_t>(tap[at]) | std::to_integer<size_t>(tap[at + 1]) << 8;
        append(tzx, asBytes(std::string("\x10\xE8\x03", 3)));
        append(tzx, Bytes(tap).subspan(at, length + 2));
        at += length + 2;
    }
    EXPECT_EQ(zx::read(asBytes(tzx)).value(), read);

    // White pictures have a bitmap of zeros and the checksum 255.
    const ByteBuffer white = zx::writeTap(Raster::create(256, 192, PixelKind::Bit).value()).value();
    EXPECT_EQ(white.back(), std::byte(255));
    EXPECT_FALSE(zx::writeTap(Raster::create(255, 192, PixelKind::Bit).value()));
}

TEST(ZxScreen, ZxsFilesShowTheirLastScreenAndCutOffScreensFail)
{
    const ByteBuffer screen = brightScreen();
    ByteBuffer twice = screen;
    append(twice, asBytes(screen));
    EXPECT_EQ(zx::readZxs(asBytes(screen)).value(), zx::readZxs(asBytes(twice)).value());
    EXPECT_EQ(
        zx::readZxs(asBytes(screen)).value().pixel(0, 1).green, inkAt(screen, 0, 1) ? 255 : 0);
    // A screen that ends early would show invented rows and colours.
    const auto shortScreen = zx::read(Bytes(screen).first(6911));
    ASSERT_FALSE(shortScreen);
    EXPECT_EQ(shortScreen.message(), "the screen is cut off: it holds 6911 of its 6912 bytes");
    EXPECT_FALSE(zx::read({}));
}

TEST(ZxScreen, ConvertsThroughBothDispatchers)
{
    test::ScratchFolder folder;
    const auto scr = folder.write("screen.scr", asBytes(brightScreen()));
    ASSERT_TRUE(zPBM(scr, folder / "screen.ppm"));
    const auto expected = zx::read(asBytes(brightScreen())).value();
    EXPECT_EQ(test::decodeWithMagick(folder / "screen.ppm"), expected.toRgba8());
    EXPECT_EQ(pnm::read(asBytes(seePBM(scr).value().bytes)).value(), expected);
}

// The "Spectrum" emulator's snapshot: 38 bytes of header, then 48K from address 0x4000, the
// screen first. Debian's libspectrum judges the header and the screen, but it lays the memory
// block 0x4000 bytes above its load address (its range check takes the address as absolute, its
// copy does not) and so overruns on any whole 48K block: it is handed the header with the first
// 32K, and the screen is looked for where it puts it.
TEST(ZxScreen, SpSnapshotsHoldTheScreenWhereTheEmulatorLoadsIt)
{
    const Raster bitmap = stripes();
    const ByteBuffer snapshot = zx::writeSnapshot(bitmap, zx::Snapshot::Sp).value();
    ASSERT_EQ(snapshot.size(), 49190u);
    EXPECT_EQ(asText(asBytes(snapshot).first(6)), std::string_view("SP\x00\xC0\x00\x40", 6));
    const ByteBuffer screen = zx::writeScreen(bitmap).value();
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), snapshot.begin() + 38));

    test::ScratchFolder folder;
    ByteBuffer head(snapshot.begin(), snapshot.begin() + 38 + 0x8000);
    head[3] = std::byte{0x80}; // a block of 32K
    const auto sp = folder.write("picture.sp", asBytes(head));
    const std::string dump = test::textOf(test::judge("snapdump", {sp.string()}));
    EXPECT_NE(dump.find("PC:  0x8000"), std::string::npos) << dump;
    EXPECT_NE(dump.find("SP:  0xFF00"), std::string::npos) << dump;
    test::judge("snapconv", {"-f", sp.string(), (folder / "picture.sna").string()});
    const ByteBuffer sna = readFile(folder / "picture.sna").value();
    ASSERT_EQ(sna.size(), 27u + 0xC000);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), sna.begin() + 27 + 0x4000));
}

// The .sna and .z80 snapshots as Debian's libspectrum loads them: a 48K machine that runs the
// waiting program at 0x8000, with the screen where the machine shows it, which its converter
// writes out again as a .sna of its own (the screen 27 bytes in).
TEST(ZxScreen, SnaAndZ80SnapshotsLoadInTheEmulatorsLibrary)
{
    const Raster bitmap = stripes();
    const ByteBuffer screen = zx::writeScreen(bitmap).value();
    test::ScratchFolder folder;
    for (const auto& [layout, name] :
        {std::pair{zx::Snapshot::Sna, "picture.sna"}, {zx::Snapshot::Z80, "picture.z80"}}) {
        const auto file = folder.write(name, asBytes(zx::writeSnapshot(bitmap, layout).value()));
        const std::string dump = test::textOf(test::judge("snapdump", {file.string()}));
        EXPECT_NE(dump.find("machine: Spectrum 48K"), std::string::npos) << dump;
        EXPECT_NE(dump.find("PC:  0x8000"), std::string::npos) << dump;
        const auto again = folder / "again.sna";
        test::judge("snapconv", {"-f", file.string(), again.string()});
        const ByteBuffer sna = readFile(again).value();
        ASSERT_EQ(sna.size(), 27u + 0xC000) << name;
        EXPECT_TRUE(std::equal(screen.begin(), screen.end(), sna.begin() + 27)) << name;
    }
}

// Snapshots show the screen in their memory: ours of each layout, and the .z80 (version 3, its
// memory packed) and .sna that the emulator's converter makes of ours. A snapshot that ends
// inside its screen fails.
TEST(ZxScreen, SnapshotsShowTheScreenInTheirMemory)
{
    const Raster bitmap = stripes();
    const Raster expected = zx::read(asBytes(zx::writeScreen(bitmap).value())).value();
    for (const zx::Snapshot layout : {zx::Snapshot::Sna, zx::Snapshot::Z80, zx::Snapshot::Sp}) {
        const ByteBuffer file = zx::writeSnapshot(bitmap, layout).value();
        EXPECT_EQ(zx::readSnapshot(asBytes(file), layout).value(), expected) << int(layout);
    }
    test::ScratchFolder folder;
    const ByteBuffer ours = zx::writeSnapshot(bitmap, zx::Snapshot::Sna).value();
    const auto sna = folder.write("ours.sna", asBytes(ours));
    for (const auto& [name, layout] :
        {std::pair{"theirs.z80", zx::Snapshot::Z80}, {"theirs.sna", zx::Snapshot::Sna}}) {
        test::judge("snapconv", {"-f", sna.string(), (folder / name).string()});
        const ByteBuffer theirs = readFile(folder / name).value();
        EXPECT_EQ(zx::readSnapshot(asBytes(theirs), layout).value(), expected) << name;
    }
    // A packed version 1 file (flags bit 5): runs of ED ED count byte, and an end mark; its
    // bitmap of zeros under black on white is white paper.
    ByteBuffer packed(30, std::byte(0));
    packed[6] = std::byte(0x80); // the program counter, not zero: version 1
    packed[12] = std::byte(0x20);
    const auto run = [&packed](int count, int value) {
        append(packed, asBytes(std::string{'\xED', '\xED', char(count), char(value)}));
    };
    for (int left = 6144; left > 0; left -= 255)
        run(std::min(left, 255), 0);
    for (int left = 768; left > 0; left -= 255)
        run(std::min(left, 255), 0x38);
    append(packed, asBytes(std::string("\x00\xED\xED\x00", 4)));
    const Raster paper = zx::readSnapshot(asBytes(packed), zx::Snapshot::Z80).value();
    EXPECT_EQ(paper.pixel(0, 0), (Rgba{191, 191, 191, 255}));
    EXPECT_EQ(paper.pixel(255, 191), (Rgba{191, 191, 191, 255}));
    EXPECT_FALSE(zx::readSnapshot(asBytes(ours).first(27 + 6000), zx::Snapshot::Sna));
    EXPECT_FALSE(zx::readSnapshot(asBytes(ours).first(20), zx::Snapshot::Z80));
}

} // namespace zel::imageconv
