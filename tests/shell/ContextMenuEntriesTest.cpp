#include "options/preferences/ContextMenuEntries.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace zel::options {
namespace {

namespace fs = std::filesystem;

using test::textOf;

const std::string userActions
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
      "\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
      "\t<unique-id>1-1</unique-id>\n\t<command>exo-open --launch "
      "TerminalEmulator %f</command>\n\t<patterns>*</patterns>\n"
      "\t<directories/>\n</action>\n</actions>\n";

// A command line as Nemo and Thunar expand it for one selected file: "%%" stands for a per cent
// sign and "%F" for the file, quoted; a shell then splits it into the words started.
std::string expanded(const std::string& line, const std::string& file)
{
    std::string command;
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '%' || at + 1 == line.size()) {
            command += line[at];
            continue;
        }
        const char code = line[++at];
        EXPECT_TRUE(code == '%' || code == 'F') << "an unexpected code %" << code;
        command += code == 'F' ? "'" + file + "'" : std::string(1, code);
    }
    const ByteBuffer words
        = test::judge("sh", {"-c", "eval \"set -- $1\"; printf '%s\\n' \"$@\"", "sh", command});
    return std::string(reinterpret_cast<const char*>(words.data()), words.size());
}

// The Exec value of a key file as it reads, with the escapes a key-file string knows.
std::string keyFileExec(const std::string& file)
{
    const size_t begin = file.find("\nExec=") + 6;
    const std::string raw = file.substr(begin, file.find('\n', begin) - begin);
    std::string value;
    for (size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] != '\\') {
            value += raw[at];
            continue;
        }
        const char next = at + 1 < raw.size() ? raw[++at] : '?';
        const std::string_view escapes = "sntr\\";
        EXPECT_NE(escapes.find(next), std::string_view::npos) << "an invalid escape \\" << next;
        value += next == 's' ? ' '
            : next == 'n'    ? '\n'
            : next == 't'    ? '\t'
            : next == 'r'    ? '\r'
                             : next;
    }
    return value;
}

class ContextMenuEntries : public testing::TestWithParam<const char*>
{
};

