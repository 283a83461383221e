/*
 * Combines a picture with a second image, as a paste, a mask or a signature, and paints a slide
 * mount on it. In each overlay the second image is read or converted first, so a failure there
 * returns an error before the picture is processed. SignatureDialog changes only the settings;
 * withSignature later reads the same settings and does the drawing. The mask and signature
 * settings are written in accept, so cancelling leaves them as they were.
 */
#include "viewer/dialogs/CompositeDialogs.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::viewer {

namespace {

// One paste choice: the text shown in the list and the operator name handed to ImageMagick.
struct PasteOperator
{
    const char* text;
    const char* op;
};

// PasteDialog fills its list from this table in order and apply uses the list index to find the
// row again, so a row can be added or moved here alone. The first row is the one selected at the
// start.
const PasteOperator pasteOperators[] = {
    {"Add", "Add"},
    {"置顶", "Atop"},
    {"Bumpmap", "Bumpmap"},
    {"复制", "Copy"},
    {"取代", "Displace"},
    {"In", "In"},
    {"减", "Minus"},
    {"Out", "Out"},
    {"Over", "Over"},
    {"Substract", "Subtract"},
    {"Xor", "Xor"},
};

// The index in this list is stored as signature_position and later cast to magick::Placement. The
// order must therefore match that enumeration, and changing it would also change the meaning of
// settings already saved. The limit of 8 used when clamping is the last index.
const char* const positions[] = {"居中", "Centered East", "Centered North", "Centered South",
    "Centered West", "右上", "左上", "右下", "左下"};

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QStringLiteral("Zelmorand"), text);
}

// Passes on the error of the loading step or of the conversion, whichever fails first.
Result<magick::Image> readPicture(const QString& path)
{
    auto loaded = loadPicture(path.toStdString());
    if (!loaded)
        return fail(loaded.error());
    return toMagick(loaded->picture);
}

} // namespace

PasteDialog::PasteDialog(EditTarget& target, QImage pasted, QWidget* parent)
    : EditDialog(tr("Zelmorand - 从剪贴板粘贴"), target, parent)
    , pasted_(std::move(pasted))
    , operators_(new QComboBox(this))
{
    for (const PasteOperator& row : pasteOperators)
        operators_->addItem(QString::fromUtf8(row.text));
    body()->addWidget(operators_);
    testButton()->setText(tr("测试(&T)"));
    undoButton()->setText(tr("撤消(&U)"));
}

Result<QImage> PasteDialog::apply(const QImage& picture)
{
    // A combo box without a selection reports -1, which would turn into a huge index once cast to
    // size_t, so it falls back to the first row.
    const int row = std::max(0, operators_->currentIndex());
    const char* op = pasteOperators[size_t(row)].op;
    // If the clipboard picture cannot be converted, and_then skips the composition and returns
    // that error.
    return toMagick(pasted_).and_then([&](magick::Image overlay) {
        return throughMagick(picture,
            [&](const magick::Image& image) { return magick::composed(image, overlay, op, 0, 0); });
    });
}

MaskDialog::MaskDialog(EditTarget& target, core::Settings& settings, QWidget* parent)
    : EditDialog(tr("蒙板"), target, parent)
    , settings_(settings)
    , folder_(new QLineEdit(QString::fromStdString(settings.main.pathMask), this))
    , keepFolder_(new QCheckBox(tr("保持路径"), this))
    , blend_(new QCheckBox(tr("融合蒙板:"), this))
    , blendValue_(new QSpinBox(this))
    , list_(new QListWidget(this))
    , file_(new QLineEdit(QString::fromStdString(settings.filters.mask_image), this))
{
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("蒙板路径:"), this));
    folderRow->addWidget(folder_, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    folderRow->addWidget(browse);
    body()->addLayout(folderRow);
    auto* options = new QHBoxLayout;
    options->addWidget(keepFolder_);
    options->addStretch();
    options->addWidget(blend_);
    blendValue_->setRange(0, 100);
    blendValue_->setSuffix(QStringLiteral(" %"));
    // Set by hand to match the unticked box, because toggled is emitted only when the state
    // changes.
    blendValue_->setEnabled(false);
    connect(blend_, &QCheckBox::toggled, blendValue_, &QWidget::setEnabled);
    options->addWidget(blendValue_);
    body()->addLayout(options);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(80, 80));
    list_->setGridSize(QSize(110, 110));
    list_->setResizeMode(QListView::Adjust);
    list_->setMinimumSize(480, 260);
    body()->addWidget(list_);
    body()->addWidget(file_);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("蒙板文件夹"), folder_->text());
        // An empty path means that the folder dialog was cancelled; the folder and the list then
        // stay as they are.
        if (!chosen.isEmpty()) {
            folder_->setText(chosen);
            fillList(chosen);
        }
    });
    // The items hold only file names, so the full path is put together from the folder field. The
    // double click fills in the file field and does not apply the mask.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        file_->setText(QDir(folder_->text()).filePath(item->text()));
    });
    fillList(folder_->text());
    // A mask trial is taken back by Cancel alone.
    undoButton()->hide();
}

