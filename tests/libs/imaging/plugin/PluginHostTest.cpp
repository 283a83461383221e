/*
 * Drives the plug-in host through listing, running and the About call, with plug-ins built for
 * these tests and with Windows modules whose code cannot run here. Filters are chosen by their
 * index in the plug-in's listing, and pictures are packed RGB, three bytes a pixel. Failures are
 * judged by their kind, detail or message, and a target filled beforehand shows whether a failed
 * run wrote to it. The faulty plug-ins have to fail without ending the test process, which then
 * goes on to use others.
 */
#include "imaging/plugin/PluginHost.h"
#include "support/TestSupport.h"
#include "support/WindowsModules.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::plugin {

namespace {

// Its listing has three filters, so the indexes 0 to 2 used below are Invert, Red only and
// Sharpen:Edges, and 3 is already past the end.
const std::filesystem::path testPlugin = ZEL_TEST_PLUGIN;

std::vector<uint8_t> picture(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    // The values run from 0 to 250 and repeat only after 251 bytes, so rows or planes put in the
    // wrong place do not match by chance.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 % 251);
    return pixels;
}

// A compiled description as Windows plug-ins carry it: four-character codes as little-endian
// words, and each property's data padded to four bytes.
ByteBuffer compiledDescription(const std::string& category, const std::string& name,
    const std::string& entryKey, const std::string& entry)
{
    ByteBuffer out;
    auto put32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::byte(value >> (8 * i)));
    };
    // The first letter goes into the highest byte. As put32 writes the lowest byte first, the code
    // 8BIM lies in the file as MIB8.
    auto code = [](const char* c) {
        return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16
            | uint32_t(uint8_t(c[2])) << 8 | uint32_t(uint8_t(c[3]));
    };
    // The length is written before the padding is added and so counts only the real data. The name
    // " Emboss 3D" with its length byte is recorded as 11 bytes and takes up 12.
    auto property = [&](const char* key, std::string data) {
        put32(code("8BIM"));
        put32(code(key));
        put32(0);
        put32(uint32_t(data.size()));
        data.resize((data.size() + 3) / 4 * 4, '\0');
        append(out, asBytes(data));
    };
    auto word = [&](uint32_t value) {
        std::string data(4, '\0');
        for (int i = 0; i < 4; ++i)
            data[size_t(i)] = char(value >> (8 * i));
        return data;
    };
    // Unlike the descriptions in the C plug-ins, this one has no length word in front: it starts
    // with two bytes, the version 0 and the number of properties. That number has to match the
    // calls below.
    out = {std::byte(1), std::byte(0)};
    put32(0);
    put32(5);
    property("kind", word(code("8BFM")));
    property("vers", word(0x00040000));
    // Category and name carry their length in a leading byte, while the entry point ends with a
    // zero.
    property("catg", char(category.size()) + category);
    property("name", char(name.size()) + name);
    property(entryKey.c_str(), entry + '\0');
    return out;
}

TEST(PluginHost, ListsTheFiltersOfAWindowsPluginAndSaysItCannotRunThem)
{
    if (!test::haveWindowsTools())
        GTEST_SKIP() << "MinGW's binutils are not installed";
    test::ScratchFolder folder;
    // The two descriptions keep their entry under different keys, wx86 and 8664, and both have to
    // be listed.
    folder.write(
        "emboss.bin", asBytes(compiledDescription("Stylize", " Emboss 3D", "wx86", "ENTRYPOINT1")));
    folder.write("ripple.bin",
        asBytes(compiledDescription("Distort", "Ripple/Wave", "8664", "ENTRYPOINT2")));
    const auto plugin = test::buildWindowsModule(
        folder.path(), "Effects.8bf", "16000 PiPL \"emboss.bin\"\n16001 PiPL \"ripple.bin\"\n");
    ASSERT_FALSE(plugin.empty());
    EXPECT_TRUE(isWindowsPlugin(plugin));
    auto filters = enumerateFilters(plugin);
    ASSERT_TRUE(filters) << filters.message();
    ASSERT_EQ(filters->size(), 2u);
    EXPECT_EQ((*filters)[0].title, "Stylize/Emboss 3D");
    // A slash inside a name becomes a colon, because the slash in a title separates the category
    // from the name. The leading space of the other name is dropped.
    EXPECT_EQ((*filters)[1].title, "Distort/Ripple:Wave");
    EXPECT_EQ(menuNames(plugin).value(), "Emboss 3D|Ripple:Wave|");
    std::vector<uint8_t> pixels = picture(4, 4);
    std::vector<uint8_t> target(pixels.size());
    // The index is valid and the buffers fit, so the refusal is about the kind of module alone.
    const Status run = runFilter(plugin, 0, pixels, target, 4, 4);
    ASSERT_FALSE(run);
    EXPECT_NE(run.message().find("Windows plug-in; its code cannot run"), std::string::npos);
}

} // namespace

