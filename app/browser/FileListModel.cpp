/*
 * Holds the listed files as table rows and answers the views' questions about them. Entries, tiles
 * and tips lie in three vectors that share one row number, so whatever resizes or reorders one has
 * to treat the others alike. A path index over the entries lets a finished thumbnail find its row
 * after sorting, and it is rebuilt whenever the rows change place. Changes reach the views through
 * the reset, layout and data signals, which have to enclose or follow the change they announce.
 */
#include "browser/FileListModel.h"

#include "resources/Icons.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>

#include <algorithm>

namespace zel::browser {

namespace {

// The desktop theme is asked first; only when it has no such icon does the beginning of the name
// choose a built-in one. So "video-mp4" falls back to "film", and a name with none of the four
// beginnings gets "file".
QIcon iconOfType(const QString& iconName)
{
    const QIcon themed = QIcon::fromTheme(iconName);
    if (!themed.isNull())
        return themed;
    if (iconName.startsWith(QLatin1String("image")))
        return resources::icon("picture");
    if (iconName.startsWith(QLatin1String("video")))
        return resources::icon("film");
    if (iconName.startsWith(QLatin1String("audio")))
        return resources::icon("audio");
    if (iconName.startsWith(QLatin1String("text")))
        return resources::icon("text");
    return resources::icon("file");
}

// Takes only the part after the last dot, in lower case: "Song.MP3" is coloured as "mp3". An
// extension outside these groups gives an empty value, which leaves the view's own background.
QVariant webHighlight(const QString& name)
{
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
        || extension == QLatin1String("wav"))
        return QBrush(QColor(237, 237, 202));
    if (extension == QLatin1String("bmp") || extension == QLatin1String("mp3"))
        return QBrush(QColor(227, 227, 255));
    if (extension == QLatin1String("gif") || extension == QLatin1String("ogg"))
        return QBrush(QColor(229, 255, 255));
    if (extension == QLatin1String("png"))
        return QBrush(QColor(229, 215, 255));
    return {};
}

// Names that differ only in case compare as 0, so the stable sort in sortBy leaves them in the
// order they had.
int compareText(const QString& first, const QString& second)
{
    return first.compare(second, Qt::CaseInsensitive);
}

} // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void FileListModel::setEntries(std::vector<FileEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    // Counted from entries_, because the parameter has been moved from. Tiles and tips of the
    // former list are dropped, so no old picture can appear on a new row.
    tiles_.assign(entries_.size(), QPixmap());
    tips_.assign(entries_.size(), QString());
    // The path index has to be ready before the reset ends, since a view or slot may query the
    // model as soon as it does.
    indexRows();
    endResetModel();
}

void FileListModel::clear()
{
    setEntries({});
}

int FileListModel::rowOf(const std::filesystem::path& path) const
{
    const auto found = rows_.find(path.string());
    // -1 stands for a path that is not listed; setTileOf tests for it before it touches a row.
    return found == rows_.end() ? -1 : found->second;
}

// Has to run after each change of the rows' order or number, or rowOf would name another file's
// row. If a path occurs twice, the later row wins.
void FileListModel::indexRows()
{
    rows_.clear();
    for (size_t row = 0; row < entries_.size(); ++row)
        rows_[entries_[row].path.string()] = int(row);
}

bool FileListModel::setTileOf(
    const std::filesystem::path& path, const QPixmap& tile, const QString& tip)
{
    const int row = rowOf(path);
    if (row < 0)
        return false;
    setTile(row, tile, tip);
    return true;
}

// Each call empties the tiles and tips, even when the mode stays the same, so the pictures have to
// be set again afterwards. The rows keep their places, which is why the path index needs no
// rebuilding.
void FileListModel::setThumbnailMode(bool on, const QPixmap& emptyTile)
{
    beginResetModel();
    thumbnailMode_ = on;
    emptyTile_ = emptyTile;
    tiles_.assign(entries_.size(), QPixmap());
    tips_.assign(entries_.size(), QString());
    endResetModel();
}

void FileListModel::setTile(int row, const QPixmap& tile, const QString& tip)
{
    // A row number from before the list became shorter is ignored here instead of writing past the
    // end.
    if (row < 0 || row >= rowCount())
        return;
    tiles_[size_t(row)] = tile;
    tips_[size_t(row)] = tip;
    // Only the first column carries a picture, and only these two roles depend on the tile, so the
    // view need not ask again for the rest of the row.
    const QModelIndex changed = index(row, Name);
    emit dataChanged(changed, changed, {Qt::DecorationRole, Qt::ToolTipRole});
}

void FileListModel::setHighlightWebFiles(bool on)
{
    highlight_ = on;
    // An empty list has no last row: index(-1, ...) would be invalid, so nothing is announced. The
    // flag is kept and applies to the rows set later.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::BackgroundRole});
}

