/*
 * Builds the form for a line of styled text and turns its fields into a drawing request. Test and
 * OK both pass through checkFields and request to the same drawing call: Test draws at the fixed
 * preview size into preview_, while OK draws at the chosen size into result_, fills the clipboard
 * and closes the dialog. saveGif takes result_ when there is one and preview_ otherwise, so a test
 * alone is enough for a GIF. Positions and styles are tied to their controls by index, so tables
 * and controls must keep the same order.
 */
#include "effects/text/StyledTextDialog.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "effects/chooser/Pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::effects {

namespace {

using magick::effects::TextStyle;

// One entry of the position list: the label on screen and the gravity name that goes into the
// request.
struct Position
{
    const char* label;
    const char* gravity;
};

// The combo box is filled in this order and request reads the gravity back by index. The first
// entry is the one selected at the start.
const Position positions[] = {{"居中", "center"}, {"右上", "NorthEast"}, {"左上", "NorthWest"},
    {"右下", "SouthEast"}, {"左下", "SouthWest"}, {"West", "West"}, {"East", "East"},
    {"North", "North"}, {"South", "South"}};

// The style buttons from top to bottom, in the order of TextStyle.
const char* const styleLabels[] = {"浅浮雕", "阳文", "清晰阴影", "勾边", "双重勾边", "迷幻",
    "羽毛状", "模糊", "模糊阴影", "模糊勾边", "密集模糊勾边", "无"};

// Size in pixels both of the picture that test asks for and of the area that shows it.
constexpr int previewWidth = 240;
constexpr int previewHeight = 120;

// The family itself when it has a glyph for every character of the text, else a family that
// has them all (Chinese text in a Latin face), so that no character is left out.
QString familyFor(const QString& family, const QString& text)
{
    // Goes by whole code points, so a character stored as a surrogate pair is looked up as one.
    // Spaces and control characters are skipped; a text made of nothing else is covered by
    // whatever family is asked about.
    auto covers = [&](const QString& candidate) {
        const QRawFont font = QRawFont::fromFont(QFont(candidate));
        for (const char32_t c : text.toUcs4())
            if (c > ' ' && !font.supportsCharacter(c))
                return false;
        return true;
    };
    if (covers(family))
        return family;
    // Tries the families that the font database lists for Simplified Chinese, and the first that
    // covers the whole text wins.
    for (const QString& candidate : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (covers(candidate))
            return candidate;
    // No candidate has every character, so the family asked for stays.
    return family;
}

} // namespace

StyledTextDialog::StyledTextDialog(QString targetFolder, QWidget* parent)
    : QDialog(parent)
    , targetFolder_(std::move(targetFolder))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    // The background starts as the dialog's own button colour, fully opaque. It has to be set
    // before paintSwatch runs at the end of the constructor.
    const QColor face = palette().color(QPalette::Button);
    background_ = Rgba{uint8_t(face.red()), uint8_t(face.green()), uint8_t(face.blue()), 255};
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* textGroup = new QGroupBox(tr("文本"));
    auto* textGrid = new QGridLayout(textGroup);
    text_ = new QLineEdit;
    // The same limit of 79 is applied again in request.
    text_->setMaxLength(79);
    position_ = new QComboBox;
    for (const Position& p : positions)
        position_->addItem(tr(p.label));
    angle_ = new QSpinBox;
    // The angle is entered without a sign; request adds the sign from the direction buttons.
    angle_->setRange(0, 360);
    angle_->setSuffix(QStringLiteral("°"));
    anticlockwise_ = new QRadioButton(QStringLiteral("↺"));
    // Both buttons end up in the same group box and so exclude each other. Request asks the other
    // one alone, which is why this one needs no member.
    auto* clockwise = new QRadioButton(QStringLiteral("↻"));
    anticlockwise_->setChecked(true);
    textGrid->addWidget(text_, 0, 0, 1, 4);
    textGrid->addWidget(new QLabel(tr("位置:")), 1, 0);
    textGrid->addWidget(position_, 1, 1, 1, 3);
    textGrid->addWidget(new QLabel(tr("旋转:")), 2, 0);
    textGrid->addWidget(angle_, 2, 1);
    textGrid->addWidget(anticlockwise_, 2, 2);
    textGrid->addWidget(clockwise, 2, 3);
    left->addWidget(textGroup);

