/*
 * Drives SettingsStore against real files in a scratch home folder. Most tests follow one path:
 * prepare a profile or none, load Settings from it, change some values, save, then read the file
 * back with readBack or load it again. That round trip shows both what the program holds and what
 * it leaves for the next run. forEachGroup with sameGroup and expectSameValues compares whole
 * settings field by field from the groups' own tables. The last test covers the user's default
 * folders, which depend on the same environment.
 */
#include "core/settings/SettingsStore.h"
#include "core/formats/TargetTables.h"
#include "core/settings/UserFolders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zel::core {

namespace {

// Points $HOME and $XDG_CONFIG_HOME into a scratch folder for one test.
class ScratchHome
{
public:
    // Both variables are set for the whole process and stay set after the test, so a test that
    // depends on them has to build its own ScratchHome before it loads settings or asks for a user
    // folder. The configuration folder is made here, but no settings file, so a load without
    // further preparation is a first start.
    ScratchHome()
    {
        ::setenv("HOME", folder.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
        std::filesystem::create_directories(folder / ".config");
    }
    // Declared as a member so that the folder exists before the constructor body reads its path,
    // and lasts as long as the test uses the home.
    test::ScratchFolder folder;
    std::filesystem::path store() const { return folder / ".config/Zelmorand/registry.ini"; }
};

// Finds the group of a given type inside another Settings object, so that a generic loop over one
// object can look up its partner in the other. Group has to be a type that forEachGroup visits,
// otherwise the pointer is still null when it is followed. The result refers into the settings
// passed in and must not outlive them.
template <class Group> const Group& sameGroup(const Settings& settings)
{
    const Group* found = nullptr;
    forEachGroup(settings, [&](const auto& candidate) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(candidate)>, Group>)
            found = &candidate;
    });
    return *found;
}

// Compares the values of two copies of a group, those written at exit or every one.
template <class Group> void expectSameValues(const Group& loaded, const Group& before, bool all)
{
    for (const auto& field : Group::fields()) {
        // Fields with another storage kind are not written by an ordinary save, so after a round
        // trip they need not match and are compared just when the caller asks for the full set.
        if (!all && field.storage != Storage::Stored)
            continue;
        // The member pointer is either to an int or to a string; visiting it lets one comparison
        // serve both, and the message names the group and field that differ.
        std::visit(
            [&](auto member) {
                EXPECT_EQ(loaded.*member, before.*member) << Group::key << "/" << field.name;
            },
            field.member);
    }
}

// Parses the file anew, so the tests see the stored text itself and not the values that
// SettingsStore would mend while loading. The line break mode has to match the one used for
// writing.
ProfileFile readBack(const std::filesystem::path& file)
{
    return ProfileFile::load(file, ProfileFile::LineBreaks::Escaped).value();
}

} // namespace

// One value of the file that a first start would write, as the exact text stored there.
struct StoredDefault
{
    std::string_view section;
    std::string_view name;
    std::string_view value;
};

class FirstStart : public testing::TestWithParam<StoredDefault>
{
};

// A first start reads no file; what it would write is what setup writes for a new user.
TEST_P(FirstStart, TakesTheDefaultOfTheOneTable)
{
    // The home has to come first, because the defaults for folders are taken from the environment
    // when the store loads.
    ScratchHome home;
    const SettingsStore store(home.store(), "/opt/zelmorand");
    const Settings settings = store.load().value();
    EXPECT_FALSE(std::filesystem::exists(home.store())) << "loading writes nothing";
    // Saving the untouched result of the load turns the defaults held in memory into text, which
    // is then compared as stored. This also fixes the written form: "0.60" and "1.0" keep their
    // zeros.
    ASSERT_TRUE(store.save(settings));
    const StoredDefault expected = GetParam();
    EXPECT_EQ(readBack(home.store()).text(expected.section, expected.name), expected.value);
}

