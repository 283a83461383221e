/*
 * Turns the files of a folder, or one single file, into rows with ready texts for type and
 * description, and formats sizes and dates for display. listFolder drops entries by cheap tests on
 * the name first, then by size, source filter and the caller's test, and gathers the details only
 * for what remains. describeFile builds the same kind of row without those filters. Failures of
 * the file system shorten or empty the result and are not reported.
 */
#include "browser/FileListing.h"

#include "base/ProfileFile.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/SourceFilters.h"

#include <QDateTime>
#include <QMimeDatabase>
#include <QMimeType>

#include <sys/stat.h>

#include <system_error>

namespace zel::browser {

namespace {

// Built at the first call and shared by both functions that make rows, so the type database is not
// set up again for each file.
const QMimeDatabase& mimeDatabase()
{
    static const QMimeDatabase database;
    return database;
}

// The time of the file's last change, asked of the system by the name's own bytes (a text of
// the name would name no file when it is no UTF-8).
QDateTime modifiedTime(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    // A failed stat gives a null QDateTime, which marks the time as unknown.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    // Seconds and nanoseconds are joined to milliseconds, the rest being cut off: 10 s and
    // 250999999 ns give 10250. The cast comes before the multiplication so that it is done in 64
    // bits.
    return QDateTime::fromMSecsSinceEpoch(
        qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
}

} // namespace

// Decides by the name alone and never opens the file. Images and Resources therefore also accept
// the extensions the table marks for a check by content. An extension missing from the table
// belongs to no category.
bool listedByExtension(const std::filesystem::path& path, Category category)
{
    const core::ExtensionRow* row = core::findExtension(path.extension().string());
    if (row == nullptr)
        return false;
    switch (category) {
    case Category::Images:
        return core::has(row->in, core::In::Images)
            || core::has(row->in, core::In::ImagesByContent);
    case Category::Video:
        return core::has(row->in, core::In::Video);
    case Category::Audio:
        return core::has(row->in, core::In::Audio);
    case Category::Text:
        return core::has(row->in, core::In::Text);
    case Category::Resources:
        return core::has(row->in, core::In::Resources)
            || core::has(row->in, core::In::ResourcesByContent);
    }
    return false;
}

std::vector<FileEntry> listFolder(const std::filesystem::path& folder, const ListingFilter& filter)
{
    std::vector<FileEntry> entries;
    std::error_code error;
    // With the error code a missing or unreadable folder gives an empty list instead of an
    // exception.
    std::filesystem::directory_iterator walk(folder, error);
    if (error)
        return entries;
    // The descriptions of the whole folder, read once.
    const auto descriptions = ProfileFile::load(folder / "zeldes.ion");
    // The iterator is advanced with an error code as well, so a failure halfway ends the walk and
    // the rows gathered so far are returned.
    for (; walk != std::filesystem::directory_iterator(); walk.increment(error)) {
        if (error)
            break;
        const std::filesystem::directory_entry& entry = *walk;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code statError;
        if (entry.is_directory(statError))
            continue;
        const std::string extension = entry.path().extension().string();
        // The extension includes its dot, so a size below 2 means none at all or a bare dot, as in
        // "notes" and "notes.".
        if (extension.size() < 2)
            continue;
        // The size comes from the file's metadata, for which the file itself need not be readable.
        // Entries whose size cannot be found, such as broken links, drop out here.
        const std::uint64_t size = entry.file_size(statError);
        if (statError || size == 0)
            continue;
        if (!core::passesSourceFilter(filter.category, filter.sourceRow, extension))
            continue;
        // The caller's test comes last, as it may be the costly one; an empty function lets
        // everything through.
        if (filter.test && !filter.test(entry.path(), filter.category))
            continue;
        FileEntry row;
        row.path = entry.path();
        row.name = QString::fromStdString(name);
        row.size = size;
        row.modified = modifiedTime(entry.path());
        // MatchExtension judges by the name and does not read the file, which keeps long folders
        // quick to list.
        const QMimeType type
            = mimeDatabase().mimeTypeForFile(row.name, QMimeDatabase::MatchExtension);
        row.typeName = type.comment();
        row.iconName = type.iconName();
        // The file name is the section and "desc" the key. A '|' in the text becomes a blank, so
        // no description in a row contains one.
        if (descriptions)
            row.description = QString::fromStdString(descriptions->text(name, "desc", ""))
                                  .replace(QLatin1Char('|'), QLatin1Char(' '));
        entries.push_back(std::move(row));
    }
    return entries;
}

// Applies none of listFolder's filters: hidden names, empty files and names without an extension
// get a row too, as long as the path leads to a regular file.
std::optional<FileEntry> describeFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    FileEntry row;
    row.path = path;
    row.name = QString::fromStdString(path.filename().string());
    row.size = std::filesystem::file_size(path, error);
    row.modified = modifiedTime(path);
    const QMimeType type = mimeDatabase().mimeTypeForFile(row.name, QMimeDatabase::MatchExtension);
    row.typeName = type.comment();
    row.iconName = type.iconName();
    // readDescription returns the text as stored, so the '|' is replaced here just as listFolder
    // does it.
    row.description = readDescription(path).replace(QLatin1Char('|'), QLatin1Char(' '));
    return row;
}

QString sizeText(std::uint64_t size)
{
    const QString digits = QString::number(size);
    if (digits.size() < 4 || digits.size() > 9)
        return digits;
    QString grouped;
    // The first group takes what is left over from groups of three, or three digits when nothing
    // is left over. 12345 has head 2 and gives "12.345"; 123456 has head 3 and gives "123.456".
    const qsizetype head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped = digits.left(head);
    for (qsizetype at = head; at < digits.size(); at += 3)
        grouped += QLatin1Char('.') + digits.mid(at, 3);
    return grouped;
}

QString dateText(const QDateTime& time)
{
    // Converted to local time first, so that day and hour are those of the user's clock. Day,
    // month, hour and minute are filled with zeros to two digits, the year is not.
    const QDateTime local = time.toLocalTime();
    return QStringLiteral("%1/%2/%3  %4:%5 ")
        .arg(local.date().day(), 2, 10, QLatin1Char('0'))
        .arg(local.date().month(), 2, 10, QLatin1Char('0'))
        .arg(local.date().year())
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

// Loads the description file anew at each call, which suits a single file; listFolder loads it
// once for the whole folder instead. A missing or unloadable description file gives an empty text,
// like a file without a description.
QString readDescription(const std::filesystem::path& file)
{
    const std::filesystem::path descriptions = file.parent_path() / "zeldes.ion";
    std::error_code error;
    if (!std::filesystem::exists(descriptions, error))
        return {};
    auto profile = ProfileFile::load(descriptions);
    if (!profile)
        return {};
    return QString::fromStdString(profile->text(file.filename().string(), "desc", ""));
}

} // namespace zel::browser
