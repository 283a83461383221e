/*
 * Serves one tree from two sources: rows of the file system model, mapped one to one by row,
 * column and internal pointer, and rows of archive folders, held here as Inner records. Each query
 * first tells the two apart through innerOf() or branchOf(), and then answers from the record or
 * forwards to the file system model. attachArchive() reads an archive's folders once and hangs
 * them below its row. followSource() repeats the file system model's signals, without which views
 * would miss its changes.
 */
#include "browser/FolderTreeModel.h"

#include "browser/ArchiveFolders.h"

#include <QFileIconProvider>

#include <algorithm>
#include <system_error>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

// Rows of the file system carry the file system model's own pointer, which is aligned; rows of
// archive folders carry their record's address with the lowest bit set.
constexpr quintptr innerMark = 1;

QString toQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The tree's icons and types, told by the kind of entry alone: finding a file's type by its
// content would read every file of every folder the tree opens, on the window's thread.
class FolderTreeIcons : public QFileIconProvider
{
public:
    FolderTreeIcons()
        : drive_(QFileIconProvider::icon(Drive))
        , folder_(QFileIconProvider::icon(Folder))
        , file_(QFileIconProvider::icon(File))
    {
    }

    QIcon icon(const QFileInfo& info) const override
    {
        // A root is a folder too, so it is tested first.
        return info.isRoot() ? drive_ : info.isDir() ? folder_ : file_;
    }

    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }

    using QFileIconProvider::icon;

private:
    // Made once on the window's thread; the tree's reading thread only copies them.
    QIcon drive_;
    QIcon folder_;
    QIcon file_;
};

} // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractProxyModel(parent)
    , files_(new QFileSystemModel(this))
{
    files_->setReadOnly(true);
    // The tree's reading thread may ask for icons until the model is gone: the provider outlives
    // it.
    static FolderTreeIcons icons;
    files_->setIconProvider(&icons);
    // The base class doesn't repeat the source's row and layout signals; followSource() connects
    // them.
    setSourceModel(files_);
    setArchivesShown(false);
    followSource();
}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::setArchivesShown(bool shown)
{
    archivesShown_ = shown;
    applyFilter();
}

void FolderTreeModel::setHiddenShown(bool shown)
{
    hiddenShown_ = shown;
    applyFilter();
}

void FolderTreeModel::applyFilter()
{
    // AllDirs exempts folders from the name filters set below, so only files have to match an
    // archive pattern.
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    if (archivesShown_)
        filter |= QDir::Files;
    if (hiddenShown_)
        filter |= QDir::Hidden;
    files_->setFilter(filter);
    files_->setNameFilters(archivesShown_ ? archiveNameFilters() : QStringList());
    // Files that fail the name filters are left out; by default the model would show them greyed.
    files_->setNameFilterDisables(false);
}

// ---- the mapping ----

FolderTreeModel::Inner* FolderTreeModel::innerOf(const QModelIndex& index)
{
    // A record at 0x1000 travels as 0x1001: the set bit tells its kind, and clearing it gives back
    // 0x1000. File system rows have the bit clear and yield null, as does an invalid index.
    const auto address = quintptr(index.internalPointer());
    return index.isValid() && (address & innerMark) != 0
        ? reinterpret_cast<Inner*>(address & ~innerMark)
        : nullptr;
}

QModelIndex FolderTreeModel::indexOf(Inner* inner, int column) const
{
    return createIndex(inner->row, column, reinterpret_cast<void*>(quintptr(inner) | innerMark));
}

QModelIndex FolderTreeModel::mapToSource(const QModelIndex& proxyIndex) const
{
    // Archive folders have no counterpart in the source. Callers get an invalid index for them,
    // which the file system model takes as its root, so they must rule such rows out first where
    // that matters.
    if (!proxyIndex.isValid() || innerOf(proxyIndex) != nullptr)
        return {};
    // Row, column and pointer are carried over unchanged in both directions. This holds only while
    // the proxy neither reorders nor leaves out rows of the source.
    return createSourceIndex(proxyIndex.row(), proxyIndex.column(), proxyIndex.internalPointer());
}

QModelIndex FolderTreeModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return createIndex(sourceIndex.row(), sourceIndex.column(), sourceIndex.internalPointer());
}

bool FolderTreeModel::isArchiveFile(const QModelIndex& sourceIndex) const
{
    // The folder test comes before the name, so a folder named like an archive stays a folder.
    // With archives switched off the answer is false throughout, which hides attached branches but
    // keeps their records in archives_.
    return archivesShown_ && sourceIndex.isValid() && !files_->isDir(sourceIndex)
        && isBrowsableArchive(files_->filePath(sourceIndex).toStdString());
}

