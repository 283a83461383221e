/*
 * Checks how a start reads its arguments, how a later start hands its file to the running one, and
 * what a run leaves on disk. Argument rules are tested by direct calls, but a hand-over needs two
 * processes, so StartupPeer is started as listener and as sender on one shared folder. Tests of
 * whole runs keep one order: settings and temporary folder are written to a scratch home,
 * runUntilTerminated() takes the program from start to exit, and then the files are read back. The
 * helper programs are looked up beside the test binary, so they must be built into the same
 * folder.
 */
#include "base/ProfileFile.h"
#include "core/PathText.h"
#include "core/startup/ProgramRun.h"
#include "core/startup/SingleInstance.h"
#include "core/startup/StartArgument.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace zel::startup {

namespace {

// Qt allows one application object per process, so it is built on the first call and shared.
// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, which is why
// both are static too.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "core_startup_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

QString program(const char* name)
{
    // applicationDirPath() needs an existing application object, so this call must come first.
    application();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Starts "StartupPeer listen" and waits until it listens.
void startListener(QProcess& listener, const std::filesystem::path& folder)
{
    // The peer prints its line only after claim() has made it the running instance, so a sender
    // started after this helper finds the folder taken. A failed ASSERT leaves the helper alone,
    // not the test that called it.
    listener.start(program("StartupPeer"), {QStringLiteral("listen"), qpath(folder)});
    ASSERT_TRUE(listener.waitForReadyRead(10000));
    // Reading the line also takes it out of the buffer; what a test reads later is just the path
    // handed over.
    ASSERT_EQ(listener.readLine().trimmed(), "listening");
}

// What a step of a run may take on a loaded machine before the test gives up on it.
constexpr int patience = 120000; // milliseconds

// Runs the program in its own home with the given arguments until its run has begun (its work
// folder stands in `temporary`), then asks it to end, as the system does at log-out.
void runUntilTerminated(
    const test::ScratchFolder& home, const std::filesystem::path& temporary, QStringList arguments)
{
    QProcess zelmorand;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With its home and configuration folder in the scratch folder, the program reads the settings
    // the test wrote and leaves those of the user running the tests untouched.
    environment.insert("HOME", qpath(home.path()));
    environment.insert("XDG_CONFIG_HOME", qpath(home / ".config"));
    environment.insert("XDG_RUNTIME_DIR", qpath(home.path()));
    // Qt's offscreen platform opens windows without a display, so the test also runs where there
    // is no desktop.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    zelmorand.setProcessEnvironment(environment);
    zelmorand.start(program("Zelmorand"), arguments);
    ASSERT_TRUE(zelmorand.waitForStarted(patience));
    // Counts entries by the prefix "zelmorand-", so zelda.png or zel00001.pnm beside them count as
    // 0. The folder must exist, as the iterator throws otherwise.
    const auto workFolders = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temporary))
            count += entry.path().filename().string().starts_with("zelmorand-");
        return count;
    };
    // On a machine that runs every test at once the start takes many seconds: each wait ends at
    // its event, and only a run that never gets there meets the bound.
    const QDeadlineTimer started(patience);
    // waitForFinished(100) serves as the pause between two looks. It also lets QProcess notice
    // that the program has ended, since no event loop runs here, so a start that fails early ends
    // the loop at once.
    while (workFolders() == 0 && zelmorand.state() != QProcess::NotRunning && !started.hasExpired())
        zelmorand.waitForFinished(100);
    // Fails both when the program ended before making its folder and when one run made several.
    ASSERT_EQ(workFolders(), 1);
    zelmorand.terminate();
    ASSERT_TRUE(zelmorand.waitForFinished(patience));
    // On Unix terminate() sends SIGTERM. A process that dies of the signal is reported as
    // CrashExit, so NormalExit shows that the program caught it and returned by itself.
    EXPECT_EQ(zelmorand.exitStatus(), QProcess::NormalExit)
        << "the run ended through its exit path";
    EXPECT_EQ(workFolders(), 0);
}

// A home whose settings file holds `lines` in the main group, with its temporary folder.
std::filesystem::path writeSettings(const test::ScratchFolder& home, const std::string& lines)
{
    // The temporary folder has to exist before the run, because a missing one makes the program
    // use the system's, where runUntilTerminated() would not look.
    const std::filesystem::path temporary = home / "tmp";
    std::filesystem::create_directories(temporary);
    std::filesystem::create_directories(home / ".config/Zelmorand");
    // `lines` lands in the same group as the two fixed keys, so each of its entries needs its own
    // line end. The stream is a temporary object and closes at the end of the statement, so the
    // file is complete before the program starts.
    std::ofstream(home / ".config/Zelmorand/registry.ini")
        << "[Zelmorand]\npathTemp=" << temporary.string() << "\nfirst_time=0\n"
        << lines;
    return temporary;
}

