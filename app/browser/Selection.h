// The selection: the files chosen for conversion and the publishing tools. It keeps the paths in
// the order they were added and shows them sorted by name; both always name the same files.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace zel::browser {

class Selection : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit Selection(QObject* parent = nullptr);

    // False when the path is already selected (paths are compared as they are: on this system
    // two names that differ only in case are two files).
    bool contains(const std::filesystem::path& path) const;
    // Adds without looking for duplicates; callers ask `contains` first.
    void add(const std::filesystem::path& path);
    // Removes the files shown at these rows of the sorted view.
    void removeRows(std::vector<int> rows);
    void clear();

    // In the order they were added.
    const std::vector<std::filesystem::path>& paths() const { return added_; }
    // In the order the list shows them (sorted by name, without regard to case).
    std::vector<std::filesystem::path> shownPaths() const;
    int count() const { return int(added_.size()); }
    // "已选择的文件", or "已选择的文件: N" once files were added.
    QString caption() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void countChanged(int count);

private:
    std::vector<std::filesystem::path> added_;
    std::vector<size_t> shown_; // indexes into added_, sorted
    bool counted_ = false;
    void resort();
};

} // namespace zel::browser