// Replaces the list with the pictures found in the folder, grouped by extension in the order of
// the loop and sorted by name within each group, so b.gif comes before a.png. Every candidate is
// decoded in full to make its thumbnail, which makes the time grow with the number and size of the
// files. Files that cannot be read are left out without a message.
void MaskDialog::fillList(const QString& folder)
{
    list_->clear();
    if (folder.isEmpty())
        return;
    const QDir directory(folder);
    for (const char* extension : {"gif", "jpg", "png", "bmp"}) {
        const auto entries
            = directory.entryInfoList({QStringLiteral("*.") + QLatin1String(extension)},
                QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')) || entry.size() == 0)
                continue;
            auto read = loadPicture(entry.filePath().toStdString());
            if (!read)
                continue;
            QImage thumbnail = std::move(read->picture);
            // Each side is limited to 80 on its own, so 200 by 50 becomes 80 by 50 and the
            // proportions change. Smaller pictures are not enlarged.
            if (thumbnail.width() > 80 || thumbnail.height() > 80)
                thumbnail = thumbnail.scaled(std::min(thumbnail.width(), 80),
                    std::min(thumbnail.height(), 80), Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation);
            list_->addItem(new QListWidgetItem(QPixmap::fromImage(thumbnail), entry.fileName()));
        }
    }
}

Result<QImage> MaskDialog::apply(const QImage& picture)
{
    const QString path = file_->text().trimmed();
    if (path.isEmpty())
        return fail(tr("请输入蒙板图像。").toStdString());
    // A ticked box with 0 % is refused because 0 is also the value passed on below when blending
    // is off; the two could not be told apart.
    if (blend_->isChecked() && blendValue_->value() < 1)
        return fail(tr("请输入融合系数。").toStdString());
    auto mask = readPicture(path);
    // The detailed reading error is replaced by one general message for the user.
    if (!mask)
        return fail(tr("无法读取蒙板!").toStdString());
    const int blend = blend_->isChecked() ? blendValue_->value() : 0;
    return throughMagick(picture,
        [&](const magick::Image& image) { return magick::maskedWith(image, *mask, blend); });
}

// The mask file is remembered on every accept, the folder only when its box is ticked. Both are
// stored before the base class carries on with accepting.
void MaskDialog::accept()
{
    settings_.filters.mask_image = file_->text().trimmed().toStdString();
    if (keepFolder_->isChecked())
        settings_.main.pathMask = folder_->text().toStdString();
    EditDialog::accept();
}

