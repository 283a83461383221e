/*
 * Enters the program in the user's desktop and takes it out again: launcher files, the context
 * menu entry and the default program of MIME types. userShellFolders works out the paths, and the
 * other functions act on the folders they are handed. associate takes a MIME type over after
 * saving the earlier program in a backup profile, and restoreAssociation gives the type back from
 * there. setAssociations picks one of the two for each type in a list of rows.
 */
#include "formats/preferences/ShellEntries.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <set>
#include <system_error>

namespace zel::formats {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view defaults = "Default Applications";
// This section is in the backup profile, the one above in mimeapps.list. Renaming it would cut off
// the programs already saved there.
constexpr std::string_view kept = "Earlier programs";

fs::path location(QStandardPaths::StandardLocation where)
{
    return fs::path(QStandardPaths::writableLocation(where).toStdString());
}

// A program path as the Exec key wants it: bare when plain, else quoted and escaped.
std::string quotedProgram(const fs::path& program)
{
    return desktopExecQuoted(program);
}

Status writeText(const fs::path& path, const std::string& text)
{
    // The folder may not exist yet, so it is created before the file is written.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return fail(path.parent_path().string() + ": " + error.message());
    return writeFileAtomically(path, asBytes(text));
}

Status removeFile(const fs::path& path)
{
    std::error_code error;
    // Removing a file that does not exist sets no error, so taking away an absent entry counts as
    // success.
    fs::remove(path, error);
    if (error)
        return fail(path.string() + ": " + error.message());
    return ok();
}

} // namespace

ShellFolders userShellFolders()
{
    ShellFolders places;
    places.desktop = location(QStandardPaths::DesktopLocation);
    places.applications = location(QStandardPaths::ApplicationsLocation);
    places.actions = location(QStandardPaths::GenericDataLocation) / "file-manager" / "actions";
    places.mimeApps = location(QStandardPaths::GenericConfigLocation) / "mimeapps.list";
    places.backups
        = location(QStandardPaths::GenericConfigLocation) / "Zelmorand" / "associations.ini";
    places.program = QCoreApplication::applicationFilePath().toStdString();
    // Needs places.program from the line above, because Zshell is looked for beside the program
    // itself.
    places.menus = contextMenuPlaces(location(QStandardPaths::GenericDataLocation),
        location(QStandardPaths::GenericConfigLocation), places.program.parent_path() / "Zshell");
    return places;
}

Status setLauncher(const fs::path& folder, const ShellFolders& places, bool present)
{
    const fs::path file = folder / launcherName;
    if (!present)
        return removeFile(file);
    // The "%f" stays outside the quoted program, since the desktop replaces it with the path of
    // one file and field codes must not stand inside quotes.
    return writeText(file,
        "[Desktop Entry]\nType=Application\nName=Zelmorand\nComment=Browse, show, edit and convert "
        "pictures\nComment[zh_CN]=浏览、显示、编辑和转换图像\nExec="
            + quotedProgram(places.program)
            + " %f\nIcon=zelmorand\nTerminal=false\nCategories=Graphics;Viewer;\n");
}

bool hasContextMenuEntry(const ShellFolders& places)
{
    return isContextMenuRegistered(places.menus);
}

// The old entry is removed whether the new one is wanted or not, and a failure there returns
// before the menus are touched.
Status setContextMenuEntry(const ShellFolders& places, bool present)
{
    // An earlier entry of ours that started the main program gives way to Zshell's.
    if (Status removed = removeFile(places.actions / launcherName); !removed)
        return removed;
    return present ? registerContextMenu(places.menus) : unregisterContextMenu(places.menus);
}

bool isAssociated(const ShellFolders& places, const std::string& mimeType)
{
    // A list that cannot be loaded counts as not associated.
    auto list = ProfileFile::load(places.mimeApps);
    return list && list->text(defaults, mimeType) == launcherName;
}

Status associate(const ShellFolders& places, const std::string& mimeType)
{
    auto list = ProfileFile::load(places.mimeApps);
    if (!list)
        return fail(list.error());
    auto backups = ProfileFile::load(places.backups);
    if (!backups)
        return fail(backups.error());
    // The first earlier program is kept: associating again must not forget it.
    const std::string earlier = list->text(defaults, mimeType);
    // With viewer.desktop as the default, the first call saves it. If the user later picks
    // other.desktop and associates again, viewer.desktop remains the saved one. The backup is
    // written before the list, so a failure here leaves the user's default unchanged.
    if (!earlier.empty() && earlier != launcherName && !backups->hasValue(kept, mimeType)) {
        backups->set(kept, mimeType, earlier);
        std::error_code error;
        fs::create_directories(places.backups.parent_path(), error);
        if (auto saved = backups->save(places.backups); !saved)
            return saved;
    }
    // The error is not looked at, here or above; the status of the save that follows is what the
    // caller gets.
    std::error_code error;
    fs::create_directories(places.mimeApps.parent_path(), error);
    list->set(defaults, mimeType, launcherName);
    return list->save(places.mimeApps);
}

Status restoreAssociation(const ShellFolders& places, const std::string& mimeType)
{
    auto list = ProfileFile::load(places.mimeApps);
    if (!list)
        return fail(list.error());
    if (list->text(defaults, mimeType) != launcherName)
        return ok(); // not ours: left as it is
    auto backups = ProfileFile::load(places.backups);
    if (!backups)
        return fail(backups.error());
    // Without a saved program the key is removed altogether, which leaves the choice to the
    // desktop's other settings.
    const std::string earlier = backups->text(kept, mimeType);
    if (!earlier.empty() && earlier != launcherName)
        list->set(defaults, mimeType, earlier);
    else
        list->remove(defaults, mimeType);
    // Dropping the used backup lets the next associate save whatever program is the default by
    // then.
    if (backups->hasValue(kept, mimeType)) {
        backups->remove(kept, mimeType);
        if (auto saved = backups->save(places.backups); !saved)
            return saved;
    }
    return list->save(places.mimeApps);
}

std::vector<std::string> setAssociations(
    const ShellFolders& places, const std::vector<AssociationRow>& rows)
{
    // Several rows may name the same type, and one tick among them is enough. If two rows have
    // image/jpeg and only the first is ticked, the type is associated; acting row by row would let
    // the second undo it.
    std::set<std::string> ticked;
    for (const AssociationRow& row : rows)
        if (row.ticked)
            ticked.insert(row.mimeType);
    std::vector<std::string> problems;
    std::set<std::string> done;
    for (const AssociationRow& row : rows) {
        // Rows without a type are skipped, and a type already dealt with is not handled again.
        if (row.mimeType.empty() || !done.insert(row.mimeType).second)
            continue;
        const Status set = ticked.contains(row.mimeType) ? associate(places, row.mimeType)
                                                         : restoreAssociation(places, row.mimeType);
        // A failure is noted and the remaining types still get their turn, so an empty result
        // means that none failed.
        if (!set)
            problems.push_back(set.message());
    }
    return problems;
}

} // namespace zel::formats
