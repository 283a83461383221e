/*
 * Writes and removes the files that tie the program into the desktop: launchers, the context-menu
 * entry and the default programs of file types. The folders come in as ShellFolders, which
 * userShellFolders fills from the user's own paths; the other functions work on whatever folders
 * they are handed. Launchers are written and removed directly, and the menu entry goes through the
 * context-menu functions. File types go through Associations, which loads mimeapps.list and the
 * record of earlier programs, changes both in memory and writes them back only in save, so every
 * change needs a save after it.
 */
#include "options/preferences/ShellEntries.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <set>
#include <system_error>

namespace zel::options {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view defaults = "Default Applications";
// Section of our own record file, not of mimeapps.list: the key is a MIME type, the value the
// launcher that was its default before ours.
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

// Creates missing parent folders first, as a user may not have them yet; a folder that already
// exists is no error for create_directories.
Status writeText(const fs::path& path, const std::string& text)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return fail(path.parent_path().string() + ": " + error.message());
    return writeFileAtomically(path, asBytes(text));
}

// A file that isn't there counts as removed: fs::remove then returns false without setting the
// error, so switching an entry off twice succeeds both times.
Status removeFile(const fs::path& path)
{
    std::error_code error;
    fs::remove(path, error);
    if (error)
        return fail(path.string() + ": " + error.message());
    return ok();
}

} // namespace

// The QCoreApplication object must exist before this runs, because applicationFilePath depends on
// it. Zshell is expected beside the program: /opt/z/main gives /opt/z/Zshell.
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
    places.menus = contextMenuPlaces(location(QStandardPaths::GenericDataLocation),
        location(QStandardPaths::GenericConfigLocation), places.program.parent_path() / "Zshell");
    return places;
}

// The file name is the same in every folder, so a call with false removes what a call with true
// wrote there. Only the program path is taken from `places`; the target is `folder`, which lets
// one function serve any launcher folder.
Status setLauncher(const fs::path& folder, const ShellFolders& places, bool present)
{
    const fs::path file = folder / launcherName;
    if (!present)
        return removeFile(file);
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

// The old launcher in the actions folder goes whether the entry is being set or cleared. If it
// can't be removed, the menus are left as they were.
Status setContextMenuEntry(const ShellFolders& places, bool present)
{
    // An earlier entry of ours that started the main program gives way to Zshell's.
    if (Status removed = removeFile(places.actions / launcherName); !removed)
        return removed;
    return present ? registerContextMenu(places.menus) : unregisterContextMenu(places.menus);
}

// A mimeapps.list that fails to load reads as "not associated"; the caller sees no error.
bool isAssociated(const ShellFolders& places, const std::string& mimeType)
{
    auto list = ProfileFile::load(places.mimeApps);
    return list && list->text(defaults, mimeType) == launcherName;
}

namespace {

// The user's defaults and our record of the types' earlier programs, read once for any number of
// types and written once, only where something changed.
class Associations
{
public:
    // Both files must load before an object exists, so a failure in either one changes neither.
    static Result<Associations> load(const ShellFolders& places)
    {
        auto list = ProfileFile::load(places.mimeApps);
        if (!list)
            return fail(list.error());
        auto backups = ProfileFile::load(places.backups);
        if (!backups)
            return fail(backups.error());
        return Associations(places, std::move(*list), std::move(*backups));
    }

    // With a.desktop as the default of image/png, the record gets a.desktop and the default
    // becomes ours. If the user then picks b.desktop and associates again, the record still says
    // a.desktop, and that is what restore brings back.
    void associate(const std::string& mimeType)
    {
        const std::string earlier = list_.text(defaults, mimeType);
        if (earlier == launcherName)
            return;
        // The first earlier program is kept: associating again must not forget it.
        if (!earlier.empty() && !backups_.hasValue(kept, mimeType)) {
            backups_.set(kept, mimeType, earlier);
            backupsChanged_ = true;
        }
        list_.set(defaults, mimeType, launcherName);
        listChanged_ = true;
    }

    void restore(const std::string& mimeType)
    {
        if (list_.text(defaults, mimeType) != launcherName)
            return; // not ours: left as it is
        const std::string earlier = backups_.text(kept, mimeType);
        // Without a usable earlier program the key is removed, which leaves the choice to the
        // desktop. A record naming our own launcher counts as none, or the type would stay ours.
        if (!earlier.empty() && earlier != launcherName)
            list_.set(defaults, mimeType, earlier);
        else
            list_.remove(defaults, mimeType);
        listChanged_ = true;
        if (backups_.hasValue(kept, mimeType)) {
            backups_.remove(kept, mimeType);
            backupsChanged_ = true;
        }
    }

    // The record is written before the defaults: if it can't be saved, mimeapps.list stays
    // untouched, so no default is replaced without a note of what it was. A file without changes
    // isn't rewritten.
    Status save() const
    {
        std::error_code error;
        if (backupsChanged_) {
            fs::create_directories(places_.backups.parent_path(), error);
            if (Status saved = backups_.save(places_.backups); !saved)
                return saved;
        }
        if (listChanged_) {
            fs::create_directories(places_.mimeApps.parent_path(), error);
            return list_.save(places_.mimeApps);
        }
        return ok();
    }

private:
    Associations(const ShellFolders& places, ProfileFile list, ProfileFile backups)
        : places_(places)
        , list_(std::move(list))
        , backups_(std::move(backups))
    {
    }

    ShellFolders places_;
    ProfileFile list_;
    ProfileFile backups_;
    bool listChanged_ = false;
    bool backupsChanged_ = false;
};

} // namespace

Status associate(const ShellFolders& places, const std::string& mimeType)
{
    auto associations = Associations::load(places);
    if (!associations)
        return fail(associations.error());
    associations->associate(mimeType);
    return associations->save();
}

Status restoreAssociation(const ShellFolders& places, const std::string& mimeType)
{
    auto associations = Associations::load(places);
    if (!associations)
        return fail(associations.error());
    associations->restore(mimeType);
    return associations->save();
}

// An empty result means success. A failed load or save gives a single line, as both concern all
// rows together.
std::vector<std::string> setAssociations(
    const ShellFolders& places, const std::vector<AssociationRow>& rows)
{
    auto associations = Associations::load(places);
    if (!associations)
        return {associations.error().message};
    // Ticks are gathered first so that row order doesn't matter. With image/jpeg ticked in one row
    // and unticked in another, both rows call associate, and the second call returns early because
    // our launcher is already the default.
    std::set<std::string> ticked;
    for (const AssociationRow& row : rows)
        if (row.ticked)
            ticked.insert(row.mimeType);
    for (const AssociationRow& row : rows) {
        if (row.mimeType.empty())
            continue;
        if (ticked.contains(row.mimeType))
            associations->associate(row.mimeType);
        else
            associations->restore(row.mimeType);
    }
    if (Status saved = associations->save(); !saved)
        return {saved.message()};
    return {};
}

} // namespace zel::options