// Colours are stored as decimal numbers with red in the low byte, so main_text_color 255 is
// 0x0000FF, or #ff0000 as text. The texture path is built from the install folder given to the
// store, so it changes with that argument.
INSTANTIATE_TEST_SUITE_P(SettingsStore, FirstStart,
    testing::Values(StoredDefault{"Zelmorand", "first_time", "1"},
        StoredDefault{"Zelmorand", "thumbnail_size", "80"},
        StoredDefault{"Zelmorand", "thumbnail_from", "16777215"},
        StoredDefault{"Zelmorand", "thumbnail_to", "8421504"},
        StoredDefault{"Zelmorand", "main_brush", "16445628"},
        StoredDefault{"Zelmorand", "toolbar_type", "2"},
        StoredDefault{"Zelmorand", "display_liste_as", "5"},
        StoredDefault{"Zelmorand", "launch_liste", "1"},
        StoredDefault{"Zelmorand", "main_text_color", "255"},
        StoredDefault{"Zelmorand", "select_on_drag", "0"},
        StoredDefault{"Zelmorand", "main_texture_file",
            "/opt/zelmorand/share/zelmorand/Textures/TexZelm055.jpg"},
        StoredDefault{"JPEG", "quality", "75"}, StoredDefault{"JPEG 2000", "quality", "75"},
        StoredDefault{"Zoom", "factor", "2"}, StoredDefault{"Zoom", "width", "200"},
        StoredDefault{"Cameras", "gamma", "0.60"}, StoredDefault{"Cameras", "brightness", "0.85"},
        StoredDefault{"DXF", "width", "1000"}, StoredDefault{"ICO", "nbcolors", "256"},
        StoredDefault{"JPM", "extract_scale", "1.0"}, StoredDefault{"PDF", "formatPage", "tabloid"},
        StoredDefault{"PDF", "dpi", "72"}, StoredDefault{"MPEG_AVI", "system_byterate_parm", "150"},
        StoredDefault{"Sheet", "columns", "5"}, StoredDefault{"Sheet", "space_beetween", "2"},
        StoredDefault{"TIFF", "dpi_vertical", "72"}, StoredDefault{"fromRAW", "width", "512"},
        StoredDefault{"fromMPEG", "extract_all", "0"}, StoredDefault{"IFF", "compress", "1"},
        StoredDefault{"LBM", "compress", "1"}, StoredDefault{"LBM", "type_iff", "0"},
        StoredDefault{"plug\\LAME", "bitrate", "0"}, StoredDefault{"Display", "JPG", "1"},
        StoredDefault{"Display", "TIF", "1"}, StoredDefault{"Display", "PNG", "0"}),
    [](const auto& info) {
        // The test name is made from section and name alone, so a pair may appear once in this
        // list; names of parameterized tests have to be unique.
        return test::caseName(std::string(info.param.section) + " " + std::string(info.param.name));
    });

TEST(SettingsStore, AFirstStartUsesTheUsersOwnFolders)
{
    ScratchHome home;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the load reads it. The line starting with # is a comment to be skipped, $HOME has to be
    // expanded, and an absolute path is taken as it stands. Pictures is left out on purpose of the
    // lines, so its folder falls back to Pictures in the home folder.
    std::ofstream(home.folder / ".config/user-dirs.dirs")
        << "# written by the "
           "desktop\nXDG_MUSIC_DIR=\"$HOME/音乐\"\nXDG_VIDEOS_DIR=\"/srv/films\"\n";
    const Settings settings = SettingsStore(home.store(), "/opt/zelmorand").load().value();
    const std::string homePath = home.folder.path().string();
    EXPECT_EQ(settings.main.pathLaunchImages, homePath + "/Pictures");
    EXPECT_EQ(settings.main.pathLaunchAudio, homePath + "/音乐");
    EXPECT_EQ(settings.main.pathSaveVideo, "/srv/films");
    // A first start also puts the user's folders into the target folder lists and chooses them, so
    // conversions have a target before anything was stored.
    EXPECT_EQ(settings.targetFolders.images.chosenFolder(), homePath + "/Pictures");
    EXPECT_EQ(settings.targetFolders.audio.chosenFolder(), homePath + "/音乐");
    EXPECT_EQ(settings.main.pathTemp, std::filesystem::temp_directory_path().string());
    EXPECT_EQ(settings.main.iniEffectsPath, (home.store().parent_path() / "effects.ini").string());
    EXPECT_EQ(settings.main.installPath, "/opt/zelmorand");
}

