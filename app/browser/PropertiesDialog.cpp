#include "browser/PropertiesDialog.h"

#include "browser/Catalogues.h"
#include "resources/Icons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::browser {

PropertiesDialog::PropertiesDialog(std::filesystem::path file, QWidget* parent)
    : QDialog(parent)
    , file_(std::move(file))
{
    setWindowTitle(QString::fromStdString(file_.filename().string()));
    auto* rows = new QVBoxLayout(this);
    auto* pages = new QTabWidget;
    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->addWidget(new QLabel(QStringLiteral("标记/去标记以从类别中添加或删除当前文件。")));
    catalogues_ = new QTreeWidget;
    catalogues_->setHeaderHidden(true);
    catalogues_->setRootIsDecorated(false);
    catalogues_->setMinimumSize(360, 220);
    const auto folder = cataloguesFolder();
    for (const std::string& name : listCatalogues(folder)) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(name)});
        item->setIcon(0, resources::icon("catalogue"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(
            0, catalogueHolds(catalogueFile(folder, name), file_) ? Qt::Checked : Qt::Unchecked);
        catalogues_->addTopLevelItem(item);
    }
    pageRows->addWidget(catalogues_);
    pages->addTab(page, QStringLiteral("范畴"));
    rows->addWidget(pages);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    rows->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString PropertiesDialog::store()
{
    const auto folder = cataloguesFolder();
    QStringList failures;
    for (int row = 0; row < catalogues_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = catalogues_->topLevelItem(row);
        const auto catalogue = catalogueFile(folder, item->text(0).toStdString());
        const Status done = item->checkState(0) == Qt::Checked
            ? addToCatalogue(catalogue, file_)
            : removeFromCatalogue(catalogue, file_);
        if (!done)
            failures << item->text(0) + QStringLiteral(": ")
                    + QString::fromStdString(done.message());
    }
    return failures.join(QLatin1Char('\n'));
}

} // namespace zel::browser
