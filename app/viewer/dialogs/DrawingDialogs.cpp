/*
 * Edits the pencil and text settings and draws text into a picture. Each dialog holds a reference
 * to the caller's options, works on copies in its widgets and members, and writes them back only
 * in accept, so cancelling changes nothing. The options must therefore outlive the dialog.
 * withText works apart from the dialogs: it takes options and a starting point and returns a new
 * image, leaving its argument unchanged.
 */
#include "viewer/dialogs/DrawingDialogs.h"

#include "viewer/Picture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::viewer {

namespace {

// Used both for the first display and for each later change, since it replaces the whole style
// sheet.
void showSwatch(QLabel* swatch, QColor colour)
{
    swatch->setFixedSize(40, 20);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid gray").arg(colour.name()));
}

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QObject::tr("确定(&O)"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QObject::tr("取消(&C)"), QDialogButtonBox::RejectRole);
    // With Cancel as the default button, Enter closes the dialog without storing anything unless
    // another button has the focus.
    cancel->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// One dialog serves two tools. With transparent set it offers only the width, taken from a
// separate option, and leaves out the colour and the mode.
PencilDialog::PencilDialog(DrawingOptions& options, bool transparent, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    , transparent_(transparent)
    , width_(new QSpinBox(this))
    , colour_(options.colour)
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    auto* layout = new QVBoxLayout(this);
    auto* pencil = new QGroupBox(tr("铅笔"), this);
    auto* form = new QFormLayout(pencil);
    width_->setRange(1, 10);
    // A stored width of 0 is raised to 1, and one above 10 is brought down to 10 by the range of
    // the spin box.
    width_->setValue(std::max(1, transparent ? options.transparentWidth : options.width));
    form->addRow(tr("宽度:"), width_);
    if (!transparent) {
        auto* colours = new QHBoxLayout;
        auto* swatch = new QLabel(this);
        showSwatch(swatch, colour_);
        auto* choose = new QPushButton(QStringLiteral("..."), this);
        // The pointer to the label is captured by value because the local variable is gone when
        // the button is clicked; the label itself belongs to the dialog.
        connect(choose, &QPushButton::clicked, this, [this, swatch] {
            const QColor chosen = QColorDialog::getColor(colour_, this);
            if (chosen.isValid()) {
                colour_ = chosen;
                showSwatch(swatch, chosen);
            }
        });
        colours->addWidget(swatch);
        colours->addWidget(choose);
        colours->addStretch();
        form->addRow(tr("颜色:"), colours);
    }
    layout->addWidget(pencil);
    // The button group is created only in this branch, so accept may use it only when transparent_
    // is false.
    if (!transparent) {
        auto* mode = new QGroupBox(tr("模式"), this);
        auto* grid = new QGridLayout(mode);
        modes_ = new QButtonGroup(this);
        // The position of a name is the id of its button and the number of its PencilMode, so the
        // order here must follow that enumeration.
        const QString names[] = {tr("普通"), QStringLiteral("Xor"), QStringLiteral("Mask"),
            QStringLiteral("Not Mask"), tr("融合"), QStringLiteral("Mask Not")};
        for (int index = 0; index < 6; ++index) {
            auto* button = new QRadioButton(names[index], this);
            modes_->addButton(button, index);
            // Fills two columns row by row: index 3 lands in row 1, column 1.
            grid->addWidget(button, index / 2, index % 2);
        }
        // A stored mode without a matching button finds null here and leaves every button
        // unticked. checkedId() is then -1, which accept turns into mode 0.
        if (QAbstractButton* checked = modes_->button(int(options.mode)))
            checked->setChecked(true);
        layout->addWidget(mode);
        layout->addWidget(new QLabel(tr("按“Esc”键终止绘图操作。"), this));
    } else {
        layout->addWidget(new QLabel(tr("按“Escape”键终止绘图操作。"), this));
        layout->addWidget(
            new QLabel(tr("请使用下列格式保存图像以使透明色生效:\nGIF、JPEG2000、PNG。"), this));
    }
    layout->addWidget(okCancel(this));
}

void PencilDialog::accept()
{
    if (transparent_) {
        options_.transparentWidth = width_->value();
    } else {
        options_.width = width_->value();
        options_.colour = colour_;
        options_.mode = PencilMode(std::max(0, modes_->checkedId()));
    }
    QDialog::accept();
}

AddTextDialog::AddTextDialog(TextOptions& options, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    , text_(new QPlainTextEdit(options.text, this))
    , font_(new QLineEdit(options.font, this))
    , framed_(new QCheckBox(tr("文字带边框"), this))
    , swatch_(new QLabel(this))
    , colour_(options.colour)
    , background_(options.background)
    , pointSize_(options.pointSize)
{
    setWindowTitle(tr(" 在图像上添加文本"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    auto* stamps = new QHBoxLayout;
    // The helper is used only while the constructor runs, so it may capture by reference. The
    // inner function copies the stamp because it is called later, on each click; the date and time
    // are thus those of the click, not of the opening.
    const auto stampButton = [&](const QString& label, std::function<QString()> stamp) {
        auto* button = new QPushButton(label, this);
        connect(button, &QPushButton::clicked, this, [this, stamp] { append(stamp()); });
        stamps->addWidget(button);
    };
    stampButton(tr("版权"), [] { return QStringLiteral("©"); });
    stampButton(
        tr("日期"), [] { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); });
    stampButton(
        tr("时间"), [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); });
    layout->addLayout(stamps);
    auto* group = new QGroupBox(tr("字体"), this);
    auto* form = new QFormLayout(group);
    auto* fontRow = new QHBoxLayout;
    // The family can be changed only through the font dialog, which also supplies the point size.
    font_->setReadOnly(true);
    auto* chooseFont = new QPushButton(QStringLiteral("..."), this);
    // Asks for the font and then for the text colour. The two answers are independent: cancelling
    // the font dialog still brings up the colour dialog, and cancelling either keeps its earlier
    // value.
    connect(chooseFont, &QPushButton::clicked, this, [this] {
        bool chosen = false;
        const QFont font
            = QFontDialog::getFont(&chosen, QFont(font_->text(), std::max(1, pointSize_)), this);
        if (chosen) {
            font_->setText(font.family());
            // The fraction is cut off, so 10.5 becomes 10. A font sized in pixels reports -1 here
            // and ends up as 1.
            pointSize_ = std::max(1, int(font.pointSizeF()));
        }
        const QColor colour = QColorDialog::getColor(colour_, this, tr("颜色:"));
        if (colour.isValid())
            colour_ = colour;
    });
    fontRow->addWidget(font_);
    fontRow->addWidget(chooseFont);
    form->addRow(fontRow);
    form->addRow(framed_);
    auto* backgroundRow = new QHBoxLayout;
    showSwatch(swatch_, background_);
    auto* chooseBackground = new QPushButton(QStringLiteral("..."), this);
    connect(chooseBackground, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(background_, this);
        if (chosen.isValid()) {
            background_ = chosen;
            showSwatch(swatch_, chosen);
        }
    });
    backgroundRow->addWidget(swatch_);
    backgroundRow->addWidget(chooseBackground);
    backgroundRow->addStretch();
    form->addRow(tr("背景色:"), backgroundRow);
    framed_->setChecked(options.framed);
    layout->addWidget(group);
    layout->addWidget(okCancel(this));
    text_->setFocus();
}

// Puts the stamp at the end of the text, not at the cursor, with a space before it unless the text
// is empty: "Hello" becomes "Hello ©".
void AddTextDialog::append(const QString& stamp)
{
    const QString text = text_->toPlainText();
    text_->setPlainText(text.isEmpty() ? stamp : text + QLatin1Char(' ') + stamp);
}

// Checks the text and then the font, and stores nothing until both are present, so a refused
// attempt leaves the options whole. Text made only of spaces counts as present.
void AddTextDialog::accept()
{
    if (text_->toPlainText().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请输入要显示的文本"));
        text_->setFocus();
        return;
    }
    if (font_->text().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请选择文本字体"));
        return;
    }
    options_.text = text_->toPlainText();
    options_.font = font_->text();
    options_.pointSize = pointSize_;
    options_.colour = colour_;
    options_.background = background_;
    options_.framed = framed_->isChecked();
    QDialog::accept();
}

// The origin is the left end of the first line's baseline, so that line rises above the given
// point and later lines follow below it.
QImage withText(const QImage& picture, const TextOptions& options, QPoint origin)
{
    QImage result = picture.convertToFormat(paintFormat(picture));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(options.font);
    // Pictures have no resolution of their own here: a point is a pixel.
    font.setPixelSize(std::max(1, options.pointSize));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QStringList lines = options.text.split(QLatin1Char('\n'));
    int baseline = origin.y();
    for (const QString& line : lines) {
        // The metrics measure the box from the baseline, with its top above zero, so moving it by
        // the drawing position puts it around the letters. Each line gets a box of its own width.
        const QRect box = metrics.boundingRect(line).translated(origin.x(), baseline);
        // Black as the background colour means no background: the picture then shows between the
        // letters. The box is filled before the text is drawn, or it would cover it.
        if (options.background != QColor(Qt::black))
            painter.fillRect(box, options.background);
        painter.setPen(options.colour);
        painter.drawText(QPoint(origin.x(), baseline), line);
        // Empty lines advance too, so in "a\n\nb" the b stands two line spacings below the a.
        baseline += metrics.lineSpacing();
    }
    painter.end();
    return result.convertToFormat(editFormat(picture));
}

} // namespace zel::viewer