TEST(SettingsStore, EveryStoredValueSurvivesASaveAndALoad)
{
    ScratchHome home;
    const SettingsStore store(home.store(), "/opt/zelmorand");
    Settings settings = store.load().value();
    // Each field gets a number of its own, so a value that comes back in the wrong field shows up
    // as a difference; equal values would hide it.
    int next = 2;
    // Holds the characters that a line-based file could trip over: a bar, a percent sign, a
    // backslash, quotes, a line break and an equals sign.
    const std::string text = "中文 | %d \\ \"x\"\nline=";
    forEachGroup(settings, [&](auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        for (const auto& field : Group::fields()) {
            if (auto number = std::get_if<int Group::*>(&field.member)) {
                group.*(*number) = next++;
            } else {
                // The number stands in front so that it survives the cut to the field's limit.
                // Without the cut, a limited field could come back shorter than it was set and
                // fail the comparison.
                std::string value = std::to_string(next++) + text;
                if (field.textLimit > 0)
                    cutText(value, size_t(field.textLimit));
                group.*std::get<std::string Group::*>(field.member) = value;
            }
        }
    });
    // Rows and category numbers are clamped to their lists on reading.
    settings.main.launch_liste = 3;
    settings.main.formatInImage = 5;
    settings.main.formatOutImage = 6;
    settings.main.formatInAudio = 7;
    settings.main.formatOutAudio = 8;
    settings.main.formatInVideo = 9;
    settings.main.formatOutVideo = 10;
    settings.main.last_save_from_view = 11;
    settings.main.iniEffectsPath = (home.folder / "我的 effects.ini").string();
    // Covers an entry with both parts empty, which must not end the list or shift the one after
    // it, and a path that contains the separator.
    settings.favorites.entries = {{"假日", "/home/我/照片 2024"}, {"", ""}, {"b", "/x|y"}};
    settings.display.set("PS ", 1);
    settings.display.set("PS", 0);
    settings.display.set("JPG", 0);
    // The chosen index counts from 1, so 2 picks the last of the two folders and is the highest
    // value that the load leaves alone.
    settings.targetFolders.video = {{"/films/新", "/films/a b"}, 2};
    ASSERT_TRUE(store.save(settings));

    const Settings loaded = store.load().value();
    forEachGroup(loaded, [&](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        // Compares the stored fields only, since an ordinary save leaves the others out.
        expectSameValues(group, sameGroup<Group>(settings), false);
    });
    // Checked by itself, whatever the storage kind of this field, because the loop above skips
    // fields that are not plainly stored.
    EXPECT_EQ(loaded.iff.type_iff, settings.iff.type_iff);
    EXPECT_EQ(loaded.favorites.entries, settings.favorites.entries);
    EXPECT_EQ(loaded.display.forCatalogue(), settings.display.forCatalogue());
    // Asks in lower case for a switch set in upper case. The blank still tells "PS " from "PS",
    // and gif keeps the first start's value since nothing changed it.
    EXPECT_EQ(loaded.display.flag("ps "), 1);
    EXPECT_EQ(loaded.display.flag("PS"), 0);
    EXPECT_EQ(loaded.display.flag("JPG"), 0);
    EXPECT_EQ(loaded.display.flag("gif"), 1);
    EXPECT_EQ(loaded.targetFolders, settings.targetFolders);
}

