/*
 * Bends a line of text between two guide lines drawn with the mouse, and holds the dialog that
 * asks for the text and its look. The first drag gives the top guide and the second the bottom
 * one; the second release samples both, maps the text's outline between them and commits the
 * painted picture. Until then the guides exist only as an overlay, so Escape leaves the picture
 * unchanged.
 */
#include "viewer/tools/GuideTextTool.h"

#include "viewer/Picture.h"
#include "viewer/canvas/ViewTransform.h"
#include "widgets/Help.h"
#include "widgets/StoredColour.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace zel::viewer {

namespace {

// The largest number of pixel steps that a guide line may take.
constexpr int largestGuide = 64000;

} // namespace

// Fills the gaps between the drawn points with pixel steps, so that an index into the result
// stands for a distance along the line however fast the mouse moved. From (0,0) to (4,2) the
// longer side gives 4 steps: (0,0), (1,0), (2,1), (3,1), and then the last point (4,2).
QPolygon sampledGuide(const QPolygon& points)
{
    QPolygon steps;
    for (int index = 0; index + 1 < points.size(); ++index) {
        const QPoint from = points[index];
        const QPoint to = points[index + 1];
        const int count = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        // Two equal points give a count of 0, so the division is never reached. The size test lets
        // the result grow just past `largestGuide` and no further, which is enough for `release`
        // to see that the guide is too long.
        for (int step = 0; step < count && steps.size() <= largestGuide; ++step)
            steps << QPoint(from.x() + (to.x() - from.x()) * step / count,
                from.y() + (to.y() - from.y()) * step / count);
    }
    // Each stretch leaves out its end, because the next one starts there; only the very last point
    // is still to be added.
    if (!points.isEmpty())
        steps << points.last();
    return steps;
}

QPainterPath bentText(const GuideText& text, const QPolygon& top, const QPolygon& bottom)
{
    QPainterPath outline;
    outline.addText(QPointF(0, 0), text.font, text.text);
    const QRectF extent = outline.boundingRect();
    // Text without visible glyphs, such as a single space, has an empty extent. Returning here
    // also keeps the divisions below away from a zero width or height.
    if (extent.isEmpty() || top.isEmpty() || bottom.isEmpty())
        return {};
    // Maps a point of the flat text by its share of the width and height. `across` picks the step
    // at the same fraction of both guides, so with 101 steps 0.5 takes index 50, and `down` blends
    // from the top guide at 0 to the bottom one at 1. The text's left edge goes to where each
    // guide was started. Control points of curves can lie outside the bounding rectangle, so the
    // fraction is clamped to keep the index in range.
    const auto bend = [&](QPointF point) {
        const double across = (point.x() - extent.left()) / extent.width();
        const double down = (point.y() - extent.top()) / extent.height();
        const QPoint upper = top[int((top.size() - 1) * std::clamp(across, 0.0, 1.0))];
        const QPoint lower = bottom[int((bottom.size() - 1) * std::clamp(across, 0.0, 1.0))];
        return QPointF(
            (1 - down) * upper.x() + down * lower.x(), (1 - down) * upper.y() + down * lower.y());
    };
    QPainterPath bent;
    for (int index = 0; index < outline.elementCount(); ++index) {
        const QPainterPath::Element element = outline.elementAt(index);
        const QPointF point = bend(QPointF(element.x, element.y));
        if (element.isMoveTo()) {
            bent.moveTo(point);
        } else if (element.isLineTo()) {
            bent.lineTo(point);
        } else if (element.isCurveTo() && index + 2 < outline.elementCount()) {
            // Qt stores a cubic curve as three elements: the first control point, the second and
            // the end. All three are bent together and the index skips the two already used. Only
            // these points are moved, so a straight edge of a letter stays straight between its
            // bent ends.
            const QPainterPath::Element second = outline.elementAt(index + 1);
            const QPainterPath::Element end = outline.elementAt(index + 2);
            bent.cubicTo(point, bend(QPointF(second.x, second.y)), bend(QPointF(end.x, end.y)));
            index += 2;
        }
    }
    return bent;
}

QImage withGuideText(
    const QImage& picture, const GuideText& text, const QPolygon& top, const QPolygon& bottom)
{
    // Painting happens in a format chosen for the painter, and the result is turned into the
    // picture's edit format at the end.
    QImage result = picture.convertToFormat(paintFormat(picture));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bentText(text, sampledGuide(top), sampledGuide(bottom));
    if (text.outlineOnly)
        painter.strokePath(path, QPen(text.colour, 1));
    else
        painter.fillPath(path, text.colour);
    painter.end();
    return result.convertToFormat(editFormat(picture));
}

GuideTextTool::GuideTextTool(ToolHost& host, GuideText text)
    : Tool(host)
    , text_(std::move(text))
{
}

void GuideTextTool::press(QPoint point, Qt::KeyboardModifiers)
{
    pressed_ = true;
    // Pressing starts the current guide afresh from one point.
    line() = QPolygon({point});
    host_.toolChanged();
}