// A list, even an empty one, means that this model supplies the children itself. Null means the
// file system model does, or that the archive is not attached yet.
const std::vector<FolderTreeModel::Inner*>* FolderTreeModel::branchOf(
    const QModelIndex& index) const
{
    if (Inner* inner = innerOf(index))
        return &inner->below;
    const QModelIndex source = mapToSource(index);
    if (!isArchiveFile(source))
        return nullptr;
    const auto found = archives_.find(files_->filePath(source));
    return found == archives_.end() ? nullptr : &found->second;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return {};
    if (const std::vector<Inner*>* branch = branchOf(parent))
        return size_t(row) < branch->size() ? indexOf((*branch)[size_t(row)], column)
                                            : QModelIndex();
    if (parent.isValid() && parent.column() != 0)
        return {};
    return mapFromSource(files_->index(row, column, mapToSource(parent)));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    if (Inner* inner = innerOf(child)) {
        // A top folder's parent is the archive's own row. It is looked up by path, since sorting
        // or new files can change the row number.
        if (inner->above != nullptr)
            return indexOf(inner->above, 0);
        return mapFromSource(files_->index(inner->archive));
    }
    return mapFromSource(mapToSource(child).parent());
}

QModelIndex FolderTreeModel::sibling(int row, int column, const QModelIndex& index) const
{
    return this->index(row, column, parent(index));
}

QModelIndex FolderTreeModel::buddy(const QModelIndex& index) const
{
    // The base class maps to the source and back, which would turn an archive folder's index into
    // an invalid one.
    return innerOf(index) != nullptr ? index : QAbstractProxyModel::buddy(index);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only the first column has children, as tree views expect.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    if (const std::vector<Inner*>* branch = branchOf(parent))
        return int(branch->size());
    if (innerOf(parent) != nullptr)
        return 0;
    return files_->rowCount(mapToSource(parent));
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return files_->columnCount();
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    // An archive attached with no folders has an empty list here and so loses its expand mark.
    if (const std::vector<Inner*>* branch = branchOf(parent))
        return !branch->empty();
    // An archive not yet opened offers to open.
    const QModelIndex source = mapToSource(parent);
    return isArchiveFile(source) || files_->hasChildren(source);
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    Inner* inner = innerOf(index);
    if (inner == nullptr)
        return files_->data(mapToSource(index), role);
    // Archive folders have a name only; the other columns stay blank.
    if (index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return inner->name;
    case Qt::DecorationRole:
        return files_->iconProvider()->icon(QFileIconProvider::Folder);
    case QFileSystemModel::FilePathRole:
        // This is the real path in the private folder the archive was taken out to, the same as
        // filePath() gives.
        return toQString(inner->folder);
    case QFileSystemModel::FileNameRole:
        return inner->name;
    }
    return {};
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    if (innerOf(index) != nullptr)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Qt::ItemFlags shown = files_->flags(mapToSource(index));
    // The file system model marks files as never having children, and a tree view would then draw
    // no expand mark on an archive, whatever hasChildren() says.
    return isArchiveFile(mapToSource(index)) ? shown & ~Qt::ItemNeverHasChildren : shown;
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // Archive folders are read whole in attachArchive(), so nothing is left to fetch for them.
    return innerOf(parent) == nullptr && files_->canFetchMore(mapToSource(parent));
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    if (innerOf(parent) == nullptr)
        files_->fetchMore(mapToSource(parent));
}

void FolderTreeModel::sort(int column, Qt::SortOrder order)
{
    // Only file system rows are sorted. The new order reaches the views through the layout signals
    // in followSource(), while archive folders keep the name order from readFolders().
    files_->sort(column, order);
}

// ---- paths ----

QModelIndex FolderTreeModel::index(const QString& path) const
{
    // Finds file system rows only: the path that filePath() gives for an archive folder does not
    // lead back to its row in the branch.
    return mapFromSource(files_->index(path));
}

QString FolderTreeModel::filePath(const QModelIndex& index) const
{
    if (Inner* inner = innerOf(index))
        return toQString(inner->folder);
    return files_->filePath(mapToSource(index));
}

bool FolderTreeModel::isDir(const QModelIndex& index) const
{
    return innerOf(index) != nullptr || files_->isDir(mapToSource(index));
}

bool FolderTreeModel::isArchive(const QModelIndex& index) const
{
    return isArchiveFile(mapToSource(index));
}

// ---- archive branches ----

