/*
 * Keeps a list of paths and offers it to Qt views as a one-column model sorted by name. `added_`
 * holds the paths and `shown_` holds indexes into it, so a row is resolved by going through
 * `shown_` first. Changes to either vector run inside a model reset, after which the header and
 * the count are announced.
 */
#include "browser/Selection.h"

#include "resources/Icons.h"

#include <QString>

#include <algorithm>

namespace zel::browser {

Selection::Selection(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool Selection::contains(const std::filesystem::path& path) const
{
    return std::find(added_.begin(), added_.end(), path) != added_.end();
}

void Selection::add(const std::filesystem::path& path)
{
    beginResetModel();
    added_.push_back(path);
    counted_ = true;
    resort();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    emit countChanged(count());
}

void Selection::removeRows(std::vector<int> rows)
{
    std::vector<size_t> gone;
    // Rows are turned into indexes of `added_` before anything is erased, because erasing makes
    // `shown_` stale; rows out of range are dropped.
    for (int row : rows)
        if (row >= 0 && row < int(shown_.size()))
            gone.push_back(shown_[size_t(row)]);
    if (gone.empty())
        return;
    std::sort(gone.begin(), gone.end());
    beginResetModel();
    // Goes from the highest index down: with 1 and 4 to remove, erasing 4 first leaves 1 pointing
    // at the same path.
    for (auto at = gone.rbegin(); at != gone.rend(); ++at)
        added_.erase(added_.begin() + std::ptrdiff_t(*at));
    counted_ = true;
    resort();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    emit countChanged(count());
}

void Selection::clear()
{
    beginResetModel();
    added_.clear();
    shown_.clear();
    // Brings back the caption without a number, whereas removing the last row keeps it and shows
    // 0.
    counted_ = false;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    emit countChanged(0);
}

std::vector<std::filesystem::path> Selection::shownPaths() const
{
    std::vector<std::filesystem::path> paths;
    for (size_t at : shown_)
        paths.push_back(added_[at]);
    return paths;
}

QString Selection::caption() const
{
    if (!counted_)
        return QStringLiteral("已选择的文件");
    return QStringLiteral("已选择的文件: %1").arg(count());
}

void Selection::resort()
{
    shown_.resize(added_.size());
    for (size_t at = 0; at < shown_.size(); ++at)
        shown_[at] = at;
    // Compares whole paths, folders included; adding B.png and then a.png gives `shown_` {1, 0}.
    // Being stable, it leaves paths that differ only in case in the order they were added.
    std::stable_sort(shown_.begin(), shown_.end(), [this](size_t first, size_t second) {
        return QString::fromStdString(added_[first].string())
                   .compare(QString::fromStdString(added_[second].string()), Qt::CaseInsensitive)
            < 0;
    });
}

int Selection::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant Selection::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::filesystem::path& path = added_[shown_[size_t(index.row())]];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(path.string());
    if (role == Qt::DecorationRole)
        return resources::icon("file");
    return {};
}

QVariant Selection::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption();
    return {};
}

} // namespace zel::browser
