/*
 * Checks how desktop entries are found, how their Exec lines become argument lists, and how a
 * program is started with a file. Folders points the XDG variables at a scratch folder, so the
 * list tests see the entries written there and not those of the machine. The command tests fill a
 * DesktopApplication by hand and need no entry on disk.
 */
#include "desktop/Applications.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace zel::desktop {

namespace {

namespace fs = std::filesystem;

// Data and settings folders of their own for the time of a test.
class Folders
{
public:
    // The scratch member is built before this body runs, so its path can already be used. The
    // variables must be set before the first lookup of a test.
    Folders()
    {
        qputenv("XDG_DATA_HOME", (scratch / "home").c_str());
        qputenv("XDG_DATA_DIRS", (scratch.path().string() + "/system").c_str());
        qputenv("XDG_CONFIG_HOME", (scratch / "config").c_str());
        qputenv("XDG_CONFIG_DIRS", (scratch / "none").c_str());
    }
    ~Folders()
    {
        for (const char* name :
            {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            qunsetenv(name);
    }
    // Adds the group header and the type, so the text given starts with the other keys. The path
    // is relative to the scratch folder.
    void entry(const std::string& where, const std::string& text)
    {
        fs::create_directories((scratch / where).parent_path());
        scratch.write(where, "[Desktop Entry]\nType=Application\n" + text);
    }
    test::ScratchFolder scratch;
};

} // namespace

TEST(Applications, TheListHoldsWhatMenusShowAndTheFirstFolderWins)
{
    Folders folders;
    folders.entry("system/applications/viewer.desktop",
        "Name=Viewer\nName[zh_CN]=看图\nExec=viewer %U\nMimeType=image/png;image/jpeg;\n");
    folders.entry("home/applications/viewer.desktop", "Name=My Viewer\nExec=myviewer %f\n");
    folders.entry("system/applications/hidden.desktop", "Name=Hidden\nExec=x\nNoDisplay=true\n");
    folders.entry("system/applications/kde/editor.desktop",
        "Name=Editor\nExec=editor\nMimeType=text/plain;\n");
    // entry() writes Type=Application; the raw write after it gives the same file Type=Link, which
    // menus do not show.
    folders.entry("system/applications/link.desktop", "Name=Link\nExec=x\n");
    folders.scratch.write(
        "system/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=x\n");

    const auto shown = desktopApplications();
    ASSERT_EQ(shown.size(), 2u);
    // The subfolder becomes part of the id, with a dash for the slash: kde/editor.desktop turns
    // into kde-editor.desktop.
    EXPECT_EQ(shown[0].id, QStringLiteral("kde-editor.desktop"));
    EXPECT_EQ(shown[1].name, QStringLiteral("My Viewer")) << "the user's own entry counts";

    // The default comes from a list first, else from the types an entry lists.
    EXPECT_EQ(defaultApplicationFor(QStringLiteral("text/plain"))->name, QStringLiteral("Editor"));
    // The user's viewer.desktop lists no types, and the system's entry, which does list image/png,
    // is hidden behind it.
    EXPECT_FALSE(defaultApplicationFor(QStringLiteral("image/png")).has_value());
    // The list is written after the first lookups, so it must be read afresh. gone.desktop has no
    // entry and is passed over for the next name; the added association with the editor does not
    // outrank the defaults.
    folders.scratch.write("config/mimeapps.list",
        "[Added Associations]\nimage/png=kde-editor.desktop;\n"
        "[Default Applications]\nimage/png=gone.desktop;viewer.desktop;\n");
    EXPECT_EQ(
        defaultApplicationFor(QStringLiteral("image/png"))->name, QStringLiteral("My Viewer"));
}

TEST(Applications, FieldCodesBecomeWholeArguments)
{
    DesktopApplication application;
    application.name = QStringLiteral("Shower");
    application.icon = QStringLiteral("shower");
    application.entry = "/apps/shower.desktop";
    // Spaces, quotes and $(x) would be split or expanded by a shell; here they must come through
    // inside one argument.
    const fs::path file = "/pictures/a b $(x) \"c\".png";
    // In the sh row the Exec text is "echo \"\$1\"": inside quotes a backslash gives the next
    // character itself, so the argument is echo "$1". %i yields two arguments, %% a percent sign,
    // and %d an empty argument.
    const std::pair<const char*, QStringList> cases[] = {
        {"show %f", {"show", "/pictures/a b $(x) \"c\".png"}},
        {"show %U", {"show", "file:///pictures/a%20b%20$(x)%20%22c%22.png"}},
        {"\"/opt/my show\" --title=%c %i %F",
            {"/opt/my show", "--title=Shower", "--icon", "shower", "/pictures/a b $(x) \"c\".png"}},
        {"sh -c \"echo \\\"\\$1\\\"\" sh %f 100%%",
            {"sh", "-c", "echo \"$1\"", "sh", "/pictures/a b $(x) \"c\".png", "100%"}},
        {"show --entry=%k %d", {"show", "--entry=/apps/shower.desktop", ""}},
    };
    for (const auto& [exec, expected] : cases) {
        application.exec = QString::fromUtf8(exec);
        auto command = launchCommand(application, file);
        ASSERT_TRUE(command) << exec;
        EXPECT_EQ(*command, expected) << exec;
    }
    // With no file the code vanishes altogether and leaves no empty argument behind.
    application.exec = QStringLiteral("show %f");
    EXPECT_EQ(*launchCommand(application), QStringList{"show"}) << "without a file";
    // A quote that is never closed makes the whole command fail.
    application.exec = QStringLiteral("show \"%f");
    EXPECT_FALSE(launchCommand(application, file));
}

TEST(Applications, LaunchingHandsTheFileOverAsOneArgument)
{
    test::ScratchFolder folder;
    const fs::path file = folder.write("a b;c.txt", "words");
    DesktopApplication application;
    application.name = QStringLiteral("Copier");
    application.exec = QString::fromStdString("cp %f \"" + (folder / "copied").string() + "\"");
    ASSERT_TRUE(launch(application, file));
    QElapsedTimer clock;
    clock.start();
    // The test does not count on the copy being finished when launch returns, so it looks for the
    // file for up to ten seconds.
    while (!fs::exists(folder / "copied") && clock.elapsed() < 10000)
        QThread::msleep(20);
    // cp creates its target before filling it, so the file may exist while still empty; the pause
    // lets the five bytes of "words" arrive.
    QThread::msleep(50);
    auto copied = readFile(folder / "copied");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->size(), 5u);
}

} // namespace zel::desktop