TEST(PluginHost, ListsTheFiltersItAcceptsAndRefusesTheRest)
{
    // Every name is followed by a bar, the last one too.
    EXPECT_EQ(menuNames(testPlugin).value(), "Invert|Red only|Sharpen:Edges|");
    const auto filters = enumerateFilters(testPlugin).value();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[2].title, "Fx/Sharpen:Edges");
    EXPECT_EQ(trimName("  a/b  "), "a:b");
}

TEST(PluginHost, RunsAFilterBandByBandWithAFreshDataWord)
{
    for (int run = 0; run < 2; ++run) { // the second run must not see the first one's data
        const int width = 7, height = 12;
        const auto source = picture(width, height);
        // No correct result can be 1, as the source ends at 250 and 255 - 250 = 5. A byte that was
        // never written is therefore noticed.
        std::vector<uint8_t> target(source.size(), 1);
        ASSERT_TRUE(runFilter(testPlugin, 0, source, target, width, height));
        for (size_t i = 0; i < source.size(); ++i)
            ASSERT_EQ(target[i], 255 - source[i]) << i;
    }
}

TEST(PluginHost, CopiesOnlyThePlanesAskedFor)
{
    const int width = 5, height = 4;
    const auto source = picture(width, height);
    // The target starts at zero, so the second and third planes show that nothing was copied into
    // them.
    std::vector<uint8_t> target(source.size());
    ASSERT_TRUE(runFilter(testPlugin, 1, source, target, width, height));
    for (size_t i = 0; i < source.size(); i += 3) {
        EXPECT_EQ(target[i], source[i]);
        EXPECT_EQ(target[i + 1], 0);
        EXPECT_EQ(target[i + 2], 0);
    }
}

TEST(PluginHost, ReportsFailuresAndLeavesTheTargetAlone)
{
    const auto source = picture(4, 4);
    // The 9s have to outlast all three failures: one reported by the filter, an index past the end
    // and a width of 0.
    std::vector<uint8_t> target(source.size(), 9);
    const Status other = runFilter(testPlugin, 2, source, target, 4, 4);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.message(), "This module needs a specific host.");
    EXPECT_FALSE(runFilter(testPlugin, 3, source, target, 4, 4));
    EXPECT_FALSE(runFilter(testPlugin, 0, source, target, 0, 4));
    EXPECT_EQ(target, std::vector<uint8_t>(source.size(), 9));
    // A Windows plug-in is named as such.
    test::ScratchFolder folder;
    // The length is given because the text contains zero bytes and would otherwise end at the
    // first one. The MZ signature is enough to have the file named as a Windows plug-in.
    const auto windows = folder.write("filter.8bf", std::string("MZ\x90\0\3\0\0\0", 8));
    const auto refused = menuNames(windows);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("Windows plug-in"), std::string::npos);
}

TEST(PluginHost, CallsTheAboutSelector)
{
    test::ScratchFolder folder;
    // The plug-in is told through the environment where to leave its note, so the variable has to
    // be set before the call.
    const auto notes = folder / "about.txt";
    ::setenv("ZEL_TEST_ABOUT_FILE", notes.c_str(), 1);
    ASSERT_TRUE(showAbout(testPlugin));
    ::unsetenv("ZEL_TEST_ABOUT_FILE");
    EXPECT_EQ(test::textOf(notes), "about\n");
}

// A P6 picture of 8-bit samples.
std::string ppm(std::span<const uint8_t> pixels, int width, int height)
{
    // Takes the samples as they are, which is right only for rows without padding.
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n"
        + std::string(pixels.begin(), pixels.end());
}

TEST(PluginHost, TheExamplePluginNegatesAsImageMagickDoes)
{
    const std::filesystem::path negate = ZEL_NEGATE_PLUGIN;
    EXPECT_EQ(menuNames(negate).value(), "Negate|");
    const int width = 13, height = 9;
    const auto source = picture(width, height);
    std::vector<uint8_t> target(source.size());
    ASSERT_TRUE(runFilter(negate, 0, source, target, width, height));
    test::ScratchFolder folder;
    const auto in = folder.write("in.ppm", ppm(source, width, height));
    // The rgb: output is bare samples without a header, so its size has to equal the target's, 13
    // * 9 * 3 = 351 bytes.
    const ByteBuffer theirs
        = test::judge(test::convertProgram(), {in.string(), "-negate", "-depth", "8", "rgb:-"});
    ASSERT_EQ(theirs.size(), target.size());
    for (size_t i = 0; i < target.size(); ++i)
        ASSERT_EQ(uint8_t(theirs[i]), target[i]) << i;
}

