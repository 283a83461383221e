/*
 * Draws file rows on demand: the scroll bar's value gives the top row, the file is sought to that
 * row's first byte, and each repaint reads about one page. Opening a file sets the row count, and
 * updateRange then fits the scroll bar to that count and to the pane's height, so it has to run
 * after either changes. In very long files one scroll step stands for several rows; updateRange
 * and topRow work out that step by the same formula and must keep agreeing. Windows are not
 * recorded anywhere: openHexView finds the open one among the application's top-level windows.
 */
#include "viewer/hex/HexView.h"

#include "base/Text.h"
#include "core/PathText.h"

#include <QActionGroup>
#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace zel::viewer {

namespace {

// Scroll bars count in int: very long files scroll by blocks of rows beyond this.
constexpr qint64 largestRange = 1'000'000'000;

int groupOf(HexMode mode)
{
    switch (mode) {
    case HexMode::Pairs:
        return 2;
    case HexMode::Quads:
        return 4;
    default:
        return 1;
    }
}

} // namespace

// In pairs the bytes 41 42 0A 43 at offset 0 give "00000000  4142 0A43   AB.C". A short last row
// is not padded, so its characters start further left than those of the full rows above.
QString hexRow(uint64_t offset, const QByteArray& bytes, HexMode mode)
{
    QString row = QStringLiteral("%1  ").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
    const int group = groupOf(mode);
    for (int index = 0; index < bytes.size(); ++index) {
        row += QStringLiteral("%1").arg(uchar(bytes[index]), 2, 16, QLatin1Char('0')).toUpper();
        if ((index + 1) % group == 0)
            row += QLatin1Char(' ');
    }
    row += QStringLiteral("  ");
    for (const char byte : bytes) {
        // Through uchar a byte above 127 stays positive and is shown as the Latin-1 character of
        // that number, instead of passing as a control code.
        const uchar code = uchar(byte);
        row += code < 32 || code == 127 ? QChar('.') : QChar(code);
    }
    return row;
}