void GuideTextTool::move(QPoint point)
{
    if (!pressed_)
        return;
    QPolygon& guide = line();
    // With straight guides everything after the start is replaced, so the line keeps two points
    // and its end follows the pointer. A freehand guide grows instead and skips a point equal to
    // its last.
    if (text_.straightLines) {
        guide.resize(1);
        guide << point;
    } else if (guide.isEmpty() || guide.last() != point) {
        guide << point;
    }
    host_.toolChanged();
}

void GuideTextTool::release(QPoint point)
{
    if (!pressed_)
        return;
    // The release position counts as a last move. This has to come before `pressed_` is cleared,
    // since `move` ignores points while no button is down.
    move(point);
    pressed_ = false;
    // A freehand click without movement leaves a single point. The guide is dropped, and the next
    // press draws the same one again.
    if (line().size() < 2) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), QObject::tr("一条引导线至少需要两个点。"));
        line().clear();
        return;
    }
    // The top guide is complete; the tool stays active and waits for the bottom one.
    if (!second_) {
        second_ = true;
        return;
    }
    // The limit applies to the sampled steps and not to the drawn points, as two points far apart
    // can give many steps. Going over it on either guide starts both again.
    if (sampledGuide(top_).size() > largestGuide || sampledGuide(bottom_).size() > largestGuide) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), QObject::tr("请把引导线画短些!\n点太多啦!"));
        top_.clear();
        bottom_.clear();
        second_ = false;
        return;
    }
    host_.commitPicture(withGuideText(host_.picture(), text_, top_, bottom_));
    host_.toolEnded();
}

bool GuideTextTool::key(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    host_.toolEnded();
    return true;
}

void GuideTextTool::paintOverlay(QPainter& painter, const ViewTransform& view) const
{
    painter.save();
    for (const auto& [guide, colour] :
        {std::pair{&top_, QColor(Qt::blue)}, std::pair{&bottom_, QColor(Qt::red)}}) {
        QPolygonF shown;
        // Half a pixel is added so that the line runs through the pixels' centres at any zoom.
        for (const QPoint& point : *guide)
            shown << view.toView(QPointF(point) + QPointF(0.5, 0.5));
        painter.setPen(QPen(colour, 1));
        painter.drawPolyline(shown);
    }
    painter.restore();
}

// The stored options fill the fields here and are written back only in `accept`, so cancelling
// leaves them as they were.
TextEffectsDialog::TextEffectsDialog(core::TxtEffectsOptions& options, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    , text_(new QLineEdit(QString::fromStdString(options.szTextWithEffects), this))
    , outline_(new QCheckBox(tr("透明文本"), this))
    , straight_(new QCheckBox(tr("直引导线"), this))
    , colourLabel_(new QLabel(tr("文本颜色"), this))
    , font_(options.fontFace.empty() ? QStringLiteral("Sans Serif")
                                     : QString::fromStdString(options.fontFace))
    , colour_(widgets::fromStored(options.text_color))
{
    setWindowTitle(tr("添加覆盖文本"));
    // `bentText` scales the outline to the guides, so the font's size does not set the size of the
    // result. It is fixed here and again after the font dialog, whose chosen size is thus dropped.
    font_.setPixelSize(72);
    font_.setItalic(options.italic != 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("文本:"), this));
    text_->setMaxLength(79);
    layout->addWidget(text_);
    auto* choose = new QPushButton(tr("Modify police"), this);
    layout->addWidget(choose);
    layout->addWidget(colourLabel_);
    outline_->setChecked(options.bOutlineOnly != 0);
    straight_->setChecked(options.onTextWithEffectsWithStaightLines != 0);
    layout->addWidget(outline_);
    layout->addWidget(straight_);
    const auto showColour
        = [this] { colourLabel_->setStyleSheet(QStringLiteral("color: %1").arg(colour_.name())); };
    showColour();
    connect(choose, &QPushButton::clicked, this, [this, showColour] {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, font_, this);
        if (chosen) {
            font_ = font;
            font_.setPixelSize(72);
        }
        // The colour dialog follows even when the font dialog was cancelled. Cancelling it returns
        // an invalid colour, and the current one stays.
        const QColor colour = QColorDialog::getColor(colour_, this);
        if (colour.isValid()) {
            colour_ = colour;
            showColour();
        }
    });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    widgets::addHelpButton(*buttons, *this, widgets::help::viewer);
    connect(buttons, &QDialogButtonBox::accepted, this, &TextEffectsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    text_->setFocus();
}

void TextEffectsDialog::accept()
{
    if (text_->text().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请输入要显示的文本"));
        text_->setFocus();
        return;
    }
    options_.szTextWithEffects = text_->text().toStdString();
    options_.bOutlineOnly = outline_->isChecked() ? 1 : 0;
    options_.onTextWithEffectsWithStaightLines = straight_->isChecked() ? 1 : 0;
    options_.text_color = widgets::toStored(colour_);
    // Of the font only the slant and the family are stored. Other choices, such as bold, reach the
    // text through `guideText` but are not there when the dialog is next built from the options.
    options_.italic = font_.italic() ? 1 : 0;
    options_.fontFace = font_.family().toStdString();
    QDialog::accept();
}

GuideText TextEffectsDialog::guideText() const
{
    // Reads the fields themselves and not the stored options, in the member order of `GuideText`.
    return {text_->text(), font_, colour_, outline_->isChecked(), straight_->isChecked()};
}

} // namespace zel::viewer