// Setup writes the one table; a start after it reads what a start without it takes.
TEST(SettingsStore, WhatSetupWritesIsWhatAFirstStartTakes)
{
    ScratchHome home;
    const SettingsStore store(home.store(), "/opt/zelmorand");
    const Settings fresh = store.load().value();
    // An empty profile takes the place of the installed settings file and is filled from the
    // groups' tables, without going through SettingsStore::save.
    ProfileFile setup(ProfileFile::LineBreaks::Escaped);
    forEachGroup(fresh, [&](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        // The filter group is left out of the written defaults. It still takes part in the
        // comparison below, where a load without its section has to give the same values as a
        // first start.
        if constexpr (!std::is_same_v<Group, FilterSettings>)
            writeDefaults<Group>(setup, SettingsStore::sectionOf(Group::key), Group::fields());
    });
    // The installed texture's path, which depends on the install folder, as setup writes it.
    setup.set("Zelmorand", "main_texture_file", fresh.main.main_texture_file);
    ASSERT_TRUE(setup.save(home.store()));
    // Shows that a folder default written by setup is already the finished path and equals the one
    // a first start works out.
    EXPECT_EQ(setup.text("Zelmorand", "pathSaveImages"), fresh.main.pathSaveImages);
    const Settings installed = store.load().value();
    forEachGroup(installed, [&](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        // Compares fields of any storage kind, because both objects come from a load and have to
        // agree throughout.
        expectSameValues(group, sameGroup<Group>(fresh), true);
    });
}

// A stored text and the text that has to be in the file after the settings were loaded and saved
// once.
struct Repair
{
    std::string_view section;
    std::string_view name;
    std::string_view stored;
    std::string_view expected;
};

class StoredValue : public testing::TestWithParam<Repair>
{
};

// Values that the program cannot use are mended on reading; others stay as stored.
TEST_P(StoredValue, ReadsAsTheProgramCanUseIt)
{
    ScratchHome home;
    const Repair repair = GetParam();
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    profile.set(repair.section, repair.name, repair.stored);
    ASSERT_TRUE(profile.save(home.store()));
    const SettingsStore store(home.store(), "/opt/zelmorand");
    // The load mends the value and the save makes the result visible in the file, so the test can
    // compare text without knowing which member holds it.
    ASSERT_TRUE(store.save(store.load().value()));
    EXPECT_EQ(readBack(home.store()).text(repair.section, repair.name), repair.expected);
}

// The repair depends on the field. An index past its end is clamped, so launch_liste 9 becomes 4,
// while a size of 0 takes a usable value. That value need not be the first-start default: a zoom
// factor of 0 becomes 3, though a new user gets 2. A dpi of -1 is mended for TIFF but kept for
// PDF. Hexadecimal text is read, so 0x60 is written back as 96, and the camera text 1.234567 is
// cut to five characters.
INSTANTIATE_TEST_SUITE_P(SettingsStore, StoredValue,
    testing::Values(Repair{"Zelmorand", "first_time", "0", "0"},
        Repair{"Zelmorand", "select_on_drag", "-1", "0"},
        Repair{"Zelmorand", "select_on_drag", "1", "1"},
        Repair{"Zelmorand", "thumbnail_size", "0", "80"},
        Repair{"Zelmorand", "thumbnail_size", "0x60", "96"},
        Repair{"Zelmorand", "formatOutVideo", "-2", "0"},
        Repair{"Zelmorand", "launch_liste", "9", "4"}, Repair{"Sheet", "columns", "0", "5"},
        Repair{"Sheet", "columns", "-3", "5"}, Repair{"Sheet", "columns", "7", "7"},
        Repair{"Sheet", "page_width", "0", "512"}, Repair{"Sheet", "space_beetween", "0", "0"},
        Repair{"Sheet", "space_beetween", "-4", "0"}, Repair{"TIFF", "dpi_horizontal", "-1", "72"},
        Repair{"PDF", "dpi", "-1", "-1"}, Repair{"PDF", "dpi", "0", "72"},
        Repair{"Zoom", "factor", "0", "3"}, Repair{"Zoom", "width", "0", "100"},
        Repair{"DXF", "width", "0", "1000"}, Repair{"Cameras", "gamma", "", "0.60"},
        Repair{"Cameras", "gamma", "0.7", "0.7"}, Repair{"Cameras", "red", "1.234567", "1.234"},
        Repair{"fromMPEG", "to_page", "5", "5"}),
    [](const auto& info) {
        // The stored text is part of the name because the same section and name return with
        // different values.
        return test::caseName(std::string(info.param.section) + " " + std::string(info.param.name)
            + " " + std::string(info.param.stored));
    });

