#include "wizard/Installation.h"

#include "base/ChildProcess.h"
#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "core/formats/ExtensionTable.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SetupDefaults.h"
#include "options/preferences/ContextMenuEntries.h"
#include "options/preferences/ShellEntries.h"

#include <QMimeDatabase>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace zel::setup {

namespace {

// The lines of a text, without their line ends; empty lines are left out.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

constexpr const char* openWithName = "zelmorand-open-with.desktop";
constexpr const char* uninstallName = "zelmorand-uninstall.desktop";
constexpr const char* mimePackageName = "zelmorand.xml";

fs::path location(QStandardPaths::StandardLocation where)
{
    return fs::path(QStandardPaths::writableLocation(where).toStdString());
}

std::string readText(const fs::path& path)
{
    auto bytes = readFile(path);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                 : std::string();
}

options::ShellFolders shellFolders(const InstallPlaces& places)
{
    options::ShellFolders folders;
    folders.desktop = places.desktop;
    folders.applications = places.applications;
    folders.actions = places.dataHome / "file-manager" / "actions";
    folders.mimeApps = places.configHome / "mimeapps.list";
    folders.backups = places.configHome / "Zelmorand" / "associations.ini";
    folders.program = places.target / "bin" / "Zelmorand";
    folders.menus = options::contextMenuPlaces(
        places.dataHome, places.configHome, places.target / "bin" / "Zshell");
    return folders;
}

// What an installation wrote, a line each: "file PATH" (copied from the tree), "entry PATH" (a
// desktop file), "type NAME", "menu", "folder PATH" (a folder of the desktop that it made).
class Record
{
public:
    void file(const fs::path& path) { add("file " + path.string()); }
    void folder(const fs::path& path) { add("folder " + path.string()); }
    void entry(const fs::path& path) { add("entry " + path.string()); }
    void type(const std::string& name) { add("type " + name); }
    void menu() { add("menu"); }
    // What an earlier installation into the same folder wrote stays ours to remove, also where
    // this one does not write it again.
    void keepEarlier(const std::string& earlier)
    {
        for (const std::string& line : linesOf(earlier))
            add(line);
    }
    Status save(const fs::path& path)
    {
        entry(path);
        return writeFileAtomically(path, asBytes(lines_));
    }

private:
    void add(const std::string& line)
    {
        if (("\n" + lines_).find("\n" + line + "\n") == std::string::npos)
            lines_ += line + "\n";
    }

