#include "desktop/Wallpaper.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace zel::desktop {

namespace fs = std::filesystem;

// A desktop of GNOME's kind that keeps its settings in a map.
struct FakeGnome
{
    std::map<std::string, std::string> values;
    ToolRunner tools()
    {
        return [this](const std::string& program, const std::vector<std::string>& arguments) {
            ToolRun run;
            if (program != "gsettings")
                return run;
            run.started = true;
            run.exitCode = 0;
            if (arguments[0] == "get")
                run.output = "'" + values[arguments[2]] + "'\n";
            else
                values[arguments[2]] = arguments[3];
            return run;
        };
    }
};

TEST(Wallpaper, SetsThePictureRemembersThePreviousAndPutsItBack)
{
    test::ScratchFolder folder;
    FakeGnome gnome;
    gnome.values["picture-uri"] = "file:///usr/share/backgrounds/old.png";
    Wallpaper wallpaper(folder.path(), gnome.tools());
    EXPECT_EQ(wallpaper.current(), fs::path("/usr/share/backgrounds/old.png"));

    const auto first = wallpaper.nextPictureFile(".png");
    std::ofstream(first) << "first";
    ASSERT_TRUE(wallpaper.set(first, WallpaperStyle::Centre));
    EXPECT_EQ(gnome.values["picture-options"], "centered");
    EXPECT_EQ(wallpaper.current(), first);
    EXPECT_EQ(wallpaper.previous(), fs::path("/usr/share/backgrounds/old.png"));

    // A second wallpaper goes to a file of its own: the first stays as the way back.
    const auto second = wallpaper.nextPictureFile(".png");
    EXPECT_NE(second, first);
    std::ofstream(second) << "second";
    ASSERT_TRUE(wallpaper.set(second, WallpaperStyle::Tile));
    EXPECT_EQ(gnome.values["picture-options"], "wallpaper");
    EXPECT_EQ(wallpaper.previous(), first);
    EXPECT_TRUE(fs::exists(first));

    ASSERT_TRUE(wallpaper.restorePrevious());
    EXPECT_EQ(wallpaper.current(), first);
    EXPECT_EQ(wallpaper.previous(), second);
    EXPECT_EQ(gnome.values["picture-options"], "wallpaper") << "putting back keeps the layout";
}

TEST(Wallpaper, NoDesktopThatAnswersIsAnError)
{
    test::ScratchFolder folder;
    Wallpaper wallpaper(folder.path(),
        [](const std::string&, const std::vector<std::string>&) { return ToolRun{}; });
    EXPECT_TRUE(wallpaper.current().empty());
    const auto picture = folder.write("p.png", std::string("png"));
    EXPECT_FALSE(wallpaper.set(picture, WallpaperStyle::Stretch));
    EXPECT_FALSE(wallpaper.restorePrevious());
}

// Without a session bus gsettings keeps a value in its own memory and exits with success: the
// change did not take, and the wallpaper says so.
TEST(Wallpaper, AChangeThatDoesNotReadBackIsAnError)
{
    test::ScratchFolder folder;
    const auto picture = folder.write("p.png", std::string("png"));
    FakeGnome forgetful;
    Wallpaper forgetting(
        folder.path(), [&](const std::string& program, const std::vector<std::string>& arguments) {
            ToolRun run = forgetful.tools()(program, arguments);
            forgetful.values.clear();
            return run;
        });
    const Status set = forgetting.set(picture, WallpaperStyle::Centre);
    ASSERT_FALSE(set);
    EXPECT_NE(set.message().find("没有桌面接受此墙纸"), std::string::npos) << set.message();
    if (!test::hasProgram("gsettings"))
        GTEST_SKIP() << "gsettings is not installed";
    // The real one, with the memory backend that it falls back to without a session.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const Status real = Wallpaper(folder.path(), systemTools()).set(picture, WallpaperStyle::Tile);
    unsetenv("GSETTINGS_BACKEND");
    EXPECT_FALSE(real);
}

} // namespace zel::desktop