// A stored target row past the end of its list reads as the last row; the last row stays.
TEST(SettingsStore, AStoredTargetRowPastTheListReadsAsTheLastRow)
{
    // Rows count from 0, so the size of the list is the first number past its end and size minus
    // one is the last valid row. Both are taken from the table, so the test keeps holding when
    // rows are added.
    const std::string last = std::to_string(targetRows(Category::Images).size() - 1);
    const std::string past = std::to_string(targetRows(Category::Images).size());
    for (const std::string& stored : {last, past}) {
        // A new home for each value, so the second round does not read a file left by the first.
        ScratchHome home;
        ProfileFile profile(ProfileFile::LineBreaks::Escaped);
        profile.set("Zelmorand", "formatOutImage", stored);
        ASSERT_TRUE(profile.save(home.store()));
        const SettingsStore store(home.store(), "/opt/zelmorand");
        ASSERT_TRUE(store.save(store.load().value()));
        EXPECT_EQ(readBack(home.store()).text("Zelmorand", "formatOutImage"), last) << stored;
    }
}

TEST(SettingsStore, TheStoredTemporaryFolderIsKeptAndAnEmptyOneReplaced)
{
    ScratchHome home;
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    profile.set("Zelmorand", "pathTemp", "");
    ASSERT_TRUE(profile.save(home.store()));
    EXPECT_EQ(SettingsStore(home.store(), "/opt").load().value().main.pathTemp,
        std::filesystem::temp_directory_path().string());
    // The same profile is changed and written over the first file, and a new store reads it. The
    // folder is not created by the test, so a stored path is kept without having to exist.
    profile.set("Zelmorand", "pathTemp", "/var/tmp/我的");
    ASSERT_TRUE(profile.save(home.store()));
    EXPECT_EQ(SettingsStore(home.store(), "/opt").load().value().main.pathTemp, "/var/tmp/我的");
}

// The background colour of the settings stores no texture picture: it stays so after a restart,
// where only a texture never stored is the installed one.
TEST(SettingsStore, AnEmptyTextureStoredStaysEmpty)
{
    ScratchHome home;
    const SettingsStore store(home.store(), "/opt");
    Settings settings = store.load().value();
    EXPECT_EQ(settings.main.main_texture_file, "/opt/share/zelmorand/Textures/TexZelm055.jpg");
    settings.main.main_texture = 1;
    // An empty text has to be written as a value of its own. If the save left it out, the next
    // load would find no entry and bring the installed texture back.
    settings.main.main_texture_file.clear();
    ASSERT_TRUE(store.save(settings));
    EXPECT_EQ(store.load().value().main.main_texture_file, "");
}

TEST(SettingsStore, OneValueServesTheIffAndLbmGroups)
{
    ScratchHome home;
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    // The two sections disagree on purpose: the LBM value 3 wins over the IFF value 2 on loading,
    // and saving writes 3 into both, so they agree from then on.
    profile.setInteger("IFF", "type_iff", 2);
    profile.setInteger("LBM", "type_iff", 3);
    ASSERT_TRUE(profile.save(home.store()));
    const SettingsStore store(home.store(), "/opt");
    Settings settings = store.load().value();
    EXPECT_EQ(settings.iff.type_iff, 3);
    ASSERT_TRUE(store.save(settings));
    const ProfileFile saved = readBack(home.store());
    EXPECT_EQ(saved.integer("IFF", "type_iff"), 3);
    EXPECT_EQ(saved.integer("LBM", "type_iff"), 3);
}

TEST(SettingsStore, TheWindowPlaceIsKeptUnlessItIsRemembered)
{
    ScratchHome home;
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    profile.setInteger("Zelmorand", "last_width", 700);
    ASSERT_TRUE(profile.save(home.store()));
    const SettingsStore store(home.store(), "/opt");
    Settings settings = store.load().value();
    // The new size is held in memory while remembering is off, so the save has to leave the stored
    // width of 700 alone and must not add a height that the file never had. Once
    // remember_last_position is 1, the same values are written.
    settings.main.last_width = 1200;
    settings.main.last_height = 800;
    ASSERT_TRUE(store.save(settings));
    EXPECT_EQ(readBack(home.store()).integer("Zelmorand", "last_width"), 700);
    EXPECT_FALSE(readBack(home.store()).hasValue("Zelmorand", "last_height"));
    settings.main.remember_last_position = 1;
    ASSERT_TRUE(store.save(settings));
    EXPECT_EQ(readBack(home.store()).integer("Zelmorand", "last_width"), 1200);
}