SignatureDialog::SignatureDialog(
    core::FilterSettings& filters, const std::string& startFolder, QWidget* parent)
    : QDialog(parent)
    , filters_(filters)
    , file_(new QLineEdit(QString::fromStdString(filters.signature_img_image), this))
    , blend_(new QCheckBox(tr("融合"), this))
    , blendValue_(new QSpinBox(this))
    , position_(new QComboBox(this))
{
    setWindowTitle(tr("签名"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("用作为签名的图像:"), this));
    auto* fileRow = new QHBoxLayout;
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* blendRow = new QHBoxLayout;
    blendValue_->setRange(0, 100);
    blendRow->addWidget(blend_);
    blendRow->addWidget(blendValue_);
    blendRow->addWidget(new QLabel(QStringLiteral("%"), this));
    blendRow->addStretch();
    layout->addLayout(blendRow);
    // 255 stands for no blending. A stored 30 ticks the box and shows 30, while 255 leaves it
    // unticked and shows 0; other values beyond 0 to 100 are brought to the nearest end.
    const bool blending = filters.signature_img_dissolve != 255;
    blend_->setChecked(blending);
    // The signal is connected only further down, after the box has been set, so the first enabled
    // state has to be given here.
    blendValue_->setEnabled(blending);
    blendValue_->setValue(blending ? std::clamp(filters.signature_img_dissolve, 0, 100) : 0);
    connect(blend_, &QCheckBox::toggled, blendValue_, &QWidget::setEnabled);
    auto* form = new QFormLayout;
    for (const char* position : positions)
        position_->addItem(QString::fromUtf8(position));
    // A stored index out of range picks the nearest entry: 12 selects the last one.
    position_->setCurrentIndex(std::clamp(filters.signature_position, 0, 8));
    form->addRow(tr("图像上的位置:"), position_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SignatureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    const QString start = QString::fromStdString(startFolder);
    // The start folder is captured as a copy, since startFolder is a reference that may be gone by
    // the time the button is clicked.
    connect(browse, &QPushButton::clicked, this, [this, start] {
        const QString chosen = QFileDialog::getOpenFileName(this, tr("签名图像文件"), start,
            tr("全部 (*.bmp, *.gif, *.jng, *.jpg, *.png) (*.bmp *.gif *.jng *.jpg *.jpe *.png);;"
               "BMP (*.bmp);;GIF (*.gif);;JNG (*.jng);;JPEG (*.jpg, *.jpe) (*.jpg *.jpe);;"
               "PNG (*.png)"));
        if (!chosen.isEmpty())
            file_->setText(chosen);
    });
}

// An empty path keeps the dialog open and stores nothing. Whether the file can be read is not
// tested here; withSignature finds that out and returns the error.
void SignatureDialog::accept()
{
    if (file_->text().trimmed().isEmpty()) {
        warn(this, tr("请输入签名图像。"));
        file_->setFocus();
        return;
    }
    filters_.signature_img_image = file_->text().trimmed().toStdString();
    // The spin box ends at 100, so a chosen percentage can never be mistaken for the 255 that
    // marks blending as off.
    filters_.signature_img_dissolve = blend_->isChecked() ? blendValue_->value() : 255;
    filters_.signature_position = position_->currentIndex();
    QDialog::accept();
}

// Reads the signature file again on each call, so a changed file takes effect without reopening
// the settings.
Result<QImage> withSignature(const QImage& picture, const core::FilterSettings& filters)
{
    auto signature = readPicture(QString::fromStdString(filters.signature_img_image));
    if (!signature)
        return fail(signature.error());
    // The stored value is how much the picture shows through; 255 is no blending at all.
    const int dissolve = filters.signature_img_dissolve;
    // A stored 30 gives an opacity of 70 and 255 gives 100. A stored 100 would give 0 and is
    // raised to 1, so the opacity passed on is never zero.
    const int opacity = dissolve == 255 ? 100 : std::clamp(100 - dissolve, 1, 100);
    const auto placement = magick::Placement(std::clamp(filters.signature_position, 0, 8));
    return throughMagick(picture, [&](const magick::Image& image) {
        return magick::signedWith(image, *signature, placement, opacity);
    });
}

// Paints on a copy in a format meant for painting and converts the result to the edit format of
// the original. The mount covers the outer part of the picture, so those pixels are lost in the
// result.
QImage inSlideFrame(const QImage& picture)
{
    QImage result = picture.convertToFormat(paintFormat(picture));
    const QRectF whole(result.rect());
    // The border is 12 % of the shorter side, equal on all four sides. A picture of 1000 by 500
    // gets a border of 60, an opening of 880 by 380, corners of radius 20 and an outline 3 wide.
    const double border = std::min(whole.width(), whole.height()) * 0.12;
    const QRectF window = whole.adjusted(border, border, -border, -border);
    QPainterPath mount;
    mount.addRect(whole);
    QPainterPath opening;
    opening.addRoundedRect(window, border / 3, border / 3);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plastic(whole.topLeft(), whole.bottomRight());
    plastic.setColorAt(0, QColor(250, 250, 246));
    plastic.setColorAt(1, QColor(205, 205, 198));
    // Taking the opening out of the full rectangle leaves a ring to fill, so the picture inside
    // the window stays visible.
    painter.fillPath(mount.subtracted(opening), plastic);
    // The minimum of 1 keeps the outline from getting thinner than a pixel on small pictures,
    // where a twentieth of the border is less than that.
    painter.setPen(QPen(QColor(120, 120, 115), std::max(1.0, border / 20)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(opening);
    // Painting has to be finished before the image is converted and returned.
    painter.end();
    return result.convertToFormat(editFormat(picture));
}

} // namespace zel::viewer
