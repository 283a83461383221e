/*
 * Finds a verb by name in one table, checks that enough arguments came with it, runs it with the
 * given settings and returns its result. The same table feeds the usage text, so a verb added
 * there is both runnable and listed. defaultSettings gives the starting settings, and applySetting
 * changes one of them per call. The remaining functions are helpers for the verbs: printing text
 * on one line, making folders and saving pictures.
 */
#include "Verbs.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "core/settings/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>

namespace zel::drive {

namespace {

struct Verb
{
    const char* name;
    const char* usage;
    // Counted without the verb itself. Verbs such as convert index this many arguments with no
    // check of their own, so a number lowered here needs a check there.
    size_t minimumArguments;
    std::function<int(const Arguments&, const core::Settings&)> run;
};

const std::array verbs{
    Verb{"windows", "windows FOLDER", 1, windowsVerb},
    Verb{"towav", "towav SOURCE TARGET", 2, towavVerb},
    Verb{"avi2mpeg", "avi2mpeg SOURCE.avi TARGET [SWITCH...]", 2, aviToMpegVerb},
    Verb{"thumbnails", "thumbnails FOLDER [OUTFOLDER]", 1, thumbnailsVerb},
    Verb{"effects", "effects FILE FOLDER", 2, effectsVerb},
    Verb{"targets", "targets CATEGORY (images, audio, video, text)", 1, targetsVerb},
    Verb{"load", "load FILE OUT.png [FRAME]", 2, loadVerb},
    Verb{"readers", "readers (the picture loader's table)", 0, readersVerb},
    Verb{"convert", "convert CATEGORY ROW FOLDER FILE...", 4, convertVerb},
    Verb{"exif", "exif FILE [0xTAG=VALUE...]", 1, exifVerb},
    Verb{"view", "view FILE (the viewer, until it is closed)", 1, viewVerb},
    Verb{"viewbench", "viewbench hex FILE | repaint FILE COUNT | undo FILE STEPS [OUT.png]", 2,
        viewBenchVerb},
    Verb{"extract", "extract ARCHIVE FOLDER", 2, extractVerb},
    Verb{"formats", "formats (the page docs/formats.md)", 0, formatsVerb},
    Verb{"list", "list FOLDER [TIMES] (the main window's details view)", 1, listVerb},
};

// The folder above the one that holds the program: /opt/zel for /opt/zel/bin. Qt can tell it only
// once the application object exists.
std::filesystem::path installPath()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())
        .parent_path();
}

} // namespace

core::Settings defaultSettings()
{
    // A store over a file that does not exist gives every default and is never written.
    const core::SettingsStore store("/nonexistent/zeldrive.ini", installPath());
    return store.load().value();
}

Status applySetting(core::Settings& settings, const std::string& assignment)
{
    // The first '=' ends the path and the last '/' ends the key: "A/B/c=x=1" gives key "A/B", name
    // "c" and value "x=1".
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return fail("--set takes KEY/NAME=VALUE: " + assignment);
    const std::string path = assignment.substr(0, equals);
    const size_t slash = path.rfind('/');
    // A bare name belongs to "Zelmorand", the section that also stands for a group with an empty
    // key below.
    const std::string key
        = slash == std::string::npos ? std::string("Zelmorand") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    ProfileFile changes(ProfileFile::LineBreaks::Escaped);
    bool known = false;
    core::forEachGroup(settings, [&](auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        const std::string_view section
            = Group::key.empty() ? std::string_view("Zelmorand") : Group::key;
        if (!equalsIgnoringCase(section, key))
            return;
        ProfileFile current(ProfileFile::LineBreaks::Escaped);
        // The group is written out whole, one value is replaced and the whole is read back, so the
        // new text is parsed by the same code as a stored one.
        core::saveFields<Group>(current, section, Group::fields(), group);
        for (const auto& field : Group::fields())
            if (equalsIgnoringCase(field.name, name))
                known = true;
        current.set(section, name, assignment.substr(equals + 1));
        core::loadFields<Group>(current, section, Group::fields(), group);
    });
    // The batch effects live in their own file, in four sections of their own.
    for (const auto& field : core::FilterSettings::fields())
        if (!known && equalsIgnoringCase(field.section, key)
            && equalsIgnoringCase(field.name, name)) {
            // Reached only when no group knew the name; setting known below also stops a second
            // match. The value goes under the field's own section, since the filter fields do not
            // share one.
            ProfileFile current(ProfileFile::LineBreaks::Escaped);
            core::saveFields<core::FilterSettings>(
                current, "FILTERS", core::FilterSettings::fields(), settings.filters);
            current.set(field.section, name, assignment.substr(equals + 1));
            core::loadFields<core::FilterSettings>(
                current, "FILTERS", core::FilterSettings::fields(), settings.filters);
            known = true;
        }
    if (!known)
        return fail("no setting " + path);
    return ok();
}

// Keeps a text on one line and inside its tab-separated column. The backslash is doubled so that
// an escape cannot be confused with the same characters in the text itself.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char letter : text) {
        // char may be signed: without the cast, bytes from 0x80 up, as in UTF-8 letters, would be
        // negative, pass as below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(letter);
        if (letter == '\\')
            out += "\\\\";
        else if (letter == '\t')
            out += "\\t";
        else if (letter == '\n')
            out += "\\n";
        else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view digits = "0123456789abcdef";
            // Always two digits, high half first: byte 0x1b gives \x1b and a carriage return \x0d.
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        } else
            out += letter;
    }
    return out;
}

Status makeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Whether the folder is there decides, not the error code, so one that already existed is a
    // success.
    if (!std::filesystem::is_directory(folder))
        return fail("cannot make " + escaped(folder.string())
            + (error ? ": " + error.message() : std::string(": a file is in the way")));
    return ok();
}

Status savePng(const QImage& picture, const std::filesystem::path& file)
{
    // Encoded in memory first, so a failed encoding leaves the target file untouched. buffer
    // writes into bytes, which must therefore be declared before it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return fail("cannot encode " + escaped(file.string()));
    return writeFileAtomically(
        file, asBytes(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

void printUsage()
{
    std::fprintf(stderr, "usage: zeldrive [--set KEY/NAME=VALUE]... VERB ARGUMENTS\n");
    for (const Verb& verb : verbs)
        std::fprintf(stderr, "  %s\n", verb.usage);
}

int run(const std::string& verb, const Arguments& arguments, const core::Settings& settings)
{
    for (const Verb& candidate : verbs) {
        if (verb != candidate.name)
            continue;
        if (arguments.size() < candidate.minimumArguments) {
            std::fprintf(stderr, "usage: zeldrive %s\n", candidate.usage);
            return 1;
        }
        // A verb ends with its outcome: what a library throws is a reported failure.
        try {
            return candidate.run(arguments, settings);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "zeldrive %s: %s\n", candidate.name, error.what());
        } catch (...) {
            std::fprintf(stderr, "zeldrive %s: failed inside a library\n", candidate.name);
        }
        // Reached only after an exception; a matched verb never goes on to the usage list.
        return 1;
    }
    printUsage();
    return 1;
}

} // namespace zel::drive