void FileListModel::sortBy(SortKey key, Qt::SortOrder order)
{
    // For ByDate the wanted order is overruled here, so a click for descending dates gives the
    // same list as one for ascending.
    const bool ascending = order == Qt::AscendingOrder || key == ByDate;
    auto before = [key, ascending](const FileEntry& first, const FileEntry& second) {
        int result = 0;
        switch (key) {
        case ByName:
            result = compareText(first.name, second.name);
            break;
        case ByType:
            result = compareText(first.typeName, second.typeName);
            break;
        case BySize:
            result = first.size < second.size ? -1 : (first.size > second.size ? 1 : 0);
            break;
        case ByDate:
            result = first.modified < second.modified ? -1
                                                      : (second.modified < first.modified ? 1 : 0);
            break;
        case ByExtension:
            result = compareText(QFileInfo(first.name).suffix(), QFileInfo(second.name).suffix());
            break;
        case ByDescription:
            result = compareText(first.description, second.description);
            break;
        }
        // Descending asks for result > 0, not for the opposite of result < 0. Equal rows thus come
        // before each other in neither direction, as std::stable_sort requires, and keep their
        // order both ways.
        return ascending ? result < 0 : result > 0;
    };
    // Views store their selection as persistent indexes on this signal, so it has to come before
    // persistentIndexList() is read and before any row moves.
    emit layoutAboutToBeChanged();
    // Row numbers are sorted in place of the entries, so that one order can be applied to all
    // three vectors. order_[new row] is the old row: sizes 30, 10, 20 ascending give 1, 2, 0, and
    // the file of old row 0 ends in row 2.
    std::vector<size_t> order_(entries_.size());
    for (size_t at = 0; at < order_.size(); ++at)
        order_[at] = at;
    std::stable_sort(order_.begin(), order_.end(),
        [&](size_t first, size_t second) { return before(entries_[first], entries_[second]); });
    std::vector<FileEntry> entries;
    std::vector<QPixmap> tiles;
    std::vector<QString> tips;
    // The entries may be emptied only now, as the comparison reads them until the sort is
    // finished.
    for (size_t from : order_) {
        entries.push_back(std::move(entries_[from]));
        tiles.push_back(std::move(tiles_[from]));
        tips.push_back(std::move(tips_[from]));
    }
    const QModelIndexList before_ = persistentIndexList();
    QModelIndexList after;
    // The place of an old row number within order_ is its new row. index() checks against
    // rowCount(), which still holds here: the entries have been moved out, but entries_ keeps its
    // size until it is replaced below.
    for (const QModelIndex& old : before_) {
        const auto moved = std::find(order_.begin(), order_.end(), size_t(old.row()));
        after.push_back(index(int(moved - order_.begin()), old.column()));
    }
    entries_ = std::move(entries);
    tiles_ = std::move(tiles);
    tips_ = std::move(tips);
    // Both the path index and the persistent indexes have to match the new order before
    // layoutChanged lets the views read again.
    indexRows();
    changePersistentIndexList(before_, after);
    emit layoutChanged();
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; without this a tree view
    // would find the whole list again below each row.
    return parent.isValid() ? 0 : int(entries_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FileEntry& row = entries_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Name:
            return row.name;
        case Type:
            return row.typeName;
        case Size:
            // Size and date are given as finished text for display only. sortBy compares the raw
            // values, so "9" and "1.234" still sort as numbers.
            return sizeText(row.size);
        case Changed:
            return dateText(row.modified);
        case Description:
            return row.description;
        }
        return {};
    case Qt::DecorationRole:
        if (index.column() != Name)
            return {};
        if (thumbnailMode_) {
            // The same picture when selected: a chosen thumbnail is not tinted.
            const QPixmap& tile
                = tiles_[size_t(index.row())].isNull() ? emptyTile_ : tiles_[size_t(index.row())];
            QIcon shown;
            shown.addPixmap(tile, QIcon::Normal);
            shown.addPixmap(tile, QIcon::Selected);
            return shown;
        }
        return iconOfType(row.iconName);
    case Qt::ToolTipRole:
        // Tips belong to the thumbnail view; in the details view they are withheld even if setTile
        // has stored one.
        if (thumbnailMode_ && !tips_[size_t(index.row())].isEmpty())
            return tips_[size_t(index.row())];
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Size)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // The colours appear in the details view alone. Switching to thumbnails hides them without
        // clearing the flag, so they return with the details.
        return highlight_ && !thumbnailMode_ ? webHighlight(row.name) : QVariant();
    // Answered for whichever column is asked, so a caller can get the file from any cell of the
    // row.
    case pathRole:
        return QString::fromStdString(row.path.string());
    }
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return QStringLiteral("名称");
    case Type:
        return QStringLiteral("文件类型");
    case Size:
        return QStringLiteral("大小");
    case Changed:
        return QStringLiteral("已更改");
    case Description:
        return QStringLiteral("描述");
    }
    return {};
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    // Indexed by Column, so the keys have to stand in the order of that enum. ByExtension has no
    // column and is reached through sortBy alone. A column outside the range, such as the -1 Qt
    // uses for no sorting, leaves the rows as they are.
    const SortKey keys[] = {ByName, ByType, BySize, ByDate, ByDescription};
    if (column >= 0 && column < ColumnCount)
        sortBy(keys[column], order);
}

} // namespace zel::browser
