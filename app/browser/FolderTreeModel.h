// The folder tree's model: the file system's folders, read lazily, and with archive browsing on
// the archives beside them. An opened archive becomes a branch: its folders, as they were taken
// out into its private folder, stand below it as rows of their own, so the tree walks into an
// archive as into a folder.
#pragma once

#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QPersistentModelIndex>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace zel::browser {

class FolderTreeModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // The file system below the tree; its root path and reading signals.
    QFileSystemModel& fileSystem() { return *files_; }
    const QFileSystemModel& fileSystem() const { return *files_; }

    void setArchivesShown(bool shown);
    // Hidden folders (and archives) are left out unless shown.
    void setHiddenShown(bool shown);

    // The row of a path of the file system.
    QModelIndex index(const QString& path) const;
    // The path of a row: a folder or archive of the file system, or a folder taken out of an
    // archive.
    QString filePath(const QModelIndex& index) const;
    // A folder of the file system or of an opened archive; an archive is none.
    bool isDir(const QModelIndex& index) const;
    bool isArchive(const QModelIndex& index) const;
    // Hangs the folders below `folder`, where the archive of the row `archive` was taken out,
    // under that row. Once for each archive; later calls change nothing.
    void attachArchive(const QModelIndex& archive, const std::filesystem::path& folder);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex buddy(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    // A folder taken out of an archive.
    struct Inner
    {
        QString name;
        std::filesystem::path folder;
        QString archive; // the path of the archive whose branch it is in
        Inner* above = nullptr; // nothing for the archive's top folders
        int row = 0;
        std::vector<Inner*> below;
    };

    QFileSystemModel* files_;
    bool archivesShown_ = false;
    bool hiddenShown_ = false;
    void applyFilter();
    std::vector<std::unique_ptr<Inner>> inners_;
    std::map<QString, std::vector<Inner*>> archives_; // by archive path: its top folders
    QModelIndexList layoutProxies_;
    QList<QPersistentModelIndex> layoutSources_;

    static Inner* innerOf(const QModelIndex& index);
    QModelIndex indexOf(Inner* inner, int column) const;
    const std::vector<Inner*>* branchOf(const QModelIndex& index) const;
    bool isArchiveFile(const QModelIndex& sourceIndex) const;
    void readFolders(const std::filesystem::path& folder, const QString& archive, Inner* above,
        std::vector<Inner*>& into);
    void followSource();
};

} // namespace zel::browser
