/*
 * Shows a palette as a painted grid and edits a copy of it. The cells are not widgets: painting
 * and mouse handling share one pair of functions that turn a cell number into a place and back.
 * Edits and loaded files change the dialog's own palette and mark it as changed, and the caller
 * reads the result afterwards. The number of entries stays as given, so each entry can still be
 * matched with the original by its position.
 */
#include "viewer/palette/PaletteDialog.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace zel::viewer {

namespace {

constexpr int columns = 16;
constexpr int cellSize = 11;
// The pitch is one more than the cell size because drawRect with a one pixel pen covers 12 pixels,
// so neighbouring outlines touch without overlapping.
constexpr int pitch = 12;
constexpr int left = 8;
constexpr int top = 11;

} // namespace

int paletteCellAt(QPoint point, int length)
{
    const int x = point.x() - left;
    const int y = point.y() - top;
    // Negative offsets must go first: integer division rounds toward zero, so an x of -5 would
    // otherwise count as column 0.
    if (x < 0 || y < 0 || x / pitch >= columns)
        return -1;
    // The point (33, 24) gives x 25 and y 13, so column 2 of row 1, which is cell 18. With a
    // length of 18 that cell does not exist and the answer is -1.
    const int cell = (y / pitch) * columns + x / pitch;
    return cell < length ? cell : -1;
}

QRect paletteCellRect(int cell)
{
    // The inverse of paletteCellAt: cell 18 starts at (32, 23).
    return {left + (cell % columns) * pitch, top + (cell / columns) * pitch, cellSize, cellSize};
}

PaletteDialog::PaletteDialog(Palette palette, QString folder, QWidget* parent)
    : QDialog(parent)
    , palette_(std::move(palette))
    , folder_(std::move(folder))
    , information_(new QLabel(QStringLiteral(" I="), this))
{
    setWindowTitle(tr(" 调色板"));
    // Without tracking, move events come only while a button is held, and pointing at a cell would
    // show nothing.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    // Rounded up, so 17 colours take two rows. The spacing below keeps that area free for
    // paintEvent, as the layout knows nothing of the cells.
    const int rows = (int(palette_.size()) + columns - 1) / columns;
    layout->addSpacing(top + rows * pitch);
    layout->addWidget(information_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    auto* loadButton = buttons->addButton(tr("载入..."), QDialogButtonBox::ActionRole);
    auto* saveButton = buttons->addButton(tr("保存..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(loadButton, &QPushButton::clicked, this, [this] {
        // The order must follow PaletteFormat, whose values start at 1: the third filter has index
        // 2 and becomes CfStudio.
        const QStringList filters{tr("Adobe Photoshop / ImageReady (.aco) (*.ACO *.aco)"),
            tr("Windows / Paint Shop Pro 调色板 (.pal) (*.PAL *.pal)"),
            tr("Allaire / CF Studio 调色板 (.hpl) (*.HPL *.hpl)"),
            tr("Macromedia Fireworks (.act) (*.ACT *.act)")};
        QString chosen = filters.front();
        const QString path = QFileDialog::getOpenFileName(
            this, tr("读取调色板"), folder_, filters.join(QStringLiteral(";;")), &chosen);
        if (!path.isEmpty())
            load(path, PaletteFormat(filters.indexOf(chosen) + 1));
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // Both formats end in .pal, so the chosen filter decides between them and not the file
        // name.
        const QStringList filters{tr("Windows 调色板 (.pal) (*.PAL *.pal)"),
            tr("PaintShop Pro 调色板格式 (.pal) (*.PAL *.pal)")};
        QString chosen = filters.front();
        const QString path = QFileDialog::getSaveFileName(
            this, tr("保存调色板"), folder_, filters.join(QStringLiteral(";;")), &chosen);
        if (!path.isEmpty())
            save(path, filters.indexOf(chosen) == 1);
    });
    layout->addWidget(buttons);
    setMinimumWidth(left * 2 + columns * pitch + 120);
}

void PaletteDialog::setColour(int cell, QColor colour)
{
    // A cell outside the palette is ignored and does not mark the palette as changed.
    if (cell < 0 || cell >= int(palette_.size()))
        return;
    palette_[size_t(cell)] = colour;
    current_ = cell;
    changed_ = true;
    update();
}

bool PaletteDialog::load(const QString& path, PaletteFormat format)
{
    auto bytes = readFile(path.toStdString(), 1 << 20);
    // A failed read is turned into a failed palette, so one message below covers both an
    // unreadable file and unusable contents.
    auto loaded
        = bytes ? readPalette(asBytes(*bytes), format) : Result<Palette>(fail(bytes.error()));
    if (!loaded) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法读取调色板 %1。").arg(path), loaded.error()));
        return false;
    }
    // Only places that both palettes have are copied. With 16 entries here, a file of 256 gives
    // its first 16, and a file of 8 leaves entries 8 to 15 as they were.
    for (size_t index = 0; index < std::min(loaded->size(), palette_.size()); ++index)
        palette_[index] = (*loaded)[index];
    changed_ = true;
    update();
    return true;
}

bool PaletteDialog::save(const QString& path, bool jasc)
{
    const Status written = jasc
        ? writeFileAtomically(path.toStdString(), asBytes(writeJascPalette(palette_)))
        : writeFileAtomically(path.toStdString(), asBytes(writeRiffPalette(palette_)));
    // A failed save is told to the user and leaves the palette and its changed mark alone.
    if (!written) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存 %1。").arg(path), written.error()));
        return false;
    }
    return true;
}

void PaletteDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An etched frame round the cells.
    const int rows = (int(palette_.size()) + columns - 1) / columns;
    // palette() is the widget's set of interface colours, not the edited palette_.
    qDrawShadeRect(
        &painter, left - 4, top - 4, columns * pitch + 7, rows * pitch + 7, palette(), true, 1);
    for (int cell = 0; cell < int(palette_.size()); ++cell) {
        const bool isCurrent = cell == current_;
        painter.setPen(
            QPen(palette().color(isCurrent ? QPalette::Shadow : QPalette::Mid), isCurrent ? 2 : 1));
        painter.setBrush(palette_[size_t(cell)]);
        painter.drawRect(paletteCellRect(cell));
    }
}

void PaletteDialog::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = paletteCellAt(event->position().toPoint(), int(palette_.size()));
    // Between or beyond the cells the last values stay on show.
    if (cell < 0)
        return;
    const QColor& colour = palette_[size_t(cell)];
    information_->setText(QStringLiteral(" I : %1, RGBA : %2, %3, %4, 0")
                              .arg(cell)
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
}

void PaletteDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int cell = paletteCellAt(event->position().toPoint(), int(palette_.size()));
    if (cell < 0)
        return;
    const QColor chosen = QColorDialog::getColor(palette_[size_t(cell)], this);
    // Cancelling the colour dialog gives an invalid colour, and the cell is left alone.
    if (chosen.isValid())
        setColour(cell, chosen);
}

} // namespace zel::viewer
