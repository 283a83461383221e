#include "imaging/plugin/PluginHost.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace zel::plugin {

namespace {

const std::filesystem::path testPlugin = ZEL_TEST_PLUGIN;

std::vector<uint8_t> picture(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 % 251);
    return pixels;
}

} // namespace

TEST(PluginHost, ListsTheFiltersItAcceptsAndRefusesTheRest)
{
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
    std::vector<uint8_t> target(source.size(), 9);
    const Status other = runFilter(testPlugin, 2, source, target, 4, 4);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.message(), "This module needs a specific host.");
    EXPECT_FALSE(runFilter(testPlugin, 3, source, target, 4, 4));
    EXPECT_FALSE(runFilter(testPlugin, 0, source, target, 0, 4));
    EXPECT_EQ(target, std::vector<uint8_t>(source.size(), 9));
    // A Windows plug-in is named as such.
    test::ScratchFolder folder;
    const auto windows = folder.write("filter.8bf", std::string("MZ\x90\0\3\0\0\0", 8));
    const auto refused = menuNames(windows);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("Windows plug-in"), std::string::npos);
}

TEST(PluginHost, CallsTheAboutSelector)
{
    // Held open here, the plug-in keeps its count between the host's loads.
    void* library = ::dlopen(testPlugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto calls = reinterpret_cast<int (*)()>(::dlsym(library, "zel_test_about_calls"));
    ASSERT_NE(calls, nullptr);
    const int before = calls();
    ASSERT_TRUE(showAbout(testPlugin));
    EXPECT_EQ(calls(), before + 1);
    ::dlclose(library);
}

TEST(PluginHost, RefusesDescriptionsThatRunPastTheirEnd)
{
    std::vector<std::string> notes;
    std::vector<std::byte> block(10 + 16, std::byte{0});
    block[6] = std::byte{1}; // one property
    block[22] = std::byte{0xFF}; // of 255 bytes, with none there
    EXPECT_FALSE(readPipl(block, notes));
}

} // namespace zel::plugin