TEST(PluginHost, APluginThatFaultsCostsOnlyItsOwnRun)
{
    const std::filesystem::path faulty = ZEL_FAULTY_PLUGIN;
    const Status about = showAbout(faulty);
    ASSERT_FALSE(about);
    EXPECT_EQ(about.error().kind, ErrorKind::PluginFailed);
    // 11 is the number of SIGSEGV on Linux, the signal raised by the write to address 0.
    EXPECT_NE(about.error().detail.find("(11)"), std::string::npos) << about.error().detail;
    const auto source = picture(4, 3);
    std::vector<uint8_t> target(source.size(), 9);
    const Status ran = runFilter(faulty, 0, source, target, 4, 3);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().kind, ErrorKind::PluginFailed);
    // The run broke off before anything reached the caller's buffer.
    EXPECT_EQ(target, std::vector<uint8_t>(source.size(), 9));
    // This process goes on, and so do other plug-ins.
    EXPECT_TRUE(runFilter(ZEL_NEGATE_PLUGIN, 0, source, target, 4, 3));
}

TEST(PluginHost, APluginThatFaultsWhileLoadedIsLeftOutOfTheListing)
{
    // This plug-in faults in its constructor, before any entry is called, so listing it fails just
    // as running it or asking for its About does.
    const std::filesystem::path broken = ZEL_LOAD_FAULT_PLUGIN;
    const auto listed = enumerateFilters(broken);
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().kind, ErrorKind::PluginFailed);
    EXPECT_NE(listed.error().detail.find("(11)"), std::string::npos) << listed.error().detail;
    EXPECT_EQ(menuNames(broken).error().kind, ErrorKind::PluginFailed);
    const auto source = picture(4, 3);
    std::vector<uint8_t> target(source.size(), 9);
    EXPECT_EQ(runFilter(broken, 0, source, target, 4, 3).error().kind, ErrorKind::PluginFailed);
    EXPECT_EQ(showAbout(broken).error().kind, ErrorKind::PluginFailed);
    // The others are still listed, with every field of their descriptions.
    EXPECT_EQ(menuNames(ZEL_NEGATE_PLUGIN).value(), "Negate|");
    // The fields are read after the failures above, to show that these left nothing behind that
    // spoils a later listing.
    const auto filters = enumerateFilters(testPlugin).value();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[1].title, "Colour/Red only");
    EXPECT_EQ(filters[1].modes, 2);
    EXPECT_EQ(filters[1].entryPoint, "redEntry");
}

TEST(PluginHost, SaysWhichFilterIsMissingAndWhichVersionIsNeeded)
{
    const auto source = picture(4, 4);
    std::vector<uint8_t> target(source.size());
    // The index counts from 0 but the report counts from 1, so index 5 is named as filter 6.
    const Status missing = runFilter(testPlugin, 5, source, target, 4, 4);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::PluginNoFilter);
    EXPECT_EQ(missing.error().detail, "6");
    // Filter 0 exists here, so the error is about the version and its detail gives the one needed.
    const Status newer = runFilter(ZEL_NEWER_PLUGIN, 0, source, target, 4, 4);
    ASSERT_FALSE(newer);
    EXPECT_EQ(newer.error().kind, ErrorKind::PluginVersion);
    EXPECT_EQ(newer.error().detail, "4.1");
    EXPECT_EQ(showAbout(ZEL_NEWER_PLUGIN).error().kind, ErrorKind::PluginVersion);
}

TEST(PluginHost, RefusesDescriptionsThatRunPastTheirEnd)
{
    std::vector<std::string> notes;
    // Ten bytes of head and the 16 bytes that open one property, without any data. The count
    // starts at byte 6, and the property's length at 10 + 12 = 22, both lowest byte first.
    std::vector<std::byte> block(10 + 16, std::byte{0});
    block[6] = std::byte{1}; // one property
    block[22] = std::byte{0xFF}; // of 255 bytes, with none there
    EXPECT_FALSE(readPipl(block, notes));
}

} // namespace zel::plugin
