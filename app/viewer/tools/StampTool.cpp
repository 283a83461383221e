/*
 * Draws the built-in pointers, lets a dialog choose one of them or read one from a file, and
 * stamps the chosen image into the picture. pointerPicture() supplies the dialog's icons and
 * preview as well as the image that accept() takes when no file has been read. StampTool keeps the
 * last pointer position for its overlay and for Escape. Both the release and Escape lead to
 * stamp(), which paints on a converted copy, commits it and then ends the tool.
 */
#include "viewer/tools/StampTool.h"
#include "widgets/ErrorText.h"

#include "viewer/Picture.h"
#include "viewer/canvas/ViewTransform.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace zel::viewer {

namespace {

// The tip is at (1, 1) because stamp() puts the image's top left corner at the chosen point; the
// arrow then points almost exactly there.
QPainterPath arrow()
{
    QPainterPath path;
    path.moveTo(1, 1);
    path.lineTo(1, 22);
    path.lineTo(6, 17);
    path.lineTo(10, 26);
    path.lineTo(13, 25);
    path.lineTo(9, 16);
    path.lineTo(16, 16);
    path.closeSubpath();
    return path;
}

QPainterPath doubleArrow(QPointF from, QPointF to)
{
    QPainterPath path;
    const QLineF line(from, to);
    path.moveTo(from);
    path.lineTo(to);
    // Each end is paired with the opposite one, so that the line starts at the tip and runs back
    // along the shaft.
    for (const auto& [tip, toward] : {std::pair{from, to}, std::pair{to, from}}) {
        QLineF side(tip, toward);
        // setLength() and setAngle() keep a line's first point. Both wings therefore start at the
        // tip, 7 long, turned 30 degrees to either side of the shaft.
        side.setLength(7);
        for (const double turn : {30.0, -30.0}) {
            QLineF wing = side;
            wing.setAngle(side.angle() + turn);
            path.moveTo(tip);
            path.lineTo(wing.p2());
        }
    }
    return path;
}

// Separate straight strokes, such as the bars of the cross and of the text beam.
QPainterPath segments(std::initializer_list<QLineF> lines)
{
    QPainterPath path;
    for (const QLineF& line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

// Two triangles that meet in the centre of the box, drawn as one path that passes the centre
// twice. The painter keeps the yellow brush afterwards, so a shape that needs the white one has to
// be drawn before this.
void hourglass(QPainter& painter, QRectF box)
{
    QPainterPath glass;
    glass.moveTo(box.topLeft());
    glass.lineTo(box.topRight());
    glass.lineTo(box.center());
    glass.lineTo(box.bottomRight());
    glass.lineTo(box.bottomLeft());
    glass.lineTo(box.center());
    glass.closeSubpath();
    painter.setBrush(QColor(230, 200, 90));
    painter.drawPath(glass);
}

} // namespace

// The ground is transparent, so that only the shape itself covers the picture. An index outside 0
// to 13 gives the upward arrow, which makes 14 the last distinct picture and lets no index fail.
QImage pointerPicture(int index)
{
    QImage picture(32, 32, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    // For shapes made of lines: the black stroke of 1.8 lies on a white one of 4, which leaves a
    // white rim of about 1.1 on each side.
    const auto strokeBoth = [&](const QPainterPath& path) {
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
        painter.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    };
    switch (index) {
    case 0:
        hourglass(painter, QRectF(8, 3, 16, 26));
        break;
    case 1:
        painter.drawPath(arrow());
        hourglass(painter, QRectF(17, 15, 11, 15));
        break;
    case 2:
        painter.drawPath(arrow());
        break;
    case 3:
        strokeBoth(segments({{16, 2, 16, 30}, {2, 16, 30, 16}}));
        break;
    case 4:
        painter.drawPath(arrow());
        painter.setFont(QFont(QStringLiteral("Sans"), 13, QFont::Bold));
        painter.drawText(QRectF(16, 8, 16, 22), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 5:
        strokeBoth(segments({{12, 4, 20, 4}, {16, 4, 16, 28}, {12, 28, 20, 28}}));
        break;
    case 6:
        painter.drawRect(QRectF(8, 8, 16, 16));
        break;
    case 7:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(200, 0, 0), 3));
        painter.drawEllipse(QRectF(5, 5, 22, 22));
        painter.drawLine(QPointF(9, 9), QPointF(23, 23));
        break;
    case 8:
    case 9: {
        // The two sizes differ only in reach from the centre at 16: index 8 spans 6 to 26, index 9
        // spans 2 to 30.
        const double reach = index == 8 ? 10 : 14;
        QPainterPath both = doubleArrow({16, 16 - reach}, {16, 16 + reach});
        both.addPath(doubleArrow({16 - reach, 16}, {16 + reach, 16}));
        strokeBoth(both);
        break;
    }
    case 10:
        strokeBoth(doubleArrow({26, 6}, {6, 26}));
        break;
    case 11:
        strokeBoth(doubleArrow({16, 3}, {16, 29}));
        break;
    case 12:
        strokeBoth(doubleArrow({6, 6}, {26, 26}));
        break;
    case 13:
        strokeBoth(doubleArrow({3, 16}, {29, 16}));
        break;
    default: {
        QPainterPath up;
        up.moveTo(16, 2);
        up.lineTo(26, 14);
        up.lineTo(19, 14);
        up.lineTo(19, 29);
        up.lineTo(13, 29);
        up.lineTo(13, 14);
        up.lineTo(6, 14);
        up.closeSubpath();
        painter.drawPath(up);
        break;
    }
    }
    // The painter has to let go of the image before it is handed out.
    painter.end();
    return picture;
}

StampTool::StampTool(ToolHost& host, QImage stamp)
    : Tool(host)
    , stamp_(std::move(stamp))
{
}

void StampTool::press(QPoint point, Qt::KeyboardModifiers)
{
    // Only the position is noted; the picture changes at the release.
    pointer_ = point;
}

void StampTool::move(QPoint point)
{
    pointer_ = point;
    host_.toolChanged();
}

void StampTool::release(QPoint point)
{
    stamp(point);
}

bool StampTool::key(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    // Escape stamps where the pointer is, as the release would.
    if (host_.picture().rect().contains(pointer_))
        stamp(pointer_);
    else
        host_.toolEnded();
    // With the pointer outside the picture, or still at its initial (-1, -1), the tool has ended
    // without a stamp; the key counts as used in both cases.
    return true;
}

void PointerDialog::accept()
{
    // chosen_ is null unless a file was read after the last change of row. Without a current row
    // currentRow() is -1, which is raised to 0, the first pointer.
    if (chosen_.isNull())
        chosen_ = pointerPicture(std::max(0, list_->currentRow()));
    QDialog::accept();
}

void PointerDialog::showPreview(const QImage& pointer)
{
    preview_->setPixmap(QPixmap::fromImage(pointer));
}

void StampTool::stamp(QPoint point)
{
    // Without an image there is nothing to commit, so the tool ends and leaves the picture as it
    // is.
    if (stamp_.isNull()) {
        host_.toolEnded();
        return;
    }
    QImage result = host_.picture().convertToFormat(paintFormat(host_.picture()));
    {
        // The inner block destroys the painter before the result is converted. Painting blends, so
        // transparent parts of the stamp leave the picture visible, and whatever reaches past the
        // edge is cut off.
        QPainter painter(&result);
        painter.drawImage(point, stamp_);
    }
    host_.commitPicture(result.convertToFormat(editFormat(host_.picture())));
    host_.toolEnded();
}

void StampTool::paintOverlay(QPainter& painter, const ViewTransform& view) const
{
    // A negative x means that no position has been noted yet, or that the pointer is left of the
    // picture.
    if (pointer_.x() < 0)
        return;
    // The stamp's size is given in picture pixels and goes through the view's transform, so the
    // preview follows the zoom.
    painter.drawImage(view.toView(QRectF(QPointF(pointer_), QSizeF(stamp_.size()))), stamp_);
}

PointerDialog::PointerDialog(QWidget* parent)
    : QDialog(parent)
    , list_(new QListWidget(this))
    , preview_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    auto* layout = new QVBoxLayout(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(32, 32));
    list_->setGridSize(QSize(44, 44));
    // The items have no text: the whole cell shows the choice.
    list_->setStyleSheet(
        QStringLiteral("QListView::item:selected { background: palette(highlight); }"));
    list_->setMinimumSize(300, 150);
    // Row numbers must equal the indexes of pointerPicture(), since accept() and the row handler
    // pass the row straight to it.
    for (int index = 0; index < pointerCount; ++index)
        list_->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(pointerPicture(index))), {}));
    layout->addWidget(list_);
    auto* fileRow = new QHBoxLayout;
    auto* file = new QPushButton(QStringLiteral("..."), this);
    preview_->setFixedSize(40, 40);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    fileRow->addWidget(file);
    fileRow->addStretch();
    fileRow->addWidget(preview_);
    layout->addLayout(fileRow);
    auto* note = new QLabel(tr("选择一个指针，然后单击“确定”。\n接着点击要设置指针的图像。"), this);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &PointerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A change of row drops an image read from a file, so that accept() takes the row instead.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        chosen_ = QImage();
        showPreview(pointerPicture(std::max(0, row)));
    });
    // Row 2 is the plain arrow. It is set after the connection above, so that the handler also
    // fills the preview.
    list_->setCurrentRow(2);
    connect(file, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("选择指针"), QString(), tr("指针 (.cur) (*.cur);;图像 (*.png *.ico *.bmp)"));
        // A cancelled file dialog, like a failed read below, leaves the earlier choice and its
        // preview in place.
        if (path.isEmpty())
            return;
        auto read = loadPicture(path.toStdString());
        if (!read) {
            QMessageBox::critical(this, QStringLiteral("Zelmorand"),
                widgets::failureText(tr("无法读取文件 %1。").arg(path), read.error()));
            return;
        }
        // From here on chosen_ outranks the list's row, until the row changes.
        chosen_ = std::move(read->picture);
        showPreview(chosen_);
    });
    layout->addWidget(buttons);
}

} // namespace zel::viewer
