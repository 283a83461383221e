/*
 * Finds the installed desktop applications, picks one for a MIME type and starts it with a file.
 * The ".desktop" entries are read from the XDG data folders, where an entry in an earlier folder
 * hides one with the same id in a later one. A default is looked up in the "mimeapps.list" files
 * first and then among the types that the applications declare. To start one, its Exec line is
 * split into words before the field codes are filled in. Nothing is cached: each search reads the
 * folders again.
 */
#include "desktop/Applications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <map>

namespace zel::desktop {

namespace fs = std::filesystem;

namespace {

// The value of an environment list of folders, or its default when unset or empty.
QStringList folderList(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // Empty parts are dropped, so "/a::/b" gives two folders. A value of colons alone gives no
    // folder at all, since the default only replaces an empty text.
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString homeFolder(const char* variable, const QString& belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + QLatin1Char('/') + belowHome : value;
}

// The data folders in their order of precedence.
QStringList dataFolders()
{
    // The user's own folder comes first, which lets an entry there replace the one of the system.
    QStringList folders{homeFolder("XDG_DATA_HOME", QStringLiteral(".local/share"))};
    folders << folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    return folders;
}

// The keys of one group of an entry or list file: "key" or "key[locale]" to value.
std::map<QString, QString> readGroup(const QString& path, const QString& group)
{
    std::map<QString, QString> keys;
    QFile file(path);
    // A file that is missing or cannot be read gives no keys, which callers treat like a file
    // without the group.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inside = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Each header switches reading on or off, so the keys of a group such as "[Desktop
            // Action new]" do not mix with those of "[Desktop Entry]".
            inside = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The line is cut at its first "=", so "Exec=env A=1 app" keeps "env A=1 app" as its
        // value. Lines without "=" or without a key are passed over, and of a repeated key the
        // first value stays.
        if (inside && equals > 0)
            keys.emplace(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// For the locale "zh_CN" and the key "Name" this tries "Name[zh_CN]", then "Name[zh]", then
// "Name". Without any of them the text is empty.
QString localised(const std::map<QString, QString>& keys, const QString& key)
{
    const QString locale = QLocale().name(); // "zh_CN"
    for (const QString& tried : {locale, locale.section(QLatin1Char('_'), 0, 0)})
        if (auto found = keys.find(key + QLatin1Char('[') + tried + QLatin1Char(']'));
            found != keys.end())
            return found->second;
    const auto plain = keys.find(key);
    return plain == keys.end() ? QString() : plain->second;
}

std::optional<DesktopApplication> readEntry(const QString& path, const QString& id)
{
    const auto keys = readGroup(path, QStringLiteral("Desktop Entry"));
    auto value = [&](const char* key) {
        const auto found = keys.find(QString::fromLatin1(key));
        return found == keys.end() ? QString() : found->second;
    };
    // Entries that are no applications, have no command or ask not to be shown give nothing. An
    // unreadable file ends here too, as its Type is empty.
    if (value("Type") != QLatin1String("Application") || value("Exec").isEmpty()
        || value("NoDisplay") == QLatin1String("true") || value("Hidden") == QLatin1String("true"))
        return std::nullopt;
    DesktopApplication application;
    application.id = id;
    application.name = localised(keys, QStringLiteral("Name"));
    application.icon = value("Icon");
    application.entry = path.toStdString();
    application.exec = value("Exec");
    application.mimeTypes = value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return application;
}

// The words of an Exec line: blanks part them, double quotes hold one word, and inside quotes a
// backslash keeps the next character.
Result<QStringList> splitExec(const QString& line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Remembers that a quote was opened in this word, so that "" counts as an empty word instead
    // of vanishing.
    bool any = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar letter = line[at];
        if (quoted) {
            if (letter == QLatin1Char('\\') && at + 1 < line.size())
                word += line[++at];
            else if (letter == QLatin1Char('"'))
                quoted = false;
            else
                word += letter;
        } else if (letter == QLatin1Char('"')) {
            // A quote does not begin a new word: ab"c d" gives the single word "abc d".
            quoted = true;
            any = true;
        } else if (letter.isSpace()) {
            if (any || !word.isEmpty())
                words << word;
            word.clear();
            any = false;
        } else {
            word += letter;
        }
    }
    if (quoted)
        return fail("an unclosed quote in the command of an application: " + line.toStdString());
    // The last word has no blank behind it to end it, so it is added here.
    if (any || !word.isEmpty())
        words << word;
    return words;
}

} // namespace

std::vector<DesktopApplication> desktopApplications()
{
    std::map<QString, DesktopApplication> byId;
    for (const QString& data : dataFolders()) {
        const QString folder = data + QStringLiteral("/applications");
        QDirIterator walk(
            folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            // An entry in a subfolder has the folder in its id: "kde/app.desktop" is
            // "kde-app.desktop".
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // The folders are walked in order of precedence, so the entry found first keeps the
            // id.
            if (byId.count(id) != 0)
                continue;
            // A hidden entry still hides those of later folders.
            auto application = readEntry(path, id);
            // An entry that is not to be shown is stored as a blank application. It occupies the
            // id during the walk, and its own empty id lets the loop below leave it out.
            byId.emplace(id, application ? *application : DesktopApplication{});
        }
    }
    std::vector<DesktopApplication> shown;
    for (auto& [id, application] : byId)
        if (!application.id.isEmpty())
            shown.push_back(std::move(application));
    // Equal names keep the order of their ids, which the map supplies. defaultApplicationFor
    // relies on this order when several applications declare a type.
    std::stable_sort(shown.begin(), shown.end(),
        [](const DesktopApplication& first, const DesktopApplication& second) {
            return first.name.compare(second.name, Qt::CaseInsensitive) < 0;
        });
    return shown;
}

// Searches the lists of the configuration folders, then those of the data folders, and takes the
// first id that is installed. Only when no list gives one does it fall back to the first
// application, by name, that declares the type itself.
std::optional<DesktopApplication> defaultApplicationFor(const QString& mimeType)
{
    const std::vector<DesktopApplication> applications = desktopApplications();
    // Hidden applications are missing from the list searched here, so a default that names one
    // counts as not installed.
    auto installed = [&](const QString& id) -> const DesktopApplication* {
        for (const DesktopApplication& application : applications)
            if (application.id == id)
                return &application;
        return nullptr;
    };
    QStringList lists{homeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    lists << folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& data : dataFolders())
        lists << data + QStringLiteral("/applications");
    for (const QString& folder : lists) {
        const auto defaults = readGroup(
            folder + QStringLiteral("/mimeapps.list"), QStringLiteral("Default Applications"));
        const auto found = defaults.find(mimeType);
        if (found == defaults.end())
            continue;
        // A list may name several ids in order of preference. If none is installed, the search
        // goes on with the next list.
        for (const QString& id : found->second.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const DesktopApplication* application = installed(id))
                return *application;
    }
    for (const DesktopApplication& application : applications)
        if (application.mimeTypes.contains(mimeType))
            return application;
    return std::nullopt;
}

// Because the line is split before the codes are filled in, a path with blanks stays one argument.
// "viewer --open=%f" with the file "/tmp/a b.txt" gives "viewer" and "--open=/tmp/a b.txt". An
// empty `file` starts the application without one.
Result<QStringList> launchCommand(const DesktopApplication& application, const fs::path& file)
{
    auto words = splitExec(application.exec);
    if (!words)
        return fail(words.error());
    const QString path = QString::fromStdString(file.string());
    const QString address
        = file.empty() ? QString() : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QStringList command;
    for (const QString& word : *words) {
        // A field code standing alone becomes its words, or nothing.
        if (word == QLatin1String("%f") || word == QLatin1String("%F")) {
            if (!file.empty())
                command << path;
            continue;
        }
        if (word == QLatin1String("%u") || word == QLatin1String("%U")) {
            if (!file.empty())
                command << address;
            continue;
        }
        if (word == QLatin1String("%i")) {
            // This code becomes two words, so it can only be handled where it stands alone.
            if (!application.icon.isEmpty())
                command << QStringLiteral("--icon") << application.icon;
            continue;
        }
        QString expanded;
        for (qsizetype at = 0; at < word.size(); ++at) {
            // A "%" at the very end of a word has no code behind it and is kept as it is.
            if (word[at] != QLatin1Char('%') || at + 1 == word.size()) {
                expanded += word[at];
                continue;
            }
            // Steps over the code letter as well, so that it is not copied: "100%%" becomes
            // "100%".
            const QChar code = word[++at];
            if (code == QLatin1Char('%'))
                expanded += QLatin1Char('%');
            else if (code == QLatin1Char('f') || code == QLatin1Char('F'))
                expanded += path;
            else if (code == QLatin1Char('u') || code == QLatin1Char('U'))
                expanded += address;
            else if (code == QLatin1Char('c'))
                expanded += application.name;
            else if (code == QLatin1Char('k'))
                expanded += QString::fromStdString(application.entry.string());
            // The codes that are no longer used stand for nothing.
        }
        // Text around a code stays even when the code gives nothing, so "--open=%f" without a file
        // is passed as "--open=".
        command << expanded;
    }
    // The first word is the program to run. A command of "%f" alone with no file leaves no words
    // at all.
    if (command.isEmpty() || command.front().isEmpty())
        return fail("the application " + application.name.toStdString() + " names no program");
    return command;
}

Status launch(const DesktopApplication& application, const fs::path& file)
{
    auto command = launchCommand(application, file);
    if (!command)
        return fail(command.error());
    // takeFirst also removes the program from the list, so what remains is exactly its arguments.
    const QString program = command->takeFirst();
    // The arguments go over as a list and not through a shell, so blanks and quotes in a path need
    // no escaping. The program runs on by itself, and success only says that it was started.
    if (!QProcess::startDetached(program, *command))
        return fail("cannot start " + program.toStdString());
    return {};
}

} // namespace zel::desktop