HexPane::HexPane(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

bool HexPane::open(const QString& path)
{
    // A QFile that is open refuses to open again, so the previous file goes first, even if the new
    // one then fails.
    file_.close();
    // Opened by the name's own bytes, and only a regular file: a FIFO would wait for a writer.
    const int descriptor = ::open(core::textPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info
    {
    };
    const bool regular
        = descriptor >= 0 && ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    // A descriptor refused here never reaches file_, which would otherwise close it.
    if (!regular && descriptor >= 0)
        ::close(descriptor);
    if (!regular || !file_.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        rows_ = 0;
        updateRange();
        return false;
    }
    // Rounded up, so that a part row counts: 17 bytes make 2 rows, an empty file none.
    rows_ = (file_.size() + 15) / 16;
    updateRange();
    return true;
}

void HexPane::setMode(HexMode mode)
{
    // The scroll range stays as it is, because the text modes also scroll by rows of sixteen
    // bytes.
    mode_ = mode;
    viewport()->update();
}

int HexPane::lineHeight() const
{
    // At least 1, because rowsPerPage divides by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int HexPane::rowsPerPage() const
{
    return std::max(1, viewport()->height() / lineHeight());
}

qint64 HexPane::topRow() const
{
    // The step is 1 up to largestRange rows. With 2,500,000,000 rows it is 3, and the scroll value
    // 10 means row 30.
    const qint64 step = std::max<qint64>(1, (rows_ + largestRange - 1) / largestRange);
    return std::min<qint64>(qint64(verticalScrollBar()->value()) * step, rows_);
}

void HexPane::updateRange()
{
    const qint64 step = std::max<qint64>(1, (rows_ + largestRange - 1) / largestRange);
    const qint64 last = std::max<qint64>(0, rows_ - rowsPerPage());
    // Rounded up, so that the end of the file can be reached when the last top row is not a
    // multiple of the step.
    verticalScrollBar()->setRange(0, int((last + step - 1) / step));
    verticalScrollBar()->setPageStep(int(std::max<qint64>(1, rowsPerPage() / step)));
    verticalScrollBar()->setSingleStep(1);
}

void HexPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many rows fit, and with that the last top row.
    updateRange();
}

void HexPane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    if (!file_.isOpen())
        return;
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const qint64 top = topRow();
    if (!file_.seek(top * 16))
        return;
    // One row more than fits whole, for the one cut off at the bottom edge.
    const int rows = rowsPerPage() + 1;
    if (mode_ == HexMode::Text || mode_ == HexMode::OemText) {
        // The text starts at the top row's byte, which may lie within a line.
        for (int line = 0; line < rows; ++line) {
            // The limit bounds the read in a file without line breaks; a longer line goes on in
            // the next painted row. A blank line still holds its line break, so an empty result
            // means that nothing more can be read.
            const QByteArray read = file_.readLine(4096);
            if (read.isEmpty())
                break;
            const std::string bytes = read.toStdString();
            const QString text = mode_ == HexMode::OemText
                ? QString::fromStdString(gb18030ToUtf8(bytes))
                : QString::fromUtf8(read);
            painter.drawText(2, line * height + ascent, text.trimmed());
        }
        return;
    }
    // Near the end of the file fewer bytes come back, and the loop stops with them.
    const QByteArray page = file_.read(qint64(rows) * 16);
    for (int row = 0; row * 16 < page.size(); ++row)
        painter.drawText(2, row * height + ascent,
            hexRow(uint64_t(top + row) * 16, page.mid(row * 16, 16), mode_));
}

HexViewWindow::HexViewWindow(const QString& path, QWidget* parent)
    : QMainWindow(parent)
    , pane_(new HexPane(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(core::shownPath(path));
    setCentralWidget(pane_);
    resize(640, 420);
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    file->addAction(tr("关闭(&C)"), this, &QWidget::close);
    QMenu* show = menuBar()->addMenu(tr("显示(&D)"));
    auto* modes = new QActionGroup(this);
    const auto add = [&](const QString& text, HexMode mode) {
        QAction* action = show->addAction(text);
        action->setCheckable(true);
        // Has to match the mode a new HexPane starts in.
        action->setChecked(mode == HexMode::Pairs);
        modes->addAction(action);
        connect(action, &QAction::triggered, pane_, [this, mode] { pane_->setMode(mode); });
    };
    add(tr("8 位十六进制"), HexMode::Bytes);
    add(tr("16 位十六进制"), HexMode::Pairs);
    add(tr("32 位十六进制"), HexMode::Quads);
    show->addSeparator();
    add(QStringLiteral("ASCII"), HexMode::Text);
    show->addSeparator();
    add(tr("OEM(&O)"), HexMode::OemText);
}

HexViewWindow* openHexView()
{
    // A closed view is hidden at once and deleted a little later.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<HexViewWindow*>(window); view && !view->isHidden())
            return view;
    return nullptr;
}

bool showHexView(const QString& path, QWidget* owner)
{
    // The path is not looked at in this case: the open window keeps the file it shows, and the
    // result is still true.
    if (HexViewWindow* open = openHexView()) {
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
        open->activateWindow();
        return true;
    }
    auto* window = new HexViewWindow(path, owner);
    window->setWindowFlag(Qt::Window);
    if (!window->pane()->open(path)) {
        QMessageBox::critical(owner, QStringLiteral("Zelmorand"),
            QObject::tr("无法读取文件 %1。").arg(core::shownPath(path)));
        // The window was never shown or closed, so WA_DeleteOnClose does not remove it. Being
        // hidden, it is also passed over by openHexView until it is gone.
        window->deleteLater();
        return false;
    }
    // The window opens in the middle of its owner, or of the screen without one.
    const QRect around
        = owner ? owner->window()->frameGeometry() : window->screen()->availableGeometry();
    window->move(around.center() - window->rect().center());
    window->show();
    return true;
}

} // namespace zel::viewer