// A password that an older file stores stays where it was: saving never drops it, and what the
// run keeps there is what the next run reads.
TEST(SettingsStore, AnOlderFtpPasswordStaysInTheFile)
{
    ScratchHome home;
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    profile.set("FTP", "password", "geheim");
    profile.set("FTP", "user", "anna");
    ASSERT_TRUE(profile.save(home.store()));
    const SettingsStore store(home.store(), "/opt");
    Settings settings = store.load().value();
    EXPECT_EQ(settings.ftp.password, "geheim");
    // The value was not changed in this run, so this save shows that an untouched password is
    // carried along with the rest of its section.
    ASSERT_TRUE(store.save(settings));
    const ProfileFile saved = readBack(home.store());
    EXPECT_EQ(saved.text("FTP", "password"), "geheim");
    EXPECT_EQ(saved.text("FTP", "user"), "anna");
    settings.ftp.password = "new secret";
    ASSERT_TRUE(store.save(settings));
    EXPECT_EQ(store.load().value().ftp.password, "new secret");
}

TEST(SettingsStore, AFailedSaveIsReportedAndValuesWrittenAtOnceLandAlone)
{
    ScratchHome home;
    const SettingsStore store(home.store(), "/opt");
    Settings settings = store.load().value();
    // An empty section name stands for the main section, as the read below under "Zelmorand"
    // shows. No settings file exists yet, so anything else found in it would have been written by
    // this call.
    ASSERT_TRUE(store.saveNow("", {{"pathLaunchImages", "/图片/新"}, {"formatInImage", "4"}}));
    const ProfileFile once = readBack(home.store());
    EXPECT_EQ(once.text("Zelmorand", "pathLaunchImages"), "/图片/新");
    EXPECT_FALSE(once.hasValue("Zelmorand", "first_time")) << "nothing else is written";
    settings.capture.type_save = 3;
    // Writes one group at once, without a full save of the settings.
    ASSERT_TRUE(store.saveGroupNow(settings.capture));
    EXPECT_EQ(readBack(home.store()).integer("Capture", "type_save"), 3);

    // A settings file whose folder is a plain file cannot be written.
    std::ofstream(home.folder / "blocked") << "x";
    const SettingsStore blocked(home.folder / "blocked" / "registry.ini", "/opt");
    const Status failed = blocked.save(settings);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.message().find("registry.ini"), std::string::npos) << failed.message();
}

// On a new account the default folders of the settings are made as they are first written into;
// other folders are never made, and a chooser opens at home where its folder is missing.
TEST(UserFolders, OnlyTheDefaultFoldersAreMadeWhenFirstNeeded)
{
    // userFolder depends on the home folder, so the scratch home has to stand before the paths are
    // asked for.
    ScratchHome home;
    namespace fs = std::filesystem;
    const fs::path pictures = userFolder(UserFolder::Pictures);
    const fs::path videos = userFolder(UserFolder::Videos);
    const fs::path other = home.folder / "chosen once" / "gone";
    ASSERT_FALSE(fs::exists(pictures));
    EXPECT_EQ(preparedFolder(pictures), pictures);
    EXPECT_TRUE(fs::is_directory(pictures));
    // The added "." spells the same folder in another way. It must still be recognised as a
    // default folder and made, while the path comes back just as it was passed in.
    EXPECT_EQ(preparedFolder(videos / "."), videos / ".");
    EXPECT_TRUE(fs::is_directory(videos));
    EXPECT_EQ(preparedFolder(other), other);
    EXPECT_FALSE(fs::exists(other)) << "a folder the settings do not name by default";
    // The missing folder leads to the home folder. Pictures is returned as it is because
    // preparedFolder made it above, so the order of these checks matters.
    EXPECT_EQ(chooserStart(other), home.folder.path());
    EXPECT_EQ(chooserStart(pictures), pictures);
}

} // namespace zel::core