    std::string lines_;
};

// Copies beside the target and renames, so that a read-only or running file is replaced whole.
Status copyInto(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    if (fs::exists(to, error) && sameFile(from, to))
        return ok();
    fs::create_directories(to.parent_path(), error);
    if (error)
        return fail(to.parent_path().string() + ": " + error.message());
    const fs::path aside = to.parent_path() / ("." + to.filename().string() + ".new");
    fs::copy_file(from, aside, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(aside, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(aside, ignored);
        return fail("Could not copy " + from.string() + " to " + to.string() + "! ("
            + error.message() + ")");
    }
    return ok();
}

// Writes one value of the main settings now.
Status noteMainSetting(const InstallPlaces& places, std::string_view name, std::string_view value)
{
    const core::SettingsStore store(places.settingsFile, places.target);
    return store.saveNow(core::SettingsStore::sectionOf(core::MainSettings::key), name, value);
}

Status writeDefaults(const InstallPlaces& places)
{
    const core::SettingsStore store(places.settingsFile, places.target);
    auto existing = store.load();
    if (!existing)
        return fail(existing.error());
    // A store without a file gives every default of the field tables.
    auto defaults
        = core::SettingsStore("/nonexistent/zelmorand/registry.ini", places.target).load();
    if (!defaults)
        return fail(defaults.error());
    auto profile = ProfileFile::load(places.settingsFile, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    core::Settings merged = std::move(*defaults);
    // Values marked "when absent" keep what the user has; every other default is written anew.
    const std::string_view main = core::SettingsStore::sectionOf(core::MainSettings::key);
    const auto keep = [&](std::string_view name) {
        return core::setupKeepsExisting(name) && profile->hasValue(main, name);
    };
    for (const auto& field : core::MainSettings::fields()) {
        if (!keep(field.name))
            continue;
        if (auto number = std::get_if<int core::MainSettings::*>(&field.member))
            merged.main.*(*number) = existing->main.*(*number);
        else {
            auto text = std::get<std::string core::MainSettings::*>(field.member);
            merged.main.*text = existing->main.*text;
        }
    }
    // The lists the user keeps in files of their own are not setup's to reset, nor where the
    // effects file lies (the defaults' store would place it beside its own, absent file).
    merged.main.iniEffectsPath = existing->main.iniEffectsPath;
    merged.targetFolders = existing->targetFolders;
    merged.filters = existing->filters;
    merged.favorites = existing->favorites;
    std::error_code error;
    fs::create_directories(places.settingsFile.parent_path(), error);
    if (Status saved = store.save(merged); !saved)
        return saved;
    if (Status saved = store.saveNow(main, "installPath", places.target.string()); !saved)
        return saved;
    for (const auto& field : core::ShellSettings::fields()) {
        const std::string_view section
            = field.section.empty() ? core::ShellSettings::key : field.section;
        std::string value;
        if (auto number = std::get_if<int core::ShellSettings::*>(&field.member))
            value = std::to_string(merged.shell.*(*number));
        else
            value = merged.shell.*std::get<std::string core::ShellSettings::*>(field.member);
        if (Status saved = store.saveNow(section, field.name, value); !saved)
            return saved;
    }
    for (const core::SetupValue& value : core::setupOnlyValues()) {
        if (value.section == main && keep(value.name))
            continue;
        const std::string text = std::holds_alternative<int>(value.value)
            ? std::to_string(std::get<int>(value.value))
            : std::string(std::get<std::string_view>(value.value));
        if (Status saved = store.saveNow(value.section, value.name, text); !saved)
            return saved;
    }
    return ok();
}

Status writeEntry(const fs::path& path, const std::string& text, Record& record)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (Status written = writeFileAtomically(path, asBytes(text)); !written)
        return written;
    record.entry(path);
    return ok();
}

// The launcher names only our own types: a desktop type that a launcher of the user's own folder
// names makes the program its default, before the system's programs, though the user ticked none.
std::string openWithEntry(const fs::path& program, const std::vector<OwnType>& types)
{
    std::string list;
    for (const OwnType& type : types)
        list += type.name + ";";
    if (!list.empty())
        list = "MimeType=" + list + "\n";
    return "[Desktop Entry]\nType=Application\nName=Zelmorand\nComment=Browse, show, edit and "
           "convert pictures\nComment[zh_CN]=浏览、显示、编辑和转换图像\nExec="
        + options::desktopExecQuoted(program)
        + " %f\nIcon=zelmorand\nTerminal=false\nNoDisplay=true\n" + list;
}

std::string uninstallEntry(const fs::path& setup)
{
    return "[Desktop Entry]\nType=Application\nName=Uninstall Zelmorand\nName[zh_CN]=卸载 "
           "Zelmorand\nExec="
        + options::desktopExecQuoted(setup)
        + " --uninstall\nIcon=zelmorand\nTerminal=false\nCategories=Graphics;\n";
}

void step(InstallReport& report, const Status& status)
{
    if (!status)
        report.problems.push_back(status.message());
}

// The desktop's folders that installing writes into, below the user's data folder: those of the
// entries and those of the context menu's files.
std::vector<fs::path> desktopFolders(const InstallPlaces& places)
{
    const options::ContextMenuPlaces menus = shellFolders(places).menus;
    return {places.applications, places.dataHome / "mime" / "packages",
        places.dataHome / "icons" / "hicolor" / "scalable" / "apps",
        places.dataHome / "file-manager" / "actions", menus.dolphin.parent_path(),
        menus.nemo.parent_path(), menus.nautilus.parent_path()};
}

// Those folders, and the folders above them up to the data folder, that do not exist yet.
std::vector<fs::path> missingFolders(const InstallPlaces& places)
{
    std::vector<fs::path> missing;
    std::error_code error;
    const fs::path top = places.dataHome.lexically_normal();
    for (const fs::path& folder : desktopFolders(places))
        for (fs::path at = folder.lexically_normal(); at != top && at.has_relative_path()
             && at.string().starts_with(top.string()) && !fs::exists(at, error);
             at = at.parent_path())
            missing.push_back(at);
    return missing;
}

// The database that update-mime-database builds from the packages, in a folder that installing
// made: with no package left it describes nothing, and goes with its folder.
void removeEmptyDatabase(const fs::path& mime)
{
    std::error_code error;
    if (fs::is_empty(mime / "packages", error) && !error)
        fs::remove_all(mime, error);
}

// The "open with" cache that update-desktop-database writes, in a folder that installing made and
// where nothing else is left.
void removeEmptyCache(const fs::path& applications)
{
    std::error_code error;
    for (const auto& item : fs::directory_iterator(applications, error))
        if (item.path().filename() != "mimeinfo.cache")
            return;
    fs::remove(applications / "mimeinfo.cache", error);
}

} // namespace

InstallPlaces userPlaces(const fs::path& source, const fs::path& target)
{
    InstallPlaces places;
    places.source = source;
    places.target = target;
    places.settingsFile = core::SettingsStore::userFile();
    places.applications = location(QStandardPaths::ApplicationsLocation);
    places.desktop = location(QStandardPaths::DesktopLocation);
    places.dataHome = location(QStandardPaths::GenericDataLocation);
    places.configHome = location(QStandardPaths::GenericConfigLocation);
    return places;
}

Result<std::vector<fs::path>> readManifest(const fs::path& tree)
{
    const fs::path file = tree / "share" / "zelmorand" / "manifest.txt";
    auto bytes = readFile(file);
    if (!bytes)
        return fail(file.string() + ": " + bytes.error().message);
    std::vector<fs::path> files;
    const std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (const std::string& line : linesOf(text)) {
        const fs::path relative = fs::path(line).lexically_normal();
        // A manifest names files inside its tree, never beside or above it.
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
            return fail(file.string() + ": " + line + " lies outside the tree");
        files.push_back(relative);
    }
    if (files.empty())
        return fail(file.string() + ": the list is empty");
    return files;
}

fs::path installRecord(const fs::path& target)
{
    return target / "share" / "zelmorand" / "installed.txt";
}

InstallReport install(
    const InstallPlaces& places, const InstallTasks& tasks, const CopyProgress& progress)
{
    InstallReport report;
    Record record;
    const std::vector<fs::path> madeHere = missingFolders(places);
    auto manifest = readManifest(places.source);
    if (!manifest) {
        report.problems.push_back(manifest.error().message);
        return report;
    }
    const int count = int(manifest->size());
    for (int index = 0; index < count; ++index) {
        const fs::path& relative = (*manifest)[size_t(index)];
        if (progress)
            progress(index + 1, count, relative);
        const fs::path to = places.target / relative;
        if (Status copied = copyInto(places.source / relative, to); !copied)
            report.problems.push_back(copied.message());
        else
            record.file(to);
    }
    // The folder of the user's mask pictures starts empty; the removal takes it only when it is
    // empty again.
    {
        const fs::path masks = places.target / "share" / "zelmorand" / "Masques";
        std::error_code error;
        fs::create_directories(masks, error);
        if (error)
            report.problems.push_back(masks.string() + ": " + error.message());
        else
            record.folder(masks);
    }
    step(report, writeDefaults(places));

    const options::ShellFolders folders = shellFolders(places);
    // The entries name their icon "zelmorand"; the user's icon theme holds it.
    if (auto icon = readFile(places.source / "share" / "zelmorand" / "zelmorand.svg"); icon)
        step(report,
            writeEntry(
                places.dataHome / "icons" / "hicolor" / "scalable" / "apps" / "zelmorand.svg",
                std::string(reinterpret_cast<const char*>(icon->data()), icon->size()), record));
    const auto types = ownTypes();
    const fs::path mimeFolder = places.dataHome / "mime";
    step(report, writeEntry(mimeFolder / "packages" / mimePackageName, mimePackage(types), record));
    if (auto updated = runChildChecked({"update-mime-database", {mimeFolder.string()}}); !updated)
        report.problems.push_back(updated.error().message);
    // The launcher names the types it opens; the program becomes the default of none of them
    // here, only of those that the user ticks in its preferences.
    // The preferences show the launchers by these values and remove a launcher whose box is
    // empty when they are confirmed, so each launcher made here is noted as there.
    const auto launcher = [&](const fs::path& folder, const std::vector<std::string_view>& values) {
        Status made = options::setLauncher(folder, folders, true);
        record.entry(folder / options::launcherName);
        for (std::string_view name : values)
            if (made)
                made = noteMainSetting(places, name, "1");
        step(report, made);
    };
    if (tasks.startMenu || tasks.programs) {
        std::vector<std::string_view> values;
        if (tasks.startMenu)
            values.push_back("isInStartMenu");
        if (tasks.programs)
            values.push_back("isInProgramsMenu");
        launcher(places.applications, values);
    }
    if (tasks.desktop)
        launcher(places.desktop, {"isOnDesktop"});
    if (tasks.sendTo)
        step(report,
            writeEntry(
                places.applications / openWithName, openWithEntry(folders.program, types), record));
    step(report,
        writeEntry(places.applications / uninstallName,
            uninstallEntry(places.target / "bin" / "zelmorand-setup"), record));
    if (tasks.shellExtension) {
        if (Status registered = options::registerContextMenu(folders.menus); registered)
            record.menu();
        else
            step(report, registered);
    }
    // Only a cache for the "open with" lists: a system without the tool does without it.
    (void)runChild({"update-desktop-database", {places.applications.string()}});
    std::error_code error;
    for (const fs::path& folder : madeHere)
        if (fs::is_directory(folder, error))
            record.folder(folder);
    record.keepEarlier(readText(installRecord(places.target)));
    step(report, record.save(installRecord(places.target)));
    return report;
}

InstallReport uninstall(const InstallPlaces& places)
{
    InstallReport report;
    const fs::path recordFile = installRecord(places.target);
    const std::string text = readText(recordFile);
    if (text.empty()) {
        report.problems.push_back(recordFile.string() + ": no installation is recorded here");
        return report;
    }
    const options::ShellFolders folders = shellFolders(places);
    std::set<fs::path> parents;
    std::set<fs::path> made; // the desktop's folders that installing made
    std::vector<options::AssociationRow> givenBack;
    for (const std::string& line : linesOf(text)) {
        std::error_code error;
        const bool copied = line.starts_with("file ");
        if (copied || line.starts_with("entry ")) {
            const fs::path file = line.substr(copied ? 5 : 6);
            fs::remove(file, error);
            if (error)
                report.problems.push_back(file.string() + ": " + error.message());
            // Only the tree's own folders go when empty; the desktop's folders stay.
            if (copied)
                parents.insert(file.parent_path());
        } else if (line.starts_with("type ")) {
            givenBack.push_back({line.substr(5), false});
        } else if (line == "menu") {
            step(report, options::unregisterContextMenu(folders.menus));
        } else if (line.starts_with("folder ")) {
            made.insert(fs::path(line.substr(7)));
        }
    }
    const auto refused = options::setAssociations(folders, givenBack);
    report.problems.insert(report.problems.end(), refused.begin(), refused.end());
    // Folders inside the install folder that the removal left empty.
    const fs::path top = places.target.lexically_normal();
    const auto inside = [&](const fs::path& folder) {
        const fs::path relative = folder.lexically_relative(top);
        return !relative.empty() && relative != "." && *relative.begin() != "..";
    };
    // A folder of the tree that installing made empty goes when it is empty still, before the
    // folders above it are looked at.
    for (const fs::path& folder : made) {
        std::error_code error;
        if (inside(folder) && fs::is_empty(folder, error) && !error && fs::remove(folder, error))
            parents.insert(folder.parent_path());
    }
    for (auto folder = parents.rbegin(); folder != parents.rend(); ++folder) {
        for (fs::path at = folder->lexically_normal(); inside(at); at = at.parent_path()) {
            std::error_code error;
            if (!fs::is_empty(at, error) || error || !fs::remove(at, error))
                break;
        }
    }
    // The caches are built again without what was removed, and the folders that installing made
    // go where nothing else is left in them.
    const fs::path mime = places.dataHome / "mime";
    if (made.contains(mime))
        removeEmptyDatabase(mime);
    std::error_code error;
    if (fs::is_directory(mime, error))
        (void)runChild({"update-mime-database", {mime.string()}});
    if (fs::is_directory(places.applications, error)) {
        (void)runChild({"update-desktop-database", {places.applications.string()}});
        if (made.contains(places.applications))
            removeEmptyCache(places.applications);
    }
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        if (fs::is_empty(*folder, error) && !error)
            fs::remove(*folder, error);
    return report;
}

std::vector<OwnType> ownTypes()
{
    const QMimeDatabase database;
    std::vector<OwnType> types;
    std::set<std::string> seen;
    for (const core::ExtensionRow& row : core::extensionTable()) {
        const std::string extension(row.extension);
        // Pictures only: sounds, films and texts keep the programs the user has for them.
        const bool picture
            = core::has(row.in, core::In::Images) || core::has(row.in, core::In::ImagesByContent);
        if (!picture || extension.size() < 2 || !seen.insert(extension).second)
            continue;
        const QString name = QStringLiteral("x") + QString::fromStdString(extension);
        const QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        // An extension that the desktop types already, even as plain text, keeps its type.
        if (!type.isDefault()
            && !type.name().startsWith(QStringLiteral("application/x-zelmorand-")))
            continue;
        std::string own = "application/x-zelmorand-";
        for (const char c : extension.substr(1))
            own += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        types.push_back({own, extension});
    }
    return types;
}

std::string mimePackage(const std::vector<OwnType>& types)
{
    std::string xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const OwnType& type : types)
        xml += "  <mime-type type=\"" + type.name + "\">\n    <comment>Zelmorand "
            + type.extension.substr(1) + "</comment>\n    <glob pattern=\"*" + type.extension
            + "\"/>\n  </mime-type>\n";
    return xml + "</mime-info>\n";
}

} // namespace zel::setup