    auto* backGroup = new QGroupBox(tr("背景"));
    auto* backGrid = new QGridLayout(backGroup);
    width_ = new QSpinBox;
    height_ = new QSpinBox;
    for (QSpinBox* size : {width_, height_}) {
        // Zero can be entered here, and accept turns it down with a message.
        size->setRange(0, 20000);
        size->setValue(400);
    }
    swatch_ = new QPushButton;
    swatch_->setFixedSize(40, 20);
    auto* colourButton = new QPushButton(QStringLiteral("..."));
    backGrid->addWidget(new QLabel(tr("大小:")), 0, 0);
    backGrid->addWidget(width_, 0, 1);
    backGrid->addWidget(new QLabel(QStringLiteral("x")), 0, 2);
    backGrid->addWidget(height_, 0, 3);
    backGrid->addWidget(new QLabel(tr("颜色:")), 1, 0);
    backGrid->addWidget(swatch_, 1, 1);
    backGrid->addWidget(colourButton, 1, 3);
    backGrid->setColumnStretch(4, 1); // the two sides stay beside their "x"
    left->addWidget(backGroup);

    auto* fontGroup = new QGroupBox(tr("字体"));
    auto* fontGrid = new QGridLayout(fontGroup);
    family_ = new QLineEdit;
    auto* fontButton = new QPushButton(QStringLiteral("..."));
    pointSize_ = new QSpinBox;
    pointSize_->setRange(1, 9999);
    pointSize_->setValue(24);
    fontGrid->addWidget(family_, 0, 0);
    fontGrid->addWidget(fontButton, 0, 1);
    fontGrid->addWidget(new QLabel(tr("大小:")), 1, 0);
    fontGrid->addWidget(pointSize_, 1, 1);
    left->addWidget(fontGroup);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("确定"));
    auto* cancel = new QPushButton(tr("取消(&C)"));
    auto* testButton = new QPushButton(tr("测试"));
    auto* gif = new QPushButton(tr("-> GIF"));
    for (QPushButton* b : {ok, cancel, testButton, gif})
        buttons->addWidget(b);
    left->addLayout(buttons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* styleGroup = new QGroupBox(tr("效果"));
    auto* styleColumn = new QVBoxLayout(styleGroup);
    // The index of a button in styles_ is the value of its TextStyle; setStyle and request both
    // rely on that, so a new style needs its label at the matching place.
    for (const char* label : styleLabels) {
        auto* radio = new QRadioButton(tr(label));
        styles_.push_back(radio);
        styleColumn->addWidget(radio);
    }
    // The last button, the one for no effect, is ticked so that a style is chosen from the start.
    styles_.back()->setChecked(true);
    right->addWidget(styleGroup);
    previewPane_ = new QLabel;
    // The two extra pixels each way leave room for the frame around a full 240x120 preview.
    previewPane_->setFixedSize(previewWidth + 2, previewHeight + 2);
    previewPane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    previewPane_->setAlignment(Qt::AlignCenter);
    right->addWidget(previewPane_);
    layout->addLayout(right);
    paintSwatch();

    connect(colourButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(Qt::black, this);
        // A cancelled colour dialog returns an invalid colour, and the background then stays as it
        // was.
        if (!chosen.isValid())
            return;
        background_
            = Rgba{uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()), 255};
        paintSwatch();
    });
    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool chosen = false;
        const QFont font
            = QFontDialog::getFont(&chosen, QFont(family_->text(), pointSize_->value()), this);
        if (!chosen)
            return;
        family_->setText(font.family());
        // Fractions are cut, so 10.5 becomes 10. A font sized in pixels reports -1 as its point
        // size, which is raised to 1, the lowest value of the box.
        pointSize_->setValue(std::max(1, int(font.pointSizeF())));
    });
    connect(ok, &QPushButton::clicked, this, &StyledTextDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(testButton, &QPushButton::clicked, this, &StyledTextDialog::test);
    connect(gif, &QPushButton::clicked, this, [this] {
        if (saveGif().isEmpty())
            QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请先测试或确定一张图像。"));
    });
}