std::string contents(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are, so a comparison sees each changed byte. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

struct ArgumentCase
{
    QStringList arguments;
    QString path;
    StartKind kind;
};

class CommandLine : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(CommandLine, GivesOneAbsolutePathAndWhatToOpen)
{
    // The second value is the folder that relative names are resolved against: "b.png" alone would
    // become "/home/我/b.png".
    const auto argument = StartArgument::fromCommandLine(GetParam().arguments, "/home/我");
    EXPECT_EQ(argument.path, GetParam().path);
    EXPECT_EQ(argument.kind, GetParam().kind);
}

// Several arguments are one name split at its blanks: "a" and "b.png" give "a b.png". Surrounding
// quotes are dropped, and %E5%9B%BE in a file address becomes 图. Case does not matter for the
// slide show extensions, and "/x.dia/show.di" shows that a folder's extension does not count.
INSTANTIATE_TEST_SUITE_P(StartArgument, CommandLine,
    testing::Values(ArgumentCase{{}, "", StartKind::MainWindow},
        ArgumentCase{{"照片 一.png"}, "/home/我/照片 一.png", StartKind::Viewer},
        ArgumentCase{{"a", "b.png"}, "/home/我/a b.png", StartKind::Viewer},
        ArgumentCase{{"\"/x/y z.jpg\""}, "/x/y z.jpg", StartKind::Viewer},
        ArgumentCase{{"/x/noextension"}, "/x/noextension", StartKind::Viewer},
        ArgumentCase{{"/x/show.DIA"}, "/x/show.DIA", StartKind::SlideShow},
        ArgumentCase{{"/x/show.diax"}, "/x/show.diax", StartKind::SlideShow},
        ArgumentCase{{"/x.dia/show.di"}, "/x.dia/show.di", StartKind::Viewer},
        ArgumentCase{{"file:///x/%E5%9B%BE.png"}, "/x/图.png", StartKind::Viewer}),
    [](const auto& info) {
        // The index keeps the names unique, which GoogleTest demands, even if two argument lists
        // come out alike.
        return test::caseName(info.param.arguments.join(" ").toStdString()) + "_"
            + std::to_string(info.index);
    });

// A name that is no UTF-8, given as bytes or as an address with escapes, keeps its bytes.
TEST(StartArgument, KeepsTheBytesOfANameThatIsNoUtf8)
{
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so a plain conversion to QString and
    // back would replace them.
    const std::filesystem::path bad("/x/bad\xff\xfe.png");
    for (const QString& given : {core::pathText(bad), QStringLiteral("file:///x/bad%FF%fe.png")}) {
        const auto argument = StartArgument::fromCommandLine({given}, "/home");
        EXPECT_EQ(core::textPath(argument.path), bad) << given.toStdString();
        EXPECT_EQ(argument.kind, StartKind::Viewer);
    }
}

TEST(SingleInstance, ASecondProcessHandsOverARelativePathWithBlanksAndChinese)
{
    test::ScratchFolder folder;
    QProcess listener;
    startListener(listener, folder / "runtime");

    QProcess sender;
    // The relative name must be resolved in the sender, whose working folder differs from the
    // listener's. Resolved by the listener, it would lead to another place.
    sender.setWorkingDirectory(qpath(folder.path()));
    sender.start(program("StartupPeer"),
        {QStringLiteral("send"), qpath(folder / "runtime"), QStringLiteral("子 目录/照片 一.png")});
    ASSERT_TRUE(sender.waitForFinished(10000));
    EXPECT_EQ(sender.exitCode(), 0);

    // The listener quits after the first path it receives, so this wait ends at the hand-over.
    ASSERT_TRUE(listener.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(listener.readAllStandardOutput()).trimmed(),
        qpath(folder.path()) + QStringLiteral("/子 目录/照片 一.png"));
}

TEST(SingleInstance, AStartAfterTheRunningInstanceWasKilledBecomesTheRunningOne)
{
    test::ScratchFolder folder;
    QProcess killed;
    startListener(killed, folder / "runtime");
    // kill() gives the process no chance to tidy up, so whatever it left in the folder is still
    // there for the next start.
    killed.kill();
    // The old process must be gone before the next one claims the folder, or it could still count
    // as the running instance.
    ASSERT_TRUE(killed.waitForFinished(10000));

    QProcess next;
    startListener(next, folder / "runtime");
    QProcess sender;
    sender.start(program("StartupPeer"),
        {QStringLiteral("send"), qpath(folder / "runtime"), QStringLiteral("/a.png")});
    ASSERT_TRUE(sender.waitForFinished(10000));
    ASSERT_TRUE(next.waitForFinished(10000));
    EXPECT_EQ(next.readAllStandardOutput().trimmed(), "/a.png");
}

TEST(SingleInstance, RefusesAFolderThatOthersMayWriteInto)
{
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "open");
    // Set after the folder is made, since the process's umask would take rights away at creation.
    std::filesystem::permissions(folder / "open", std::filesystem::perms::all);
    SingleInstance instance(qpath(folder / "open"));
    // A false result here means that claim() failed. Finding another running instance would be a
    // successful result holding false.
    EXPECT_FALSE(instance.claim());
}

