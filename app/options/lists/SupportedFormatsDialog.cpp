/*
 * Builds a table dialog of file formats and prints that table. The constructor combines the format
 * list with what the converter reports for each extension, and writes the outcome into plain text
 * cells. print() later reads those same cells back row by row, so the paper shows the order last
 * chosen on screen. The rows must all be filled before sorting is switched on.
 */
#include "options/lists/SupportedFormatsDialog.h"

#include "convert/Capabilities.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/SupportedFormats.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <vector>

namespace zel::options {

namespace {

// Cuts a comma list into the dotted lower-case form that the capability lookups are given: "tif,
// TIFF," gives ".tif" and ".tiff". Spaces are dropped wherever they stand, and empty entries are
// skipped, so a trailing comma adds nothing.
std::vector<std::string> extensionsOf(std::string_view list)
{
    std::vector<std::string> extensions;
    std::string current;
    for (char letter : list) {
        if (letter == ',') {
            if (!current.empty())
                extensions.push_back("." + core::lowerAscii(current));
            current.clear();
        } else if (letter != ' ') {
            current += letter;
        }
    }
    if (!current.empty())
        extensions.push_back("." + core::lowerAscii(current));
    return extensions;
}

// The extensions that a target list of this build can write.
// A cell that sorts by the text it shows, without regard to case.
class TextCell : public QTableWidgetItem
{
public:
    explicit TextCell(const QString& text)
        : QTableWidgetItem(text)
    {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // QTableWidget orders its rows with this operator, so it settles what a click on a heading
    // does.
    bool operator<(const QTableWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// The numbers are column positions: they must keep to the order of the header labels and to the
// count given to setColumnCount().
enum Column
{
    Name,
    Input,
    Output,
    View,
    Extensions
};

} // namespace

SupportedFormatsDialog::SupportedFormatsDialog(QWidget* parent)
    : QDialog(parent)
    , table_(new QTableWidget(this))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    const auto rows = core::supportedFormats();
    const std::set<std::string> writable = convert::writableExtensions();
    table_->setColumnCount(5);
    table_->setHorizontalHeaderLabels(
        {tr("文件类型"), tr("输入"), tr("输出"), tr("查看"), tr("扩展名")});
    table_->setRowCount(int(rows.size()));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionsMovable(true);
    int index = 0;
    for (const core::SupportedFormat& row : rows) {
        // A format counts as read or written only when this build really can.
        bool reads = false;
        bool writes = false;
        // One extension that can be read or written is enough for the row: if only the second of
        // two is writable, the row can still say yes. Media support adds to reading alone.
        for (const std::string& extension : extensionsOf(row.extensions)) {
            const convert::FormatSupport support = convert::supportOf(extension, writable);
            const auto media = convert::mediaSupportOf(extension);
            reads = reads || support.reading == convert::Reading::Reads
                || support.reading == convert::Reading::ThroughPreview
                || (media && media->reading == convert::Reading::Reads);
            writes = writes || support.written;
        }
        // The format's own entry and the converter must agree, or the cell says no.
        reads = reads && row.read;
        writes = writes && row.written;
        const auto yes
            = [](bool flag) { return flag ? QStringLiteral("yes") : QStringLiteral("no"); };
        table_->setItem(index, Name,
            new TextCell(QString::fromUtf8(row.name.data(), qsizetype(row.name.size()))));
        table_->setItem(index, Input, new TextCell(yes(reads)));
        table_->setItem(index, Output, new TextCell(yes(writes)));
        table_->setItem(index, View,
            new TextCell(row.viewed && reads ? QStringLiteral("y") : QStringLiteral(" ")));
        table_->setItem(index, Extensions,
            new TextCell(
                QString::fromUtf8(row.extensions.data(), qsizetype(row.extensions.size()))));
        table_->item(index, Input)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->item(index, Output)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->item(index, View)->setTextAlignment(Qt::AlignCenter);
        ++index;
    }
    // Had sorting been on during the loop, setItem() could have moved the row being filled, and
    // the later cells of that index would have landed in another row.
    table_->setSortingEnabled(true);
    table_->sortByColumn(Name, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
    // Must follow resizeColumnsToContents(), which would otherwise replace this width.
    table_->setColumnWidth(Name, 300);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(
        new QLabel(tr("支持的文件格式: %1  (单击标题可以排序)").arg(table_->rowCount()), this));
    column->addWidget(table_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* print = buttons->addButton(tr("打印..."), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, this, &SupportedFormatsDialog::print);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    resize(720, 560);
}

void SupportedFormatsDialog::print()
{
    QPrinter printer;
    printer.setDocName(QStringLiteral("(Zelmorand)"));
    QPrintDialog chooser(&printer, this);
    // A cancelled chooser leaves before the painter exists, so no job is begun.
    if (chooser.exec() != QDialog::Accepted)
        return;
    // One job of as many pages as the list needs, each line inside the printable area.
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QFont title(QStringLiteral("Sans"), 20, QFont::Bold);
    QFont body(QStringLiteral("Sans"), 9);
    // The body font is set first only to measure the line height at the printer's resolution; the
    // title is then measured with its own font.
    painter.setFont(body);
    const int line = painter.fontMetrics().height() + 4;
    const int left = page.left();
    const int width = page.width();
    painter.setFont(title);
    int y = page.top() + painter.fontMetrics().ascent();
    painter.drawText(left, y, QStringLiteral("Zelmorand"));
    y += painter.fontMetrics().descent() + line;
    painter.setFont(body);
    painter.drawText(left, y, tr("支持的格式数: %1").arg(table_->rowCount()));
    y += 2 * line;
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Here y is the bottom of a row, whose box reaches up to y - line. With lines of 20 and a
        // page bottom of 1000, a row at 980 still fits, and one at 981 starts a new page.
        if (y + line > page.bottom()) {
            printer.newPage();
            y = page.top() + line;
        }
        const auto cell = [&](int column) { return table_->item(row, column)->text(); };
        // On a width of 1200 the boxes start at 0, 400, 500 and 600 from the left; the name gets
        // 392, which leaves a gap of 8. The View column is not printed.
        painter.drawText(QRect(left, y - line, width / 3 - 8, line), Qt::AlignLeft, cell(Name));
        painter.drawText(QRect(left + width / 3, y - line, width / 12, line), 0, cell(Input));
        painter.drawText(QRect(left + width * 5 / 12, y - line, width / 12, line), 0, cell(Output));
        painter.drawText(QRect(left + width / 2, y - line, width / 2, line), 0, cell(Extensions));
        y += line;
    }
}

} // namespace zel::options