// The program's folder may hold any character: each entry must still start exactly it.
TEST_P(ContextMenuEntries, RegisterAndUnregisterKeepTheUsersOwn)
{
    const test::ScratchFolder home;
    const fs::path program = home / GetParam() / "Zshell";
    const ContextMenuPlaces places = contextMenuPlaces(home / "data", home / "config", program);
    fs::create_directories(places.thunar.parent_path());
    home.write("config/Thunar/uca.xml", userActions);
    const fs::path ownScript = home.write("data/nautilus/scripts/Mine", std::string("#!/bin/sh\n"));

    ASSERT_TRUE(registerContextMenu(places));
    ASSERT_TRUE(registerContextMenu(places)); // twice gives one action
    EXPECT_TRUE(isContextMenuRegistered(places));
    const std::string list = textOf(places.thunar);
    EXPECT_NE(list.find("Open Terminal Here"), std::string::npos);
    EXPECT_EQ(list.find("zelmorand-zshell"), list.rfind("zelmorand-zshell"));
    test::judge("xmllint", {"--noout", places.thunar.string()});
    // Dolphin's own type allows no MimeType or Actions in the validator's eyes; as an application
    // the rest of the file, its quoting above all, is judged.
    std::string service = textOf(places.dolphin);
    service.replace(service.find("Type=Service"), 12, "Type=Application");
    test::judge("desktop-file-validate", {home.write("service.desktop", service).string()});
    EXPECT_TRUE(
        (fs::status(places.nautilus).permissions() & fs::perms::owner_exec) != fs::perms::none);
    // Nemo and Thunar start the program itself, with the file as one word.
    const std::string picture = "/pics/a b.jpg";
    const std::string started = program.string() + "\n" + picture + "\n";
    EXPECT_EQ(expanded(keyFileExec(textOf(places.nemo)), picture), started);
    const ByteBuffer command = test::judge("xmllint",
        {"--xpath", "string(//action[unique-id='zelmorand-zshell']/command)",
            places.thunar.string()});
    EXPECT_EQ(expanded(std::string(reinterpret_cast<const char*>(command.data()), command.size()),
                  picture),
        started);

    // The script, run as the file manager runs it, starts the program with absolute paths.
    fs::create_directories(program.parent_path());
    const fs::path record = home / "arguments";
    home.write(fs::relative(program, home.path()).string(),
        "#!/bin/sh\nfor a do printf '%s\\n' \"$a\"; done > '" + record.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    home.write("pics/-style it's $(x).jpg", std::string("x"));
    test::judge("sh",
        {"-c", "cd \"$1\" && \"$2\" \"$3\"", "sh", (home / "pics").string(),
            places.nautilus.string(), "-style it's $(x).jpg"});
    EXPECT_EQ(textOf(record), (home / "pics" / "-style it's $(x).jpg").string() + "\n");

    ASSERT_TRUE(unregisterContextMenu(places));
    EXPECT_FALSE(isContextMenuRegistered(places));
    EXPECT_FALSE(fs::exists(places.dolphin));
    EXPECT_FALSE(fs::exists(places.nemo));
    EXPECT_FALSE(fs::exists(places.nautilus));
    EXPECT_TRUE(fs::exists(ownScript));
    EXPECT_EQ(textOf(places.thunar), userActions);
}

// Thunar and Nemo themselves start each entry on files whose names hold blanks, quotes and Chinese,
// from a program folder that holds the codes they expand: the program gets exactly the files.
// Driven under a display by the test of the same name that tests/shell registers.
TEST(FileManagers, StartTheEntriesWithTheChosenFilesAsTheyExpandThem)
{
    const char* driver = std::getenv("ZEL_FILE_MANAGER_DRIVER");
    if (driver == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "runs under a display, through its own test";
    struct Manager
    {
        const char* program;
        std::vector<std::string> keys; // to the entry in its context menu
    };
    const Manager managers[]
        = {{"thunar", {"Up", "Up", "Return"}}, {"nemo", {"Down", "Down", "Down", "Return"}}};
    for (const Manager& manager : managers) {
        if (!test::hasProgram(manager.program)) {
            ADD_FAILURE() << manager.program << " is not installed (packages.txt lists it)";
            continue;
        }
        const test::ScratchFolder home;
        const fs::path program = home / "a dir 'q' \"d\" $HOME 100% %F 假日" / "Zshell";
        const fs::path record = home / "arguments";
        home.write(fs::relative(program, home.path()).string(),
            "#!/bin/sh\nfor a do printf '%s\\n' \"$a\"; done > '" + record.string() + "'\n");
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
        const ContextMenuPlaces places
            = contextMenuPlaces(home / ".local/share", home / ".config", program);
        ASSERT_TRUE(registerContextMenu(places));
        const fs::path folder = home / "图片";
        const std::vector<std::string> names{"a b 'c' \"d\" 假日.jpg", "$x `y` %f.jpg"};
        fs::create_directories(folder);
        for (const std::string& name : names)
            test::judge(test::convertProgram(),
                {"-size", "32x24", "xc:orange", "JPEG:" + (folder / name).string()});
        std::vector<std::string> arguments{"HOME=" + home.path().string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(), "sh", driver, manager.program,
            folder.string()};
        arguments.insert(arguments.end(), manager.keys.begin(), manager.keys.end());
        test::judge("env", arguments);
        // The file managers list the files in their own order.
        std::vector<std::string> got;
        std::string line;
        std::istringstream lines(textOf(record));
        while (std::getline(lines, line))
            got.push_back(line);
        std::sort(got.begin(), got.end());
        std::vector<std::string> wanted;
        for (const std::string& name : names)
            wanted.push_back((folder / name).string());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << manager.program << " started:\n" << textOf(record);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ContextMenuEntries,
    testing::Values("bin", "a dir/with 'quote' \"double\" $HOME `x` 100% %F \\back & <tag>"),
    [](const auto& info) { return test::caseName(info.param); });

TEST(ContextMenuEntriesRefuse, AUsersFileOfTheSameNameOrABrokenList)
{
    const test::ScratchFolder home;
    const ContextMenuPlaces places
        = contextMenuPlaces(home / "data", home / "config", home / "bin" / "Zshell");
    fs::create_directories(places.nautilus.parent_path());
    home.write("data/nautilus/scripts/Zelmorand", std::string("#!/bin/sh\necho mine\n"));
    EXPECT_FALSE(registerContextMenu(places));
    EXPECT_EQ(textOf(places.nautilus), "#!/bin/sh\necho mine\n");
    ASSERT_TRUE(unregisterContextMenu(places));
    EXPECT_TRUE(fs::exists(places.nautilus));

    fs::remove(places.nautilus);
    fs::create_directories(places.thunar.parent_path());
    home.write("config/Thunar/uca.xml", std::string("<actions><action>"));
    EXPECT_FALSE(registerContextMenu(places));
    EXPECT_EQ(textOf(places.thunar), "<actions><action>");
}

} // namespace
} // namespace zel::options
