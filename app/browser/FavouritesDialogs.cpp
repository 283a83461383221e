/*
 * Lets the user add a folder to the favourites and view, sort and delete the stored ones. Both
 * dialogs work directly on the caller's core::Favorites: addFavourite appends one entry after its
 * checks, and FavouritesDialog copies the entries into a list and writes the list back when rows
 * are deleted. Sorting goes through FavouriteRow, and the sorted order reaches the stored entries
 * only with a deletion.
 */
#include "browser/FavouritesDialogs.h"

#include "widgets/ErrorText.h"
#include "widgets/Help.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// A favourite's row: names and folders sort without regard to case.
class FavouriteRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // A row outside a tree has no sort column and compares by name. Ignoring case puts "apple"
        // before "Banana", where a plain comparison of character codes would put the capital B
        // first.
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

bool addFavourite(core::Favorites& favorites, const std::filesystem::path& folder, QWidget* owner)
{
    const QString shown = QString::fromStdString(folder.string());
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(new QLabel(QStringLiteral("文件夹名称:")));
    rows->addWidget(new QLabel(shown));
    auto* group = new QGroupBox;
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(new QLabel(QStringLiteral("输入收藏名称:")));
    auto* name = new QLineEdit(shown);
    name->setMinimumWidth(360);
    inside->addWidget(name);
    rows->addWidget(group);
    auto* buttons = new QDialogButtonBox;
    widgets::addHelpButton(*buttons, dialog, {});
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    rows->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The folder's text decides whether it is already there, not the name typed for it. The check
    // comes after the dialog, so the user learns of a duplicate only on confirming.
    for (const core::FavoriteEntry& entry : favorites.entries)
        if (entry.folder == folder.string()) {
            QMessageBox::warning(owner, caption, QStringLiteral("该文件夹已经位于收藏夹中。"));
            return false;
        }
    // An emptied field falls back to the folder's path, so a favourite is not stored without a
    // name. A typed name of 300 characters keeps its first 255.
    const QString chosen = name->text().isEmpty() ? shown : name->text().left(255);
    if (auto added = favorites.add(chosen.toStdString(), folder.string()); !added) {
        QMessageBox::critical(owner, caption, widgets::reasonText(added.error()));
        return false;
    }
    return true;
}

// Keeps a reference to the favourites, so they must outlive the dialog.
FavouritesDialog::FavouritesDialog(core::Favorites& favorites, QWidget* parent)
    : QDialog(parent)
    , favorites_(favorites)
{
    setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("收藏列表:")));
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("单击标题可以排序")));
    rows->addLayout(head);
    list_ = new QTreeWidget;
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("文件夹")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnWidth(0, 250);
    list_->setColumnWidth(1, 250);
    list_->setMinimumWidth(520);
    // The rows hold copies of the texts; sorting them leaves the entries in their stored order.
    for (const core::FavoriteEntry& entry : favorites_.entries)
        list_->addTopLevelItem(new FavouriteRow(
            {QString::fromStdString(entry.name), QString::fromStdString(entry.folder)}));
    list_->sortItems(0, Qt::AscendingOrder);
    // A header click sorts by that column, always ascending.
    list_->header()->setSectionsClickable(true);
    // sortItems also sets the tree's sort column, which FavouriteRow reads to know which text to
    // compare.
    connect(list_->header(), &QHeaderView::sectionClicked, this,
        [this](int column) { list_->sortItems(column, Qt::AscendingOrder); });
    rows->addWidget(list_);
    auto* buttons = new QDialogButtonBox;
    widgets::addHelpButton(*buttons, *this, {});
    // The action role keeps the dialog open after a deletion. Deletions take effect at once, so
    // closing the dialog by any way does not bring the rows back.
    auto* remove = buttons->addButton(QStringLiteral("删除"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    rows->addWidget(buttons);
    connect(remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void FavouritesDialog::removeSelected()
{
    const auto chosen = list_->selectedItems();
    // Without this return, a click with nothing selected would store the sorted order of the list.
    if (chosen.isEmpty())
        return;
    // Deleting an item also takes it out of its tree, so the loop below sees just the rows that
    // remain. The selection was returned as a separate list, which stays usable while the items
    // go.
    qDeleteAll(chosen);
    favorites_.entries.clear();
    // Rebuilds the entries from the shown rows: with Alpha, beta and Gamma shown and beta deleted,
    // Alpha and Gamma are stored in that order. Column 0 gives the name and column 1 the folder,
    // each cut to 255 characters.
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        favorites_.entries.push_back(
            {item->text(0).left(255).toStdString(), item->text(1).left(255).toStdString()});
    }
}

} // namespace zel::browser