TEST(ProgramRun, AMissingTemporaryFolderFallsBackToTheSystemOne)
{
    // The folder "gone" is named in the settings but never made.
    test::ScratchFolder home;
    std::ofstream(home / "registry.ini")
        << "[Zelmorand]\npathTemp=" << (home / "gone").string() << "\n";
    auto run = ProgramRun::begin(core::SettingsStore(home / "registry.ini", "/opt"));
    ASSERT_TRUE(run);
    // Kept as a copy, because the path is still needed after end() has removed the folder.
    const std::filesystem::path work = run->workFolder();
    // The folder handed out stands in the marked one made in the temporary folder.
    EXPECT_EQ(work.parent_path().parent_path(), std::filesystem::temp_directory_path());
    EXPECT_TRUE(std::filesystem::is_directory(work));
    ASSERT_TRUE(run->end());
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(std::filesystem::exists(home / "registry.ini"));
}

TEST(ProgramRun, LeavesOtherFilesOfTheTemporaryFolderAndRemovesItsOwn)
{
    test::ScratchFolder home;
    const std::filesystem::path temporary = home / "tmp";
    std::filesystem::create_directories(temporary);
    // Both names start with "zel" but lack the program's own prefix, so a clean-up that matched
    // too loosely would delete them.
    std::ofstream(temporary / "zelda.png") << "not ours";
    std::ofstream(temporary / "zel00001.pnm") << "not ours either";
    std::filesystem::create_directories(home / ".config/Zelmorand");
    std::ofstream(home / ".config/Zelmorand/registry.ini")
        << "[Zelmorand]\npathTemp=" << temporary.string() << "\n";
    runUntilTerminated(home, temporary, {});

    EXPECT_TRUE(std::filesystem::exists(temporary / "zelda.png"));
    EXPECT_TRUE(std::filesystem::exists(temporary / "zel00001.pnm"));
    EXPECT_TRUE(std::filesystem::exists(home / ".config/Zelmorand/effects.ini"))
        << "the settings were written at the end";
}

TEST(ProgramRun, APictureShownAloneLeavesTheSettingsAsTheyWere)
{
    test::ScratchFolder home;
    const std::filesystem::path temporary = writeSettings(home, "remember_last_position=1\n");
    // One red pixel as a binary PPM. The length 3 is given because the pixel holds zero bytes, at
    // which a plain literal would end.
    std::ofstream(home / "red.ppm", std::ios::binary) << "P6\n1 1\n255\n"
                                                      << std::string("\xff\0\0", 3);
    const std::string before = contents(home / ".config/Zelmorand/registry.ini");

    runUntilTerminated(home, temporary, {qpath(home / "red.ppm")});

    EXPECT_EQ(contents(home / ".config/Zelmorand/registry.ini"), before);
    // A run without a picture does write this file at its end, as the test above shows.
    EXPECT_FALSE(std::filesystem::exists(home / ".config/Zelmorand/effects.ini"));
}

struct PlaceCase
{
    std::string name;
    std::string stored; // the main group's lines before the run
    std::vector<std::pair<std::string, int>> after; // values after it

    // GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
    friend void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }
};

class MainWindowPlace : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(MainWindowPlace, IsRememberedAtTheEndOfARun)
{
    test::ScratchFolder home;
    const std::filesystem::path temporary = writeSettings(home, GetParam().stored);

    runUntilTerminated(home, temporary, {});

    auto profile = ProfileFile::load(home / ".config/Zelmorand/registry.ini");
    ASSERT_TRUE(profile);
    // A missing key reads as -1, a value that no case expects, so a place that was never written
    // fails the test.
    for (const auto& [name, value] : GetParam().after)
        EXPECT_EQ(profile->integer("Zelmorand", name, -1), value) << name;
}

// "maximize" is expected to be 0 in the first case although it was not stored, so the run must
// write it. In the second case no size is stored and the window's opening size, 1000 by 700, is
// expected.
INSTANTIATE_TEST_SUITE_P(ProgramRun, MainWindowPlace,
    testing::Values(
        // The window opens where it was and stays there.
        PlaceCase{"KeptWhereItWas",
            "remember_last_position=1\nlast_left_position=40\nlast_top_position=30\n"
            "last_width=1100\nlast_height=760\n",
            {{"last_left_position", 40}, {"last_top_position", 30}, {"last_width", 1100},
                {"last_height", 760}, {"maximize", 0}}},
        // Nothing stored yet: the place it opened at is kept.
        PlaceCase{"FirstPlaceStored", "remember_last_position=1\n",
            {{"last_width", 1000}, {"last_height", 700}}},
        // A maximized window stays maximized and keeps its earlier place.
        PlaceCase{"StaysMaximized",
            "remember_last_position=1\nmaximize=1\nlast_width=640\nlast_height=480\n",
            {{"maximize", 1}, {"last_width", 640}, {"last_height", 480}}},
        // Without "remember", the stored place is left alone.
        PlaceCase{"NotRemembered", "last_width=640\nlast_height=480\n",
            {{"last_width", 640}, {"last_height", 480}}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

} // namespace zel::startup