void FolderTreeModel::readFolders(
    const fs::path& folder, const QString& archive, Inner* above, std::vector<Inner*>& into)
{
    std::vector<fs::path> found;
    std::error_code error;
    // Errors end the walk without an exception: an unreadable folder gives no rows, and a failure
    // midway keeps the folders found so far.
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end;
         walk.increment(error)) {
        // A link is never followed, even one that names a folder.
        std::error_code kindError;
        if (walk->is_directory(kindError) && !walk->is_symlink(kindError))
            found.push_back(walk->path());
    }
    // Sorting comes before any record is made, because a record's row number is its place in this
    // order. Case is ignored: "a", "B", "c".
    std::sort(found.begin(), found.end(), [](const fs::path& first, const fs::path& second) {
        return toQString(first.filename())
                   .compare(toQString(second.filename()), Qt::CaseInsensitive)
            < 0;
    });
    for (const fs::path& path : found) {
        auto inner = std::make_unique<Inner>();
        inner->name = toQString(path.filename());
        inner->folder = path;
        inner->archive = archive;
        inner->above = above;
        // Taken before the record is appended, so the first gets 0. indexOf() relies on this
        // number matching the position in the list.
        inner->row = int(into.size());
        into.push_back(inner.get());
        // The model owns the records until it is destroyed. Indexes and lists hold their raw
        // addresses, which stay the same when inners_ grows, since only the owning pointers move.
        inners_.push_back(std::move(inner));
        readFolders(path, archive, into.back(), into.back()->below);
    }
}

void FolderTreeModel::attachArchive(const QModelIndex& archive, const fs::path& folder)
{
    const QModelIndex source = mapToSource(archive);
    if (!isArchiveFile(source))
        return;
    const QString path = files_->filePath(source);
    // A second reading would replace records that views may still hold indexes to.
    if (archives_.count(path) != 0)
        return;
    std::vector<Inner*> top;
    // The folders are read before any signal, since the insertion must announce their exact
    // number.
    readFolders(folder, path, nullptr, top);
    const QModelIndex row = mapFromSource(source);
    if (top.empty()) {
        // The empty entry marks the archive as opened; without it hasChildren() would go on
        // offering to open it.
        archives_[path] = {};
        emit dataChanged(row, row); // no branch after all: the view drops its expand mark
        return;
    }
    // Three top folders are announced as rows 0 to 2. The list enters archives_ only between the
    // two calls, so views never see a count that was not announced.
    beginInsertRows(row, 0, int(top.size()) - 1);
    archives_[path] = std::move(top);
    endInsertRows();
}

// ---- the file system's changes, passed on ----

void FolderTreeModel::followSource()
{
    connect(files_, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex& parent, int first, int last) {
            // Row numbers need no change, since file system rows stand at the same places in both
            // models.
            beginInsertRows(mapFromSource(parent), first, last);
        });
    connect(files_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(files_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex& parent, int first, int last) {
            beginRemoveRows(mapFromSource(parent), first, last);
        });
    connect(files_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(files_, &QAbstractItemModel::dataChanged, this,
        [this](
            const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        });
    connect(files_, &QAbstractItemModel::headerDataChanged, this,
        &QAbstractItemModel::headerDataChanged);
    connect(files_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(files_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(files_, &QAbstractItemModel::layoutAboutToBeChanged, this,
        [this](const QList<QPersistentModelIndex>& parents,
            QAbstractItemModel::LayoutChangeHint hint) {
            QList<QPersistentModelIndex> shown;
            for (const QPersistentModelIndex& parent : parents)
                shown << QPersistentModelIndex(mapFromSource(parent));
            // Sent before the indexes are collected, because listeners may create persistent
            // indexes in answer, and those must be carried over too.
            emit layoutAboutToBeChanged(shown, hint);
            // Rows of archive folders keep their places; rows of the file system follow it.
            layoutProxies_.clear();
            layoutSources_.clear();
            for (const QModelIndex& proxy : persistentIndexList()) {
                if (innerOf(proxy) != nullptr)
                    continue;
                layoutProxies_ << proxy;
                // The source keeps its own persistent indexes right while it reorders. If a folder
                // moves from row 4 to row 1, this one follows, and layoutChanged below reads the
                // new place from it.
                layoutSources_ << QPersistentModelIndex(mapToSource(proxy));
            }
        });
    connect(files_, &QAbstractItemModel::layoutChanged, this,
        [this](const QList<QPersistentModelIndex>& parents,
            QAbstractItemModel::LayoutChangeHint hint) {
            // Entries at the same position in the two lists belong together. A source row that is
            // gone maps to an invalid index, which invalidates the proxy's index as well.
            for (qsizetype at = 0; at < layoutProxies_.size(); ++at)
                changePersistentIndex(layoutProxies_[at], mapFromSource(layoutSources_[at]));
            layoutProxies_.clear();
            layoutSources_.clear();
            QList<QPersistentModelIndex> shown;
            for (const QPersistentModelIndex& parent : parents)
                shown << QPersistentModelIndex(mapFromSource(parent));
            // Listeners are told last, when the persistent indexes already point to the new
            // places.
            emit layoutChanged(shown, hint);
        });
}

} // namespace zel::browser
