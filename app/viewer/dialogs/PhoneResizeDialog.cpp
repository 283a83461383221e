/*
 * Builds a tree of makers, models and size lines from the parsed telephone list and resizes the
 * picture to the chosen model. The numbers travel as item data: the constructor stores them on the
 * model items, chosenSize() reads them back from the current item, and both accept() and apply()
 * rely on that one reading.
 */
#include "viewer/dialogs/PhoneResizeDialog.h"

#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/operations/Operations.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::viewer {

namespace {

constexpr int widthRole = Qt::UserRole;
constexpr int heightRole = Qt::UserRole + 1;

} // namespace

PhoneResizeDialog::PhoneResizeDialog(
    EditTarget& target, const std::vector<TelephoneMaker>& telephones, QWidget* parent)
    : EditDialog(tr(" 调整大小 (电话)"), target, parent, false)
    , tree_(new QTreeWidget(this))
    , resample_(new QRadioButton(tr("重新取样 (质量较好)"), this))
    , filter_(new QComboBox(this))
{
    tree_->setHeaderHidden(true);
    int count = 0;
    for (const TelephoneMaker& maker : telephones) {
        auto* makerItem = new QTreeWidgetItem(tree_, {QString::fromStdString(maker.name)});
        for (const Telephone& phone : maker.models) {
            auto* model = new QTreeWidgetItem(makerItem, {QString::fromStdString(phone.model)});
            // Only model items carry the two roles; maker items and the size lines below a model
            // have none, which is how chosenSize() tells them apart.
            model->setData(0, widthRole, sizeOf(phone.width));
            model->setData(0, heightRole, sizeOf(phone.height));
            new QTreeWidgetItem(model, {tr("宽度: %1").arg(QString::fromStdString(phone.width))});
            new QTreeWidgetItem(model, {tr("高度: %1").arg(QString::fromStdString(phone.height))});
            ++count;
        }
    }
    auto* phones = new QGroupBox(tr("%1 电话类型").arg(count), this);
    (new QVBoxLayout(phones))->addWidget(tree_);
    auto* method = new QGroupBox(tr("方式"), this);
    auto* methods = new QFormLayout(method);
    resample_->setChecked(true);
    filter_->addItems(resizeFilters());
    // The default is picked by position, so it depends on the order of resizeFilters().
    filter_->setCurrentIndex(9);
    methods->addRow(resample_);
    methods->addRow(tr("滤镜:"), filter_);
    // No member is needed: the layout gives both buttons the same parent, so checking one clears
    // the other.
    methods->addRow(new QRadioButton(tr("调整大小 (速度较快)"), this));
    connect(resample_, &QRadioButton::toggled, filter_, &QWidget::setEnabled);
    body()->addWidget(phones);
    body()->addWidget(method);
    resize(420, 520);
}

QSize PhoneResizeDialog::chosenSize() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->data(0, widthRole).isValid())
        return {};
    return {item->data(0, widthRole).toInt(), item->data(0, heightRole).toInt()};
}

void PhoneResizeDialog::accept()
{
    // A default QSize is (-1, -1) and counts as empty, and so does a model whose width or height
    // text has no leading digits, since sizeOf() gives 0.
    if (chosenSize().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Zelmorand"), tr("请选择摄影机样式。"));
        return;
    }
    EditDialog::accept();
}

Result<QImage> PhoneResizeDialog::apply(const QImage& picture)
{
    const QSize size = chosenSize();
    const QByteArray filter = resample_->isChecked() ? filter_->currentText().toLatin1() : "Point";
    return resized(picture, size.width(), size.height(), filter.constData());
}

} // namespace zel::viewer
