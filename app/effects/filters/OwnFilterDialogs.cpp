/*
 * Lets the user test filters on the viewer's picture before they enter its history. Both dialogs
 * hold a FilterTries, which runs a filter on the last try, or on the target's current picture when
 * there is none, and shows the result through the target. One dialog builds its filter from a
 * preset and the number fields and can save it; the other reads saved filters from the file by
 * section number. Closing with OK moves the stored tries to the target, and closing in another way
 * clears them.
 */
#include "effects/filters/OwnFilterDialogs.h"
#include "widgets/ErrorText.h"

#include "effects/chooser/Pictures.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

namespace zel::effects {

namespace {

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Raster rasterOf(const QImage& picture)
{
    // A picture without alpha gets 255 in the fourth byte here, and imageOf drops that byte again.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    Raster raster = Raster::create(rgba.width(), rgba.height(), PixelKind::Rgba8).value();
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(raster.row(y).data(), rgba.constScanLine(y), raster.rowBytes());
    return raster;
}

QImage imageOf(const Raster& raster, bool opaque)
{
    QImage out(raster.width(), raster.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(out.scanLine(y), raster.row(y).data(), raster.rowBytes());
    return opaque ? out.convertToFormat(QImage::Format_RGB32) : out;
}

QLineEdit* numberField()
{
    auto* field = new QLineEdit;
    // Nine characters match the validator's ends: -99999999 and 999999999 both take nine, so what
    // can be typed fits an int.
    field->setMaxLength(9);
    // Signed: the presets hold negative numbers.
    field->setValidator(new QIntValidator(-99999999, 999999999, field));
    return field;
}

} // namespace

void FilterTries::tryFilter(const OwnFilter& filter)
{
    // A reference into tries_ is enough, because the new picture is finished before push_back can
    // move the elements.
    const QImage& base = tries_.empty() ? target_.current() : tries_.back();
    if (base.isNull())
        return;
    // Alpha is decided by the target's picture and not by the last try, so a chain of tries keeps
    // the kind it started from.
    tries_.push_back(
        imageOf(runOwnFilter(rasterOf(base), filter), !target_.current().hasAlphaChannel()));
    // The target gets a pointer into the vector. push_back may have moved the earlier tries, so
    // the address has to be handed over again after each one.
    target_.showTrial(&tries_.back());
}

void FilterTries::undo()
{
    // Drops the whole chain, not just the last try.
    tries_.clear();
    target_.showTrial(nullptr);
}

void FilterTries::keep()
{
    // The trial has to end first, since the loop moves the shown picture out of the vector. The
    // oldest goes first, so three tests leave three edits in the order they were made.
    target_.showTrial(nullptr);
    for (QImage& tried : tries_)
        target_.pushEdit(std::move(tried));
    tries_.clear();
}

OwnFilterDialog::OwnFilterDialog(
    int matrix, FilterTarget& target, std::filesystem::path file, QWidget* parent)
    : QDialog(parent)
    , matrix_(matrix)
    , tries_(target)
    , file_(std::move(file))
{
    setWindowTitle(matrix == 1 ? tr(" 自定义滤镜") : tr(" 3x3 滤镜"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    presets_ = new QComboBox;
    for (const FilterPreset& preset : matrix == 1 ? pointPresets() : kernelPresets())
        presets_->addItem(qtext(preset.listText));
    top->addRow(tr("滤镜名称:"), presets_);
    layout->addLayout(top);
    divisor_ = numberField();
    bias_ = numberField();
    // The point form has multiplier_ and no spin boxes, the other form has the nine boxes and no
    // multiplier_. The pointers of the other form stay null, so methods must branch on matrix_
    // before they touch them.
    if (matrix == 1) {
        multiplier_ = numberField();
        auto* fields = new QFormLayout;
        fields->addRow(tr("Mult:"), multiplier_);
        fields->addRow(tr("Div:"), divisor_);
        fields->addRow(tr("Bias:"), bias_);
        layout->addLayout(fields);
    } else {
        auto* group = new QGroupBox(tr("3x3 矩阵"));
        auto* grid = new QGridLayout(group);
        for (int i = 0; i < 9; ++i) {
            kernel_[size_t(i)] = new QSpinBox;
            // The range must be set before values are: a spin box starts with 0 to 99 and would
            // hold a preset's -1 at 0. With wrapping, a step up from 9999 goes to -9999.
            kernel_[size_t(i)]->setRange(-9999, 9999);
            kernel_[size_t(i)]->setWrapping(true);
            // Row by row: index 5 sits in row 1, column 2, counted from 0, and is saved as L23.
            grid->addWidget(kernel_[size_t(i)], i / 3, i % 3);
        }
        layout->addWidget(group);
        auto* modifiers = new QGroupBox(tr("矩阵修正器"));
        auto* fields = new QFormLayout(modifiers);
        fields->addRow(tr("Div:"), divisor_);
        fields->addRow(tr("Bias:"), bias_);
        layout->addWidget(modifiers);
    }
    auto* buttons = new QHBoxLayout;
    auto* testButton = new QPushButton(tr("测试(&T)"));
    auto* undoButton = new QPushButton(tr("撤消(&U)"));
    auto* saveButton = new QPushButton(tr("保存(&S)"));
    auto* applyButton = new QPushButton(tr("应用(&A)"));
    applyButton->setEnabled(false); // tries already show on the picture
    auto* okButton = new QPushButton(tr("确定(&O)"));
    auto* cancelButton = new QPushButton(tr("取消(&C)"));
    for (QPushButton* b : {testButton, undoButton, saveButton, applyButton, okButton, cancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    okButton->setDefault(true);
    // Connected after the list is filled, because the first addItem already changes the index,
    // when the number fields do not exist yet. That signal is missed, hence the direct
    // choosePreset(0) at the end.
    connect(presets_, &QComboBox::currentIndexChanged, this, &OwnFilterDialog::choosePreset);
    connect(testButton, &QPushButton::clicked, this, &OwnFilterDialog::test);
    connect(undoButton, &QPushButton::clicked, this, &OwnFilterDialog::undo);
    connect(saveButton, &QPushButton::clicked, this, &OwnFilterDialog::save);
    connect(okButton, &QPushButton::clicked, this, &OwnFilterDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &OwnFilterDialog::reject);
    choosePreset(0);
}

void OwnFilterDialog::choosePreset(int row)
{
    const auto presets = matrix_ == 1 ? pointPresets() : kernelPresets();
    // A combo box reports -1 when nothing is chosen, and that must not index the presets.
    if (row < 0 || row >= int(presets.size()))
        return;
    const FilterPreset& preset = presets[size_t(row)];
    // The inverting preset, for example, fills in -1 here, then divisor 1 and bias 255.
    if (matrix_ == 1)
        multiplier_->setText(QString::number(preset.kernel[4]));
    else
        for (size_t i = 0; i < 9; ++i)
            kernel_[i]->setValue(preset.kernel[i]);
    divisor_->setText(QString::number(preset.divisor));
    bias_->setText(QString::number(preset.bias));
}

OwnFilter OwnFilterDialog::filter() const
{
    OwnFilter filter;
    filter.matrix = matrix_;
    // The row travels with the numbers: runOwnFilter replaces the typed values of a point filter
    // on the histogram row, and typeName turns the row into text.
    filter.type = presets_->currentIndex();
    filter.divisor = fieldNumber(divisor_->text().toStdString());
    filter.bias = fieldNumber(bias_->text().toStdString());
    if (matrix_ == 1)
        filter.multiplier = fieldNumber(multiplier_->text().toStdString());
    else
        for (size_t i = 0; i < 9; ++i)
            filter.kernel[i] = kernel_[i]->value();
    return filter;
}

void OwnFilterDialog::test()
{
    tries_.tryFilter(filter());
}

void OwnFilterDialog::undo()
{
    tries_.undo();
}

void OwnFilterDialog::save()
{
    QString name;
    // Asks again until the name holds more than blanks, offering what was typed before. Trimming
    // serves this test alone; the name is saved with its blanks.
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(
            this, tr("自定义滤镜"), tr("新建滤镜名称:"), QLineEdit::Normal, name, &ok);
        if (!ok)
            return;
        if (!name.trimmed().isEmpty())
            break;
        QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请输入新建滤镜的名称。"));
    }
    OwnFilter saved = filter();
    saved.name = name.left(255).toStdString();
    if (auto section = OwnFilterFile(file_).save(saved); !section)
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存此滤镜。"), section.error()));
}

void OwnFilterDialog::accept()
{
    // Hands over what was tested; without a test the dialog closes and no edit is made.
    tries_.keep();
    QDialog::accept();
}

void OwnFilterDialog::reject()
{
    // Escape and closing the window also end up here, so a trial is taken off the display in those
    // cases too.
    tries_.undo();
    QDialog::reject();
}

SavedFiltersDialog::SavedFiltersDialog(
    FilterTarget& target, std::filesystem::path file, QWidget* parent)
    : QDialog(parent)
    , tries_(target)
    , file_(std::move(file))
{
    setWindowTitle(tr("自定义滤镜"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("滤镜:")));
    list_ = new QListWidget;
    layout->addWidget(list_);
    auto* fields = new QFormLayout;
    type_ = new QLineEdit;
    type_->setReadOnly(true);
    matrix_ = new QLineEdit;
    matrix_->setReadOnly(true);
    fields->addRow(tr("滤镜类型:"), type_);
    fields->addRow(tr("矩阵:"), matrix_);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    auto* testButton = new QPushButton(tr("测试(&T)"));
    auto* deleteButton = new QPushButton(tr("删除(&D)"));
    auto* okButton = new QPushButton(tr("确定"));
    auto* cancelButton = new QPushButton(tr("取消"));
    for (QPushButton* b : {testButton, deleteButton, okButton, cancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // When the file cannot be listed, the dialog opens with no rows.
    if (auto listed = file_.list()) {
        for (const ListedFilter& filter : *listed) {
            auto* item = new QListWidgetItem(QString::fromStdString(filter.name), list_);
            // Rows and sections drift apart because deleted filters are left out: with section 2
            // deleted, row 1 stands for section 3. Reading and removing therefore go by this
            // number.
            item->setData(Qt::UserRole, filter.section);
        }
    }
    connect(list_, &QListWidget::currentRowChanged, this, &SavedFiltersDialog::showSelected);
    connect(testButton, &QPushButton::clicked, this, &SavedFiltersDialog::test);
    connect(deleteButton, &QPushButton::clicked, this, &SavedFiltersDialog::remove);
    connect(okButton, &QPushButton::clicked, this, &SavedFiltersDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SavedFiltersDialog::reject);
    // Selecting after the connections are made lets showSelected fill the fields for the first
    // filter.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

int SavedFiltersDialog::rows() const
{
    return list_->count();
}

void SavedFiltersDialog::showSelected()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    auto filter = file_.read(item->data(Qt::UserRole).toInt());
    if (!filter)
        return;
    type_->setText(QString::fromStdString(typeName(filter->matrix, filter->type)));
    // arg replaces both marks, so 3 becomes "3x3".
    if (filter->matrix == 1 || filter->matrix == 3 || filter->matrix == 5)
        matrix_->setText(QStringLiteral("%1x%1").arg(filter->matrix));
}

void SavedFiltersDialog::test()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    if (auto filter = file_.read(item->data(Qt::UserRole).toInt()))
        tries_.tryFilter(*filter);
}

void SavedFiltersDialog::remove()
{
    QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // The row goes once the file has taken the change, so a failed removal leaves the filter
    // listed.
    if (Status removed = file_.remove(item->data(Qt::UserRole).toInt()); !removed) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法删除此滤镜。"), removed.error()));
        return;
    }
    delete item;
}

void SavedFiltersDialog::accept()
{
    // OK without a test runs the selected filter once, so picking and confirming is enough. With
    // nothing selected the count stays 0 and no edit is made.
    if (tries_.count() == 0)
        test();
    tries_.keep();
    QDialog::accept();
}

void SavedFiltersDialog::reject()
{
    tries_.undo();
    QDialog::reject();
}

} // namespace zel::effects
