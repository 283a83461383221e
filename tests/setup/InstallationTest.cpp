/*
 * Checks that installing copies a program tree, writes its settings and desktop entries, and that
 * uninstalling takes away what was installed while the user's own files stay. Most tests build a
 * small tree and a home folder in scratch space, install with chosen tasks, then look at the files
 * or ask desktop tools such as gio and xmllint what they see. Uninstalling comes last in such a
 * test, since it is judged by what the installations before it wrote. Two tests differ: one
 * inspects the real tree beside the running program, the other feeds in manifests that must be
 * refused.
 */
#include "wizard/Installation.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zel::setup {
namespace {

namespace fs = std::filesystem;

using test::textOf;

// A source tree and a set of install places that all lie in one scratch folder, so the tests never
// write to the real home. Only the tree is created here. The home folders do not exist yet, which
// lets a test tell folders made by installing from those it made beforehand.
struct Home
{
    test::ScratchFolder folder;
    InstallPlaces places;

    Home()
    {
        places.source = folder / "tree";
        // The blank in the folder name makes each installation run with a path that needs quoting
        // in launchers and commands.
        places.target = folder / "home" / "my programs";
        places.settingsFile = folder / "home" / "config" / "Zelmorand" / "registry.ini";
        places.applications = folder / "home" / "data" / "applications";
        places.desktop = folder / "home" / "Desktop";
        places.dataHome = folder / "home" / "data";
        places.configHome = folder / "home" / "config";
        folder.write("tree/bin/Zelmorand", std::string("#!/bin/sh\n"));
        folder.write("tree/bin/Zshell", std::string("#!/bin/sh\n"));
        folder.write("tree/lib/libZgraphc.so", std::string("library"));
        folder.write("tree/share/zelmorand/telephones.ini", std::string("[phones]\n"));
        // The manifest lists itself too, so it is copied and later removed like the other files.
        folder.write("tree/share/zelmorand/manifest.txt",
            std::string("bin/Zelmorand\nbin/Zshell\nlib/libZgraphc.so\n"
                        "share/zelmorand/telephones.ini\nshare/zelmorand/manifest.txt\n"));
    }
    // Loads the file anew on each call, so the answer reflects the latest installation or save.
    // The settings file must already exist and be readable.
    std::string setting(std::string_view section, std::string_view name) const
    {
        return ProfileFile::load(places.settingsFile).value().text(section, name);
    }
};

TEST(Installation, CopiesTheManifestWritesDefaultsAndUninstallsOnlyThat)
{
    Home home;
    // The flags are set by position, so their meaning depends on the order of the fields in
    // InstallTasks.
    const InstallTasks tasks{true, false, true, true, true};
    fs::create_directories(home.places.target / "bin");
    const fs::path readOnly
        = home.folder.write("home/my programs/bin/Zelmorand", std::string("old"));
    // Leaves the old program file without write permission. Installing must still replace it,
    // which the comparison with the new text below proves.
    fs::permissions(readOnly, fs::perms::owner_read);
    // A file that the manifest does not name. It must outlive the uninstallation, although it lies
    // in a folder that the installation fills.
    const fs::path own = home.folder.write("home/my programs/bin/my-tool", std::string("mine"));
    fs::create_directories(home.places.configHome / "Thunar");
    const std::string actions
        = "<?xml version=\"1.0\"?>\n<actions>\n<action><name>Mine</name>"
          "<unique-id>1</unique-id><command>true</command></action>\n</actions>\n";
    home.folder.write("home/config/Thunar/uca.xml", actions);

    InstallReport report = install(home.places, tasks, {});
    // The message after the check is evaluated only when the check fails, so the first problem is
    // never asked of an empty list.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(textOf(home.places.target / "bin" / "Zelmorand"), "#!/bin/sh\n");
    EXPECT_EQ(textOf(home.places.target / "lib" / "libZgraphc.so"), "library");
    EXPECT_EQ(home.setting("Zelmorand", "installPath"), home.places.target.string());
    EXPECT_EQ(home.setting("Shell\\Enhancements", "activate"), "0");
    EXPECT_EQ(home.setting("Zelmorand", "image_type_list"), "5");
    // The preferences show the launchers that were made as there.
    EXPECT_EQ(home.setting("Zelmorand", "isInStartMenu"), "1");
    EXPECT_EQ(home.setting("Zelmorand", "isInProgramsMenu"), "0");
    EXPECT_EQ(home.setting("Zelmorand", "isOnDesktop"), "1");
    // The effects file lies beside the settings, where the program looks for it.
    EXPECT_TRUE(std::filesystem::exists(home.places.settingsFile.parent_path() / "effects.ini"));
    for (const char* entry :
        {"zelmorand.desktop", "zelmorand-open-with.desktop", "zelmorand-uninstall.desktop"})
        test::judge("desktop-file-validate", {(home.places.applications / entry).string()});
    EXPECT_NE(textOf(home.places.configHome / "Thunar" / "uca.xml").find("zelmorand-zshell"),
        std::string::npos);
    const auto types = ownTypes();
    ASSERT_FALSE(types.empty());
    const fs::path package = home.places.dataHome / "mime" / "packages" / "zelmorand.xml";
    test::judge("xmllint", {"--noout", package.string()});
    EXPECT_FALSE(fs::exists(home.places.configHome / "mimeapps.list"))
        << "the program is made the default of no type that the user did not tick";

    // A second installation keeps the values marked "when absent" and rewrites the others.
    auto profile = ProfileFile::load(home.places.settingsFile);
    ASSERT_TRUE(profile);
    // Both values are moved away from what the first installation wrote. The 7 must survive the
    // second one, while the 9 must turn back into 5.
    profile->setInteger("Zelmorand", "toolbar_type", 7);
    profile->setInteger("Zelmorand", "image_type_list", 9);
    ASSERT_TRUE(profile->save(home.places.settingsFile));
    report = install(home.places, tasks, {});
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(home.setting("Zelmorand", "toolbar_type"), "7");
    EXPECT_EQ(home.setting("Zelmorand", "image_type_list"), "5");

    report = uninstall(home.places);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_FALSE(fs::exists(home.places.target / "bin" / "Zelmorand"));
    // The lib folder held only installed files and goes with them, while bin has to stay for the
    // user's own tool.
    EXPECT_FALSE(fs::exists(home.places.target / "lib"));
    EXPECT_FALSE(fs::exists(home.places.applications / "zelmorand.desktop"));
    EXPECT_FALSE(fs::exists(home.places.desktop / "zelmorand.desktop"));
    EXPECT_FALSE(fs::exists(package));
    EXPECT_EQ(textOf(own), "mine");
    // The list must come back byte for byte, so the user's action and its layout are untouched by
    // adding and removing ours.
    EXPECT_EQ(textOf(home.places.configHome / "Thunar" / "uca.xml"), actions);
    // The settings outlive the program, so a later installation can find the user's values again.
    EXPECT_TRUE(fs::exists(home.places.settingsFile));
}

// What the desktop types by name keeps its type: plain text stays plain text for every program,
// and our own types stand only for extensions that nothing else knows. Uninstalling leaves no
// cache naming what it removed, nor the desktop's folders that installing made.
TEST(Installation, ClaimsOnlyTheTypesThatTheDesktopDoesNotKnow)
{
    if (!test::hasProgram("gio") || !test::hasProgram("update-mime-database"))
        GTEST_SKIP() << "no gio or update-mime-database";
    Home home;
    for (const OwnType& type : ownTypes())
        for (const char* known : {".txt", ".asc", ".png", ".jpg", ".svg"})
            EXPECT_NE(type.extension, known) << type.name;
    ASSERT_TRUE(install(home.places, {true, false, true, true, false}, {}).problems.empty());
    // Asks gio for the type of a small text file, with the scratch data folder in place of the
    // user's. The label before the answer is 14 characters long, so what is returned starts right
    // behind it and keeps the line break: "text/plain\n" for t.txt.
    const auto contentType = [&](const char* name) {
        const fs::path file = home.folder.write(name, std::string("some words\n"));
        const std::string info = textOf(test::judge("env",
            {"XDG_DATA_HOME=" + home.places.dataHome.string(), "gio", "info", "-a",
                "standard::content-type", file.string()}));
        return info.substr(info.find("content-type: ") + 14);
    };
    EXPECT_EQ(contentType("t.txt"), "text/plain\n");
    EXPECT_EQ(contentType("t.asc"), contentType("u.asc"));
    EXPECT_EQ(contentType("t.asc").find("zelmorand"), std::string::npos);
    // The file holds the same plain words as the others, so only its extension can give it our
    // type.
    const OwnType own = ownTypes().front();
    EXPECT_EQ(contentType(("t" + own.extension).c_str()), own.name + "\n");

    ASSERT_TRUE(uninstall(home.places).problems.empty());
    // None of these folders existed before the installation, so none may be left over.
    for (const char* folder : {"applications", "mime", "icons", "file-manager"})
        EXPECT_FALSE(fs::exists(home.places.dataHome / folder)) << folder;
}

// Folders of the desktop that were there before stay, with their caches renewed.
TEST(Installation, UninstallingRenewsTheCachesOfFoldersThatWereThere)
{
    if (!test::hasProgram("update-desktop-database"))
        GTEST_SKIP() << "no update-desktop-database";
    Home home;
    // Writing this launcher first makes the applications folder one that was there before, and
    // gives the cache an entry that has to remain.
    const fs::path other = home.folder.write("home/data/applications/other.desktop",
        std::string("[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\n"
                    "MimeType=image/png;\n"));
    ASSERT_TRUE(install(home.places, {true, false, true, true, false}, {}).problems.empty());
    ASSERT_TRUE(uninstall(home.places).problems.empty());
    EXPECT_TRUE(fs::exists(other));
    const std::string cache = textOf(home.places.applications / "mimeinfo.cache");
    // Finding the other launcher shows that the cache was built again and not just deleted. The
    // next check shows that it was built after our launchers had gone.
    EXPECT_NE(cache.find("other.desktop"), std::string::npos);
    EXPECT_EQ(cache.find("zelmorand"), std::string::npos) << cache;
}

// A second installation with fewer tasks leaves the first one's entries, and its uninstaller
// still removes them.
TEST(Installation, UninstallingRemovesWhatEveryInstallationWrote)
{
    Home home;
    EXPECT_TRUE(install(home.places, {true, false, true, true, true}, {}).problems.empty());
    // Nearly all tasks are off this time. The entries of the first run must still be on disk
    // afterwards, or the removal below would prove nothing about them.
    EXPECT_TRUE(install(home.places, {true, false, false, false, false}, {}).problems.empty());
    const fs::path openWith = home.places.applications / "zelmorand-open-with.desktop";
    const fs::path desktop = home.places.desktop / "zelmorand.desktop";
    ASSERT_TRUE(fs::exists(openWith));
    EXPECT_TRUE(uninstall(home.places).problems.empty());
    EXPECT_FALSE(fs::exists(openWith));
    EXPECT_FALSE(fs::exists(desktop));
    EXPECT_FALSE(
        fs::exists(home.places.dataHome / "nemo" / "actions" / "zelmorand-zshell.nemo_action"));
    // The record kept for this target goes as well, so no trace of either installation is left to
    // act on.
    EXPECT_FALSE(fs::exists(installRecord(home.places.target)));
}

// The open-with launcher makes the program the default of no desktop type, and the context
// menu's folders that installing made go with the removal.
TEST(Installation, MakesTheProgramTheDefaultOfNoPictureTypeAndLeavesNoFolderBehind)
{
    if (!test::hasProgram("gio") || !test::hasProgram("update-desktop-database"))
        GTEST_SKIP() << "no gio or update-desktop-database";
    Home home;
    ASSERT_TRUE(install(home.places, {true, false, true, true, true}, {}).problems.empty());
    // The desktop lists a launcher only when its program can be run.
    fs::permissions(
        home.places.target / "bin" / "Zelmorand", fs::perms::owner_exec, fs::perm_options::add);
    const std::string launcher = textOf(home.places.applications / "zelmorand-open-with.desktop");
    EXPECT_EQ(launcher.find("image/"), std::string::npos) << launcher;
    for (const char* type : {"image/png", "image/jpeg", "image/gif", "image/bmp", "image/tiff"}) {
        // Both the data and the configuration folder are redirected, because gio takes defaults
        // and launchers from the two of them.
        const std::string defaults = textOf(test::judge("env",
            {"XDG_DATA_HOME=" + home.places.dataHome.string(),
                "XDG_CONFIG_HOME=" + home.places.configHome.string(), "gio", "mime", type}));
        EXPECT_EQ(defaults.find("zelmorand"), std::string::npos) << type << ": " << defaults;
    }
    const OwnType own = ownTypes().front();
    // Entries in a launcher's type list end with a semicolon. Searching for it too keeps a longer
    // type name that merely begins the same from matching.
    EXPECT_NE(launcher.find(own.name + ";"), std::string::npos) << "our own types open with it";
    ASSERT_TRUE(uninstall(home.places).problems.empty());
    for (const char* folder : {"kio", "nautilus", "nemo", "applications", "file-manager"})
        EXPECT_FALSE(fs::exists(home.places.dataHome / folder)) << folder;
}

// The folder of mask pictures is made empty, and goes with the removal while it is empty.
TEST(Installation, MakesTheEmptyMasksFolder)
{
    Home home;
    ASSERT_TRUE(install(home.places, {}, {}).problems.empty());
    const fs::path masks = home.places.target / "share" / "zelmorand" / "Masques";
    EXPECT_TRUE(fs::is_directory(masks));
    EXPECT_TRUE(fs::is_empty(masks));
    ASSERT_TRUE(uninstall(home.places).problems.empty());
    EXPECT_FALSE(fs::exists(masks));
    // With the files and the empty folder gone, share has nothing left in it and must be removed
    // too.
    EXPECT_FALSE(fs::exists(home.places.target / "share"));
}

// The tree that setup copies holds the 56 textures, and the one that a new user's file list
// names is there.
TEST(Installation, TheTreeHoldsTheTexturesThatTheSettingsName)
{
    const fs::path tree = programFolder().parent_path();
    // Both ends count: 0 to 55 gives the 56 names from TexZelm000.jpg to TexZelm055.jpg.
    for (int number = 0; number <= 55; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "TexZelm%03d.jpg", number);
        const fs::path texture = tree / "share" / "zelmorand" / "Textures" / name;
        ASSERT_TRUE(fs::exists(texture)) << texture;
        // The file program judges by content, so a picture of another format that was merely named
        // .jpg would be noticed.
        EXPECT_EQ(
            textOf(test::judge("file", {"-b", "--mime-type", texture.string()})), "image/jpeg\n");
    }
    // The settings path does not exist, so what is loaded are the defaults of a new user, with the
    // tree given as the place of the program's files.
    const auto settings
        = core::SettingsStore("/nonexistent/zelmorand/registry.ini", tree).load().value();
    const fs::path named = settings.main.main_texture_file;
    EXPECT_EQ(named.filename(), "TexZelm055.jpg");
    const Raster texture = test::decodeWithMagick(named);
    EXPECT_EQ(texture.width(), 128);
    EXPECT_EQ(texture.height(), 128);
}

// Tries a path that climbs out of the tree, an absolute path and an empty line. Each gets a fresh
// home, so the last check can show that a refused manifest stops the installation before even the
// target folder is made.
TEST(Installation, RefusesAManifestThatLeavesItsTree)
{
    for (const char* line : {"../outside\n", "/etc/passwd\n", "\n"}) {
        Home home;
        home.folder.write("tree/share/zelmorand/manifest.txt", std::string(line));
        EXPECT_FALSE(readManifest(home.places.source)) << line;
        const InstallReport report = install(home.places, {}, {});
        EXPECT_FALSE(report.problems.empty());
        EXPECT_FALSE(fs::exists(home.places.target));
    }
}

} // namespace
} // namespace zel::setup
