#include "browser/FileListing.h"

#include "base/ProfileFile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <system_error>

namespace zel::browser {

namespace {

const QMimeDatabase& mimeDatabase()
{
    static const QMimeDatabase database;
    return database;
}

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

bool listedByMimeType(const std::filesystem::path& path, Category category)
{
    const QMimeType type
        = mimeDatabase().mimeTypeForFile(toQString(path), QMimeDatabase::MatchExtension);
    const QString name = type.name();
    switch (category) {
    case Category::Images:
        return name.startsWith(QLatin1String("image/"));
    case Category::Video:
        return name.startsWith(QLatin1String("video/"));
    case Category::Audio:
        return name.startsWith(QLatin1String("audio/"));
    case Category::Text:
        return type.inherits(QStringLiteral("text/plain"));
    case Category::Resources:
        return true;
    }
    return false;
}

QString extensionOfSourceRow(int row, const QString& text)
{
    if (row <= 0)
        return {};
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return {};
    return text.left(blank).toLower();
}

std::vector<FileEntry> listFolder(const std::filesystem::path& folder, const ListingFilter& filter)
{
    std::vector<FileEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator walk(folder, error);
    if (error)
        return entries;
    // The descriptions of the whole folder, read once.
    const auto descriptions = ProfileFile::load(folder / "zeldes.ion");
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
        if (extension.size() < 2)
            continue;
        const std::uint64_t size = entry.file_size(statError);
        if (statError || size == 0)
            continue;
        if (!filter.extension.isEmpty()
            && QString::fromStdString(extension.substr(1))
                    .compare(filter.extension, Qt::CaseInsensitive)
                != 0)
            continue;
        if (filter.test && !filter.test(entry.path(), filter.category))
            continue;
        FileEntry row;
        row.path = entry.path();
        row.name = QString::fromStdString(name);
        row.size = size;
        const QFileInfo info(toQString(entry.path()));
        row.modified = info.lastModified();
        const QMimeType type = mimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        row.typeName = type.comment();
        row.iconName = type.iconName();
        if (descriptions)
            row.description = QString::fromStdString(descriptions->text(name, "desc", ""));
        entries.push_back(std::move(row));
    }
    return entries;
}

QString sizeText(std::uint64_t size)
{
    const QString digits = QString::number(size);
    if (digits.size() < 4 || digits.size() > 9)
        return digits;
    QString grouped;
    const qsizetype head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped = digits.left(head);
    for (qsizetype at = head; at < digits.size(); at += 3)
        grouped += QLatin1Char('.') + digits.mid(at, 3);
    return grouped;
}

QString dateText(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    return QStringLiteral("%1/%2/%3  %4:%5 ")
        .arg(local.date().day(), 2, 10, QLatin1Char('0'))
        .arg(local.date().month(), 2, 10, QLatin1Char('0'))
        .arg(local.date().year())
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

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
