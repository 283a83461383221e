// The main window's catalogue mode: the tree of catalogues in place of the folders, their files in
// the list, and making, renaming and deleting a catalogue.

#include "browser/MainWindow.h"

#include "browser/Catalogues.h"
#include "browser/FileListing.h"
#include "browser/FolderTreeModel.h"
#include "browser/WindowText.h"
#include "resources/Icons.h"
#include "widgets/ErrorText.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>

namespace zel::browser {

// Switches the tree between the folder model and the catalogue model, emptying the file list
// either way. The order matters: the new model is filled and set first, and the selection is
// connected last, because a Qt view makes a new selection model whenever setModel is called.
void MainWindow::setCatalogueMode(bool on)
{
    thumbnails_->stop();
    catalogueMode_ = on;
    files_->clear();
    statusParts_[1]->setText(QStringLiteral(" %1 个文件").arg(0));
    statusParts_[2]->clear();
    // Without a toolbar the loop runs over an empty list. Each action carries its command number
    // as data, and the two faces are set oppositely, so exactly one mode looks pressed.
    for (QAction* face : toolbar_ != nullptr ? toolbar_->actions() : QList<QAction*>{}) {
        if (face->data().toInt() == command::catalogues)
            face->setChecked(on);
        if (face->data().toInt() == command::browse)
            face->setChecked(!on);
    }
    if (on) {
        fillCatalogueTree();
        tree_->setModel(catalogues_);
        tree_->setEditTriggers(QAbstractItemView::EditKeyPressed);
        tree_->expandAll();
        // An empty current folder means that no folder is shown; commands such as newFolder test
        // for it and do nothing.
        currentFolder_.clear();
    } else {
        tree_->setModel(folders_);
        // Only column 0, the name, stays visible in the tree.
        for (int column = 1; column < folders_->columnCount(); ++column)
            tree_->hideColumn(column);
        tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        currentFolder_.clear();
        setBrowseRoot(browseLocation_->currentIndex());
    }
    connectTreeSelection();
}

void MainWindow::fillCatalogueTree()
{
    // The tree is told of every row that comes and goes; only the renaming stays out of it.
    const QScopedValueRollback quiet(fillingCatalogues_, true);
    catalogues_->clear();
    auto* root = new QStandardItem(resources::icon("catalogue"), QStringLiteral("目录册"));
    root->setEditable(false);
    for (const std::string& name : listCatalogues(cataloguesFolder())) {
        auto* item = new QStandardItem(resources::icon("catalogue"), QString::fromStdString(name));
        // The user role keeps the name under which the catalogue is stored, so that
        // catalogueRenamed still knows the old one after the text was edited.
        item->setData(QString::fromStdString(name), Qt::UserRole);
        root->appendRow(item);
    }
    catalogues_->appendRow(root);
}

// Makes or renames a catalogue once its row was edited. An empty stored name marks a row from
// newCatalogue, which is created; otherwise the catalogue is renamed from the stored name to the
// trimmed text, so " Trips " becomes "Trips".
void MainWindow::catalogueRenamed(QStandardItem* item)
{
    if (fillingCatalogues_)
        return;
    // The setText and setData calls below change the item again; the flag keeps those changes from
    // coming back into this method.
    const QScopedValueRollback quiet(fillingCatalogues_, true);
    const QString before = item->data(Qt::UserRole).toString();
    const QString after = item->text().trimmed();
    if (after == before)
        return;
    const Status done = before.isEmpty()
        ? createCatalogue(cataloguesFolder(), after.toStdString())
        : renameCatalogue(cataloguesFolder(), before.toStdString(), after.toStdString());
    if (!done) {
        QMessageBox::critical(this, caption, widgets::reasonText(done.error()));
        // After a failure the tree goes back to what is stored: a new row disappears, an old one
        // regains its name.
        if (before.isEmpty())
            item->parent()->removeRow(item->row());
        else
            item->setText(before);
        return;
    }
    item->setData(after, Qt::UserRole);
    item->setText(after);
    if (item->parent() != nullptr)
        item->parent()->sortChildren(0);
}

void MainWindow::showCatalogue(const QString& name)
{
    thumbnails_->stop();
    std::vector<FileEntry> entries;
    if (!name.isEmpty())
        for (const auto& path :
            readCatalogue(catalogueFile(cataloguesFolder(), name.toStdString())))
            if (auto entry = describeFile(path))
                entries.push_back(std::move(*entry));
    files_->setEntries(std::move(entries));
    statusParts_[1]->setText(QStringLiteral(" %1 个文件").arg(files_->rowCount()));
    statusParts_[2]->setText(name);
    if (viewMode_ == ViewMode::Thumbnails)
        startThumbnails();
}

void MainWindow::newCatalogue()
{
    if (!catalogueMode_)
        return;
    QStandardItem* root = catalogues_->item(0);
    auto* item = new QStandardItem(resources::icon("catalogue"), QString());
    item->setData(QString(), Qt::UserRole);
    {
        // The flag covers only the insertion. It must be down again before editing starts, or
        // catalogueRenamed would ignore the name typed.
        const QScopedValueRollback quiet(fillingCatalogues_, true);
        root->appendRow(item);
    }
    tree_->expand(root->index());
    tree_->setCurrentIndex(item->index());
    tree_->edit(item->index());
}

void MainWindow::removeCatalogue()
{
    const QModelIndex current = tree_->currentIndex();
    // The root row has no parent and is thus refused; only catalogue rows can be deleted.
    if (!catalogueMode_ || !current.isValid() || !current.parent().isValid())
        return;
    const QString name = current.data().toString();
    if (QMessageBox::warning(this, caption, QStringLiteral("您真的想要删除“%1”类别吗?").arg(name),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return;
    if (auto removed = deleteCatalogue(cataloguesFolder(), name.toStdString()); !removed) {
        QMessageBox::critical(this, caption, widgets::reasonText(removed.error()));
        return;
    }
    // The row goes only after the deletion succeeded, so a failed one leaves the tree unchanged.
    catalogues_->itemFromIndex(current.parent())->removeRow(current.row());
    files_->clear();
}

} // namespace zel::browser