void StyledTextDialog::paintSwatch()
{
    // The style sheet takes the colour as "#rrggbb", so the swatch must be painted again after
    // each change of background_.
    swatch_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px inset gray; }")
            .arg(QColor(background_.red, background_.green, background_.blue).name()));
}

void StyledTextDialog::setText(const QString& text)
{
    text_->setText(text);
}

void StyledTextDialog::setFamily(const QString& family)
{
    family_->setText(family);
}

void StyledTextDialog::setStyle(TextStyle style)
{
    // The value is not checked here: it must be below the number of style buttons, which is
    // twelve. Ticking one button clears the others.
    styles_[size_t(style)]->setChecked(true);
}

// Reads the controls without changing them or checking them; test and accept call checkFields
// first. The size comes from the caller because the preview and the final picture differ in
// nothing else.
magick::effects::TextPicture StyledTextDialog::request(int width, int height) const
{
    magick::effects::TextPicture r;
    r.text = text_->text().left(79).toStdString();
    // The family sent may differ from the one in the field when that one lacks a character of the
    // text.
    r.family = familyFor(family_->text(), text_->text()).toStdString();
    r.pointSize = pointSize_->value();
    // A combo box with no selection reports -1, which becomes the first entry.
    r.gravity = positions[std::max(0, position_->currentIndex())].gravity;
    // Anticlockwise turns are negative: 30 with that button ticked gives -30, otherwise 30.
    r.angle = anticlockwise_->isChecked() ? -angle_->value() : angle_->value();
    r.width = width;
    r.height = height;
    r.background = background_;
    // The dialog has one colour field, and it serves for both colours of the request.
    r.colour = background_;
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i]->isChecked())
            r.style = TextStyle(i);
    return r;
}

// Stops at the first empty field, shows its message and puts the cursor there. The picture size is
// left to accept, since a test does not use it.
bool StyledTextDialog::checkFields()
{
    if (text_->text().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请输入文本。"));
        text_->setFocus();
        return false;
    }
    if (family_->text().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请选择一种字体。"));
        family_->setFocus();
        return false;
    }
    return true;
}

bool StyledTextDialog::test()
{
    if (!checkFields())
        return false;
    // The preview shows the chosen background, as OK will.
    auto picture = magick::effects::styledText(request(previewWidth, previewHeight));
    // On failure the earlier preview and its picture stay in place.
    if (!picture) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法绘制此文字。"), picture.error()));
        return false;
    }
    preview_ = toQImage(*picture, true);
    // Only the copy on screen is scaled to fit; preview_ keeps the size it was drawn in, and that
    // is what saveGif writes after a test.
    previewPane_->setPixmap(
        QPixmap::fromImage(preview_.scaled(previewWidth, previewHeight, Qt::KeepAspectRatio)));
    return true;
}

void StyledTextDialog::accept()
{
    if (!checkFields())
        return;
    if (width_->value() == 0 || height_->value() == 0) {
        QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请输入图像大小。"));
        width_->setFocus();
        return;
    }
    auto picture = magick::effects::styledText(request(width_->value(), height_->value()));
    if (!picture) {
        // A picture that cannot be made keeps the dialog open with the reason.
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法绘制此文字。"), picture.error()));
        return;
    }
    // Set only after a successful drawing, so result() stays null when the dialog is cancelled
    // without one.
    result_ = toQImage(*picture, true);
    QApplication::clipboard()->setImage(result_);
    // The base class closes the dialog, so every return above this line leaves it open for another
    // try.
    QDialog::accept();
}

QString StyledTextDialog::saveGif()
{
    // The picture made by OK goes before the preview.
    const QImage& picture = result_.isNull() ? preview_ : result_;
    if (picture.isNull())
        return {};
    auto image = toMagick(picture);
    if (!image)
        return {};
    // The name is the local month, day and year followed by the time to the second. Two saves
    // within one second start from the same name, so the path goes through freeName before
    // writing, and the path it gives is the one returned.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("MMddyyyy_HHmmss"));
    const std::filesystem::path target = freeName(
        std::filesystem::path(targetFolder_.toStdString()) / (name.toStdString() + ".gif"));
    if (!image->writeFile(target, {.coder = "GIF"}))
        return {};
    return QString::fromStdString(target.string());
}

} // namespace zel::effects
