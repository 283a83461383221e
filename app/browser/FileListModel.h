// The model behind the file list: one row per listed file, each holding its own path, in the
// details columns 名称, 文件类型, 大小, 已更改, 描述. In the thumbnail view a row's picture is its
// tile.
#pragma once

#include "browser/FileListing.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPixmap>

#include <string>
#include <unordered_map>
#include <vector>

namespace zel::browser {

class FileListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Name,
        Type,
        Size,
        Changed,
        Description,
        ColumnCount
    };
    enum SortKey
    {
        ByName,
        ByType,
        BySize,
        ByDate,
        ByExtension,
        ByDescription
    };
    static constexpr int pathRole = Qt::UserRole + 1;

    explicit FileListModel(QObject* parent = nullptr);

    void setEntries(std::vector<FileEntry> entries);
    void clear();
    const std::vector<FileEntry>& entries() const { return entries_; }
    const FileEntry& entry(int row) const { return entries_[size_t(row)]; }
    int rowOf(const std::filesystem::path& path) const;

    // Thumbnails: a tile for each row (the empty tile until its picture is read) and a tip.
    void setThumbnailMode(bool on, const QPixmap& emptyTile = {});
    void setTile(int row, const QPixmap& tile, const QString& tip);
    // The same for the row of that file, wherever sorting has put it; false when it is not listed.
    bool setTileOf(const std::filesystem::path& path, const QPixmap& tile, const QString& tip);
    // Colours the rows of web pictures and sounds by their extension.
    void setHighlightWebFiles(bool on);

    // Sorting keeps each row with its own file. Dates sort by time, always ascending.
    void sortBy(SortKey key, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<FileEntry> entries_;
    std::vector<QPixmap> tiles_;
    std::vector<QString> tips_;
    bool thumbnailMode_ = false;
    bool highlight_ = false;
    QPixmap emptyTile_;
    std::unordered_map<std::string, int> rows_;
    void indexRows();
};

} // namespace zel::browser
