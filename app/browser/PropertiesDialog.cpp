/*
 * Builds the properties dialog of one file, with pages for file facts, image facts, description,
 * catalogues and the EXIF, IPTC and XMP metadata. The constructor makes the pages once. Changes
 * are written at different times: the description by its own buttons, EXIF edits when their page
 * is left or in store(), catalogue ticks in store(). Edited IPTC values stay in the list and reach
 * only the text exports. Pending EXIF edits live in the list rows themselves, whose item data
 * carry tag, IFD and an edited flag; exifEdits() collects them for exif::modifyEXIF().
 */
#include "browser/PropertiesDialog.h"

#include "base/SafeFile.h"
#include "browser/Catalogues.h"
#include "browser/Descriptions.h"
#include "browser/Iptc.h"
#include "imaging/exif/Exif.h"
#include "magick/Image.h"
#include "magick/Operations.h"
#include "magick/Profiles.h"
#include "magick/StoredFacts.h"
#include "resources/Icons.h"
#include "widgets/ErrorText.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::browser {

namespace {

// Where the EXIF list keeps, on a row's first column, its tag, its IFD and whether it was edited.
constexpr int exifTagRole = Qt::UserRole + 1;
// Set together with the tag, and only on rows that come from an IFD. A row without these two
// values cannot be edited.
constexpr int exifIfdRole = Qt::UserRole + 2;
// Missing on a fresh row; an unset value reads as false, so such a row counts as unedited.
constexpr int exifEditedRole = Qt::UserRole + 3;

// The export row's file name follows its form's extension, and "..." puts it in another
// folder.
template <size_t Count>
QPushButton* exportNameButton(QWidget* owner, QComboBox* form, QLineEdit* name,
    const QFileInfo& source, const QString (&extensions)[Count])
{
    // The slots hold the extension array by reference, so it has to outlive the widgets; the
    // callers pass static arrays. The array's order must match the entries of the form box.
    QObject::connect(form, &QComboBox::currentIndexChanged, name, [name, &extensions](int chosen) {
        // An empty name stays empty instead of turning into a bare extension, and an index of -1,
        // which means no choice, is ignored.
        if (name->text().isEmpty() || chosen < 0 || chosen >= int(Count))
            return;
        const QFileInfo target(name->text());
        name->setText(
            target.path() + QLatin1Char('/') + target.completeBaseName() + extensions[chosen]);
    });
    auto* browse = new QPushButton(QStringLiteral("..."));
    QObject::connect(
        browse, &QPushButton::clicked, owner, [owner, form, name, source, &extensions] {
            const QString folder = QFileDialog::getExistingDirectory(
                owner, QStringLiteral("请选择目标文件夹:"), QFileInfo(name->text()).path());
            // qBound() turns an index of -1 into 0, so the array is always read inside its limits.
            if (!folder.isEmpty())
                name->setText(folder + QLatin1Char('/') + source.completeBaseName()
                    + extensions[qBound(0, form->currentIndex(), int(Count) - 1)]);
        });
    return browse;
}

} // namespace

// The pages read file_ while they are being built, so it is set in the initialiser list before any
// of them is made.
PropertiesDialog::PropertiesDialog(std::filesystem::path file, QWidget* parent)
    : QDialog(parent)
    , file_(std::move(file))
{
    auto* rows = new QVBoxLayout(this);
    setWindowTitle(QStringLiteral("属性"));
    auto* pages = new QTabWidget;
    pages->addTab(filePage(), QStringLiteral("文件"));
    // There is no image tab when the file cannot be read as a picture. The numbers of the later
    // tabs then move down by one, which is why the EXIF tab's index is taken from addTab() below
    // and not fixed.
    if (QWidget* image = imagePage())
        pages->addTab(image, QStringLiteral("图像"));
    pages->addTab(descriptionPage(), QStringLiteral("描述"));
    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->addWidget(new QLabel(QStringLiteral("标记/去标记以从类别中添加或删除当前文件。")));
    catalogues_ = new QTreeWidget;
    catalogues_->setHeaderHidden(true);
    catalogues_->setRootIsDecorated(false);
    catalogues_->setMinimumSize(360, 220);
    const auto folder = cataloguesFolder();
    for (const std::string& name : listCatalogues(folder)) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(name)});
        item->setIcon(0, resources::icon("catalogue"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The tick shows whether the catalogue holds the file now. Changing it touches nothing on
        // disk until store() goes through the rows.
        item->setCheckState(
            0, catalogueHolds(catalogueFile(folder, name), file_) ? Qt::Checked : Qt::Unchecked);
        catalogues_->addTopLevelItem(item);
    }
    pageRows->addWidget(catalogues_);
    pages->addTab(page, QStringLiteral("范畴"));
    const int exifTab = pages->addTab(exifPage(), QStringLiteral("Exif"));
    pages->addTab(iptcPage(), QStringLiteral("IPTC"));
    pages->addTab(xmpPage(), QStringLiteral("XMP"));
    rows->addWidget(pages);
    // Edited values are written when the page is left.
    connect(pages, &QTabWidget::currentChanged, this, [this, exifTab](int index) {
        // The signal brings the index of the new page only, so the one being left has to be
        // remembered in shownTab_. If writing fails, the rows keep their edited flag and the next
        // attempt includes them again.
        if (shownTab_ == exifTab)
            if (const QString failure = writeExifEdits(); !failure.isEmpty())
                QMessageBox::critical(this, QStringLiteral("Zelmorand"), failure);
        shownTab_ = index;
    });
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // The metadata pages have help.
    QPushButton* help = widgets::addHelpButton(*buttons, *this, widgets::help::mainWindow);
    // The button starts hidden because the dialog opens on its first page, and the signal below
    // comes only with a change of page.
    help->setVisible(false);
    // EXIF, IPTC and XMP are added last and in a row, so one comparison covers the three. A page
    // added after them would get the help button too.
    connect(pages, &QTabWidget::currentChanged, help,
        [help, exifTab](int index) { help->setVisible(index >= exifTab); });
    rows->addWidget(buttons);
    // Accepting only closes the dialog; the catalogue ticks and any remaining EXIF edits are
    // written by store().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

namespace {

// Times are shown in UTC. An invalid time gives an empty text, as happens with the creation time
// on file systems that do not record one.
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(QStringLiteral("MM/dd/yyyy  hh:mm:ss"))
                          : QString();
}

// A label whose text can be marked with the mouse and copied.
QLabel* value(const QString& text)
{
    auto* shown = new QLabel(text);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return shown;
}

} // namespace

QWidget* PropertiesDialog::filePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const QFileInfo info(QString::fromStdString(file_.string()));
    form->addRow(QStringLiteral("文件名:"), value(info.fileName()));
    form->addRow(QStringLiteral("文件夹:"), value(info.absolutePath()));
    form->addRow(QStringLiteral("磁盘中大小:"), value(QStringLiteral("%1 字节").arg(info.size())));
    form->addRow(QStringLiteral("创建时间:"), value(timeText(info.birthTime())));
    form->addRow(QStringLiteral("修改时间:"), value(timeText(info.lastModified())));
    form->addRow(QStringLiteral("访问时间:"), value(timeText(info.lastRead())));
    // Read-only is a file without write permission, hidden a name that begins with a dot.
    auto* readOnly = new QCheckBox(QStringLiteral("只读"));
    // One write permission is enough to clear the tick: a file with mode 0444 counts as read-only,
    // one with 0644 or 0464 does not.
    readOnly->setChecked(
        (info.permissions()
            & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther))
        == 0);
    auto* hidden = new QCheckBox(QStringLiteral("隐藏"));
    hidden->setChecked(info.fileName().startsWith(QLatin1Char('.')));
    // The boxes only display a state. Letting the mouse through and refusing the focus keeps
    // clicks and the space bar from changing them, without the grey look of disabled boxes.
    for (QCheckBox* box : {readOnly, hidden}) {
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
    }
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(readOnly);
    boxes->addWidget(hidden);
    boxes->addStretch();
    form->addRow(QStringLiteral("属性:"), boxes);
    return page;
}

namespace {

// The colour space and compression as the page names them.
QString colourSpaceText(const std::string& name)
{
    // Pairs of the stored name and the text shown for it. The comparison is exact and heeds case,
    // so "Gray" is found and "gray" is not.
    static const std::pair<const char*, const char*> names[] = {
        {"RGB", "RGB"},
        {"Gray", "GRAY"},
        {"Transparent", "透明"},
        {"OHTA", "OHTA"},
        {"XYZ", "XYZ"},
        {"YUV", "YUV"},
        {"CMYK", "CMYK"},
        {"sRGB", "sRGB"},
    };
    for (const auto& [stored, shown] : names)
        if (name == stored)
            return QString::fromUtf8(shown);
    // A colour space outside the table is shown as unknown; a new one needs a pair above.
    return QStringLiteral("???");
}

QString compressionText(const std::string& name)
{
    static const std::pair<const char*, const char*> names[] = {
        {"BZip", "BZip"},
        {"Fax", "传真"},
        {"Group4", "Group4"},
        {"JPEG", "JPEG"},
        {"LZW", "LZW"},
        {"RLE", "RLE"},
        {"Zip", "ZIP"},
    };
    for (const auto& [stored, shown] : names)
        if (name == stored)
            return QString::fromUtf8(shown);
    // Every name outside the table ends here, not just the one for no compression, so a further
    // method needs its own pair to be shown.
    return QStringLiteral("无");
}

// A box that shows a fact and cannot be changed.
QCheckBox* factBox(const QString& text, bool checked)
{
    // Made inert in the same way as the boxes of the file page: no mouse, no focus, but not
    // greyed.
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// Returns null when the file cannot be read as a picture or holds no frame; the constructor then
// leaves the tab out.
QWidget* PropertiesDialog::imagePage()
{
    magick::start();
    auto image = magick::Image::readFile(file_, {});
    if (!image || image->empty())
        return nullptr;
    const int width = image->width();
    const int height = image->height();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("图像格式:"), value(QString::fromStdString(image->format())));
    form->addRow(QStringLiteral("象素:"), value(QStringLiteral("%1 x %2").arg(width).arg(height)));
    // Widened before the multiplication, since 50000 x 50000 already exceeds a 32-bit int.
    const qint64 memory = qint64(width) * height;
    form->addRow(QStringLiteral("内存中大小:"),
        value(memory <= 1024 ? QStringLiteral("%1 字节").arg(memory)
                             : QStringLiteral("%1 KB").arg(memory / 1024)));
    form->addRow(QStringLiteral("包含图像数:"), value(QString::number(image->frameCount())));
    // The resolution in dots per inch, and from it per metre and the printed size.
    const auto [xDpi, yDpi] = magick::resolutionOf(*image);
    // An inch is 0.0254 metres, so 300 dpi come to about 11811 dots per metre.
    const double xPerMetre = xDpi / 0.0254;
    const double yPerMetre = yDpi / 0.0254;
    form->addRow(QStringLiteral("分辨率:"),
        value(QStringLiteral("%1 x %2 dpi").arg(xDpi, 0, 'f', 1).arg(yDpi, 0, 'f', 1)));
    form->addRow(QString(),
        value(QStringLiteral("%1 x %2 点/米").arg(xPerMetre, 0, 'f', 0).arg(yPerMetre, 0, 'f', 0)));
    // Without a resolution in both directions the printed size would be a division by zero, so its
    // two rows are left out. With 3000 pixels at 300 dpi they show 25.40 centimetres and 10.00
    // inches.
    if (xDpi > 0 && yDpi > 0) {
        form->addRow(QStringLiteral("尺寸:"),
            value(QStringLiteral("%1 x %2 厘米")
                      .arg(width * 100.0 / xPerMetre, 0, 'f', 2)
                      .arg(height * 100.0 / yPerMetre, 0, 'f', 2)));
        form->addRow(QString(),
            value(QStringLiteral("%1 x %2 英寸")
                      .arg(width / xDpi, 0, 'f', 2)
                      .arg(height / yDpi, 0, 'f', 2)));
    }
    const magick::StoredFacts facts = magick::storedFactsOf(*image);
    // The bits come from the size of the colour map: 2 entries need 1 bit, 3 to 16 are shown as 4
    // and anything larger as 8. A picture without a map has 0 entries and is shown with 24 bits
    // and 16.7 million colours below, so the 1 computed for it here is not used.
    const int mapBits = facts.mapEntries <= 2 ? 1 : facts.mapEntries <= 16 ? 4 : 8;
    form->addRow(QStringLiteral("颜色:"),
        value(
            facts.mapEntries > 0 ? QString::number(facts.mapEntries) : QStringLiteral("1670 万")));
    form->addRow(QStringLiteral("每像素比特数:"),
        value(QString::number(facts.mapEntries > 0 ? mapBits : 24)));
    // If the colours cannot be counted, the row is missing and the rest of the page stays.
    if (auto counted = magick::colourCount(*image))
        form->addRow(QStringLiteral("实际使用颜色数:"), value(QString::number(*counted)));
    form->addRow(QStringLiteral("色隙:"), value(colourSpaceText(facts.colourSpace)));
    form->addRow(QStringLiteral("压缩:"), value(compressionText(facts.compression)));
    // Only texts named "comment" are shown. Each gets a box of its own, limited in height so that
    // a long one cannot stretch the page.
    for (const auto& [name, text] : magick::textsOf(*image))
        if (name == "comment") {
            auto* comment = new QPlainTextEdit(QString::fromStdString(text));
            comment->setReadOnly(true);
            comment->setMaximumHeight(80);
            form->addRow(QStringLiteral("注释:"), comment);
        }
    form->addRow(QString(), factBox(QStringLiteral("该图像有调色板"), facts.palette));
    // The size stands in the label only when there is one; the tick follows the same test, so
    // label and tick agree.
    form->addRow(QString(),
        factBox(facts.firstProfileBytes > 0
                ? QStringLiteral("该图像共有 %1 字节元数据").arg(facts.firstProfileBytes)
                : QStringLiteral("该图像有元数据"),
            facts.firstProfileBytes > 0));
    form->addRow(QString(), factBox(QStringLiteral("该图像有透明色"), image->hasAlpha()));
    return page;
}

// The two buttons write at once and do not wait for the dialog's end, so cancelling the dialog
// does not take a description back.
QWidget* PropertiesDialog::descriptionPage()
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    auto* text = new QPlainTextEdit(readFileDescription(file_));
    rows->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* replace = new QPushButton(QStringLiteral("替换"));
    auto* disable = new QPushButton(QStringLiteral("禁用"));
    buttons->addStretch();
    buttons->addWidget(replace);
    buttons->addWidget(disable);
    rows->addLayout(buttons);
    auto write = [this](const QString& description) {
        if (auto written = writeFileDescription(file_, description); !written)
            QMessageBox::critical(
                this, QStringLiteral("Zelmorand"), widgets::reasonText(written.error()));
    };
    connect(replace, &QPushButton::clicked, this, [text, write] { write(text->toPlainText()); });
    // Passes an empty description but leaves the text in the box, where the replace button can
    // still write it again.
    connect(disable, &QPushButton::clicked, this, [write] { write(QString()); });
    return page;
}

// Splits a line of the form tag|entry|value. "0112|Orientation|1" gives the entry Orientation, the
// tag 0112 and the value 1. Without a bar the whole line is the entry and the other two show "-";
// with a single bar only the value does. A heading such as "|Name|" comes out with tag and value
// empty, which the list relies on to colour it.
ExifListRow exifListRow(const std::string& line)
{
    const QString text = QString::fromStdString(line);
    const qsizetype first = text.indexOf(QLatin1Char('|'));
    if (first < 0)
        return {text, QStringLiteral("-"), QStringLiteral("-")};
    const qsizetype second = text.indexOf(QLatin1Char('|'), first + 1);
    if (second < 0)
        return {text.mid(first + 1), text.left(first), QStringLiteral("-")};
    // The value begins after the last bar, not after the second: "a|b|c|d" gives the tag a, the
    // entry b and the value d.
    const qsizetype last = text.lastIndexOf(QLatin1Char('|'));
    return {text.mid(first + 1, second - first - 1), text.left(first), text.mid(last + 1)};
}

// The two forms differ in content as well as layout. ASCII begins with the file's path and writes
// every row, headings included; CSV has no such line and drops rows without a value, and so the
// headings.
std::string exifExportText(
    const std::filesystem::path& file, const std::vector<ExifListRow>& rows, ExifTextExport form)
{
    QString text;
    if (form == ExifTextExport::Ascii) {
        text = QStringLiteral("FILE:\t%1\r\n").arg(QString::fromStdString(file.string()));
        for (const ExifListRow& row : rows)
            text += row.entry + QStringLiteral("\t\t\t\t") + row.tag + QLatin1Char('\t') + row.value
                + QStringLiteral("\r\n");
    } else {
        auto quoted = [](QString field) {
            // A quote inside a field is doubled, the CSV rule, so 5" wide is written as "5"" wide"
            // and the field does not end early.
            field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + field + QLatin1Char('"');
        };
        for (const ExifListRow& row : rows)
            if (!row.value.isEmpty())
                text += quoted(row.entry) + QLatin1Char(',') + quoted(row.tag) + QLatin1Char(',')
                    + quoted(row.value) + QStringLiteral("\r\n");
    }
    return text.toStdString();
}

namespace {

// A list row that sorts by its column's text, ignoring case.
class TextRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget calls this when sorting. The comparison is by text, so numbers are not ordered
    // by size: 105 comes before 25.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // A row that is not in a tree has no sort column and is compared by its first one.
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// Fills the list from two readings of the file, one for the text shown and one for where each
// value comes from, and adds the edit and export controls. Rows stay tied to their origin through
// item data, so sorting the list does not upset a later write.
QWidget* PropertiesDialog::exifPage()
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("exifList"));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({QStringLiteral("入口"), QStringLiteral("标记"), QStringLiteral("值")});
    list->setColumnWidth(0, 140);
    list->setColumnWidth(1, 65);
    list->setColumnWidth(2, 225);
    list->setMinimumSize(440, 220);
    list->setStyleSheet(QStringLiteral("QTreeWidget { background: white; color: black; }"));
    auto lines = exif::readEXIF(file_);
    // The same rows with the tag and IFD of each, in the same order, say which can be written.
    auto sources = exif::readEXIFRows(file_);
    size_t source = 0;
    if (lines) {
        for (const std::string& line : *lines) {
            const ExifListRow row = exifListRow(line);
            auto* item = new TextRow({row.entry, row.tag, row.value});
            const bool heading = !line.empty() && line.front() == '|';
            // Headings begin with a bar and have no partner among the sources, so the counter
            // moves on only for the other lines. Moving it for a heading as well would give every
            // later row its neighbour's tag, and an edit would go to the wrong value.
            if (!heading && sources && source < sources->size()) {
                const exif::ExifRow& origin = (*sources)[source++];
                // A row without an IFD gets neither tag nor IFD, which bars it from the editor and
                // from exifEdits().
                if (origin.ifd) {
                    item->setData(0, exifTagRole, int(origin.tag));
                    item->setData(0, exifIfdRole, int(*origin.ifd));
                }
            }
            // An entry with neither tag nor value is a heading, shown white on blue.
            if (!row.entry.isEmpty() && row.tag.isEmpty() && row.value.isEmpty()) {
                for (int column = 0; column < 3; ++column) {
                    item->setForeground(column, QColor(255, 255, 255));
                    item->setBackground(column, QColor(0, 0, 253));
                }
            } else {
                for (int column = 0; column < 3; ++column) {
                    // Entries whose name marks them as unknown are greyed, but they keep the
                    // background of the ordinary rows.
                    if (row.entry.contains(QStringLiteral("未知")))
                        item->setForeground(column, QColor(128, 128, 128));
                    item->setBackground(column, QColor(245, 245, 245));
                }
            }
            list->addTopLevelItem(item);
        }
    }
    // A header click sorts by that column; until then the rows keep the reader's order.
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, list,
        [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    // A right click edits the row's value; only rows read from an IFD of the file can be written.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        QTreeWidgetItem* item = list->itemAt(at);
        // Catches a click below the last row as well as rows that cannot be written.
        if (item == nullptr || !item->data(0, exifTagRole).isValid())
            return;
        list->setCurrentItem(item);
        MetaEntryDialog editor(item, this);
        if (editor.exec() == QDialog::Accepted)
            markExifEdited(item);
    });
    // Kept so that writeExifEdits() can find the pending edits after this function has returned.
    exifList_ = list;
    rows->addWidget(list);
    // The reason of a failed reading stands below the empty list; the export row is still added.
    if (!lines)
        rows->addWidget(new QLabel(widgets::reasonText(lines.error())));

    // The export: a form, a file name and the save button.
    auto* exportRow = new QHBoxLayout;
    auto* form = new QComboBox;
    form->setObjectName(QStringLiteral("exifForm"));
    form->addItems({QStringLiteral("ASCII"), QStringLiteral("二进制"), QStringLiteral("CSV"),
        QStringLiteral("XML")});
    // Binary is preselected to match the ".bin" name filled in below. It is set before the name
    // follows the box, so the two have to be kept in step by hand.
    form->setCurrentIndex(1);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("exifTarget"));
    const QFileInfo info(QString::fromStdString(file_.string()));
    name->setText(info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral("_EXIF.bin"));
    // In the order of the form box's entries. Static, because the slots connected in
    // exportNameButton() keep a reference to the array after this function ends.
    static const QString extensions[] = {QStringLiteral(".txt"), QStringLiteral(".bin"),
        QStringLiteral(".csv"), QStringLiteral(".xml")};
    auto* browse = exportNameButton(this, form, name, info, extensions);
    auto* save = new QPushButton(QStringLiteral("保存..."));
    save->setObjectName(QStringLiteral("exifSave"));
    connect(save, &QPushButton::clicked, this, [this, form, name, list] {
        if (name->text().isEmpty()) {
            QApplication::beep();
            name->setFocus();
            return;
        }
        const std::filesystem::path target = name->text().toStdString();
        Status written = ok();
        // XML and binary are taken from the file, so edits still waiting in the list are not in
        // them; the two text forms take the list.
        if (form->currentIndex() == 3) {
            written = exif::readEXIFtoXML(file_, target);
        } else if (form->currentIndex() == 1) {
            // The EXIF block as the file holds it, or else the picture's resource block.
            auto block = magick::readProfile(file_, "exif");
            // A result that holds no block means the file was read but has no such profile, and
            // only then is the other profile tried. A read error is kept and reported as it is.
            if (block && !*block)
                block = magick::readProfile(file_, "8bim");
            written = !block ? Status(fail(block.error()))
                : !*block    ? Status(fail("the file carries no EXIF block"))
                             : writeFileAtomically(target, asBytes(**block));
        } else {
            // Copies the rows as they stand, so a text export follows the current sort order and
            // contains edited values even before they are written to the file.
            std::vector<ExifListRow> shown;
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = list->topLevelItem(row);
                shown.push_back({item->text(0), item->text(1), item->text(2)});
            }
            written = writeFileAtomically(target,
                asBytes(exifExportText(file_, shown,
                    form->currentIndex() == 2 ? ExifTextExport::Csv : ExifTextExport::Ascii)));
        }
        if (written)
            QMessageBox::information(
                this, QStringLiteral("Zelmorand"), QStringLiteral("文件已被创建"));
        else
            QMessageBox::critical(
                this, QStringLiteral("Zelmorand"), widgets::reasonText(written.error()));
    });
    exportRow->addWidget(form);
    exportRow->addWidget(name, 1);
    exportRow->addWidget(browse);
    exportRow->addWidget(save);
    rows->addLayout(exportRow);
    return page;
}

// Gathers the flagged rows in list order. Tag and IFD come from the item data and not from the
// text of the tag column; label and new value come from the first and third columns. An unedited
// list gives an empty vector, which the caller takes as nothing to write.
std::vector<exif::ExifEdit> exifEdits(const QTreeWidget* list)
{
    std::vector<exif::ExifEdit> edits;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (!item->data(0, exifEditedRole).toBool())
            continue;
        exif::ExifEdit edit;
        edit.tag = uint16_t(item->data(0, exifTagRole).toInt());
        edit.ifd = exif::ExifIfd(item->data(0, exifIfdRole).toInt());
        edit.label = item->text(0).toStdString();
        edit.value = item->text(2).toStdString();
        edits.push_back(std::move(edit));
    }
    return edits;
}

// Built like the EXIF page, but its rows carry no origin and no edited flag, since nothing from
// here is written back.
QWidget* PropertiesDialog::iptcPage()
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("iptcList"));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("入口"), QStringLiteral("值")});
    list->setColumnWidth(0, 30);
    list->setColumnWidth(1, 140);
    list->setColumnWidth(2, 225);
    list->headerItem()->setTextAlignment(0, Qt::AlignRight);
    auto table = readIptc(file_);
    bool any = false;
    if (table) {
        for (const IptcField& field : *table) {
            // Empty fields are not listed. If none has a value, the export name below stays empty
            // too.
            if (field.value.isEmpty())
                continue;
            any = true;
            auto* item = new TextRow({QString::number(field.id), field.name, field.value});
            item->setTextAlignment(0, Qt::AlignRight);
            list->addTopLevelItem(item);
        }
    }
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, list,
        [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    // An edited value changes only the row: it is exported, never written into the file.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        if (QTreeWidgetItem* item = list->itemAt(at)) {
            MetaEntryDialog editor(item, this);
            editor.exec();
        }
    });
    rows->addWidget(list);
    if (!table)
        rows->addWidget(new QLabel(widgets::reasonText(table.error())));

    auto* exportRow = new QHBoxLayout;
    auto* form = new QComboBox;
    form->setObjectName(QStringLiteral("iptcForm"));
    form->addItems({QStringLiteral("ASCII"), QStringLiteral("二进制"), QStringLiteral("Csv")});
    form->setCurrentIndex(1);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("iptcTarget"));
    const QFileInfo info(QString::fromStdString(file_.string()));
    // With no name filled in, the save button only beeps until the user enters one, and choosing
    // another form leaves the field empty.
    if (any)
        name->setText(info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
            + QStringLiteral("_IPTC.bin"));
    static const QString extensions[]
        = {QStringLiteral(".txt"), QStringLiteral(".bin"), QStringLiteral(".csv")};
    auto* browse = exportNameButton(this, form, name, info, extensions);
    auto* save = new QPushButton(QStringLiteral("保存..."));
    save->setObjectName(QStringLiteral("iptcSave"));
    connect(save, &QPushButton::clicked, this, [this, form, name, list] {
        if (name->text().isEmpty()) {
            QApplication::beep();
            name->setFocus();
            return;
        }
        const std::filesystem::path target = name->text().toStdString();
        Status written = ok();
        // The binary form copies the IPTC block from the file, so values edited in the list do not
        // appear in it.
        if (form->currentIndex() == 1) {
            auto block = magick::readProfile(file_, "iptc");
            written = !block ? Status(fail(block.error()))
                : !*block    ? Status(fail("the file carries no IPTC block"))
                             : writeFileAtomically(target, asBytes(**block));
        } else {
            // Rebuilds the fields from the visible rows, turning the ID column's text back into a
            // number. Order and edited values are those on screen.
            std::vector<IptcField> shown;
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = list->topLevelItem(row);
                shown.push_back({item->text(0).toInt(), item->text(1), item->text(2)});
            }
            written = writeFileAtomically(target,
                asBytes(iptcExportText(file_, shown,
                    form->currentIndex() == 2 ? IptcTextExport::Csv : IptcTextExport::Ascii)));
        }
        reportExport(written);
    });
    exportRow->addWidget(form);
    exportRow->addWidget(name, 1);
    exportRow->addWidget(browse);
    exportRow->addWidget(save);
    rows->addLayout(exportRow);
    return page;
}

QWidget* PropertiesDialog::xmpPage()
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    // Two cases leave the page without a packet: a failed reading and a file that has none. Both
    // are tested together below and give an empty view.
    auto packet = magick::readProfile(file_, "xmp");
    auto* shown = new QPlainTextEdit;
    shown->setObjectName(QStringLiteral("xmpPacket"));
    shown->setReadOnly(true);
    shown->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (packet && *packet)
        shown->setPlainText(QString::fromUtf8(
            reinterpret_cast<const char*>((*packet)->data()), qsizetype((*packet)->size())));
    rows->addWidget(shown);
    auto* exportRow = new QHBoxLayout;
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("xmpTarget"));
    const QFileInfo info(QString::fromStdString(file_.string()));
    name->setText(info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral("_XMP.xml"));
    auto* browse = new QPushButton(QStringLiteral("..."));
    connect(browse, &QPushButton::clicked, this, [this, name, info] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("请选择目标文件夹:"), QFileInfo(name->text()).path());
        if (!folder.isEmpty())
            name->setText(
                folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".txt"));
    });
    auto* save = new QPushButton(QStringLiteral("保存..."));
    save->setObjectName(QStringLiteral("xmpSave"));
    // The packet's bytes exactly as the file holds them.
    ByteBuffer bytes = packet && *packet ? **packet : ByteBuffer{};
    // An empty buffer stands for a missing packet, so there is nothing to save and the button
    // stays off.
    save->setEnabled(!bytes.empty());
    // The slot holds its own copy of the bytes read when the page was built, so later changes to
    // the file, such as written EXIF edits, do not alter what is saved.
    connect(save, &QPushButton::clicked, this, [this, name, bytes] {
        if (name->text().isEmpty()) {
            QApplication::beep();
            name->setFocus();
            return;
        }
        reportExport(writeFileAtomically(name->text().toStdString(), asBytes(bytes)));
    });
    exportRow->addWidget(name, 1);
    exportRow->addWidget(browse);
    exportRow->addWidget(save);
    rows->addLayout(exportRow);
    return page;
}

void PropertiesDialog::reportExport(const Status& written)
{
    if (written)
        QMessageBox::information(this, QStringLiteral("Zelmorand"), QStringLiteral("文件已被创建"));
    else
        QMessageBox::critical(
            this, QStringLiteral("Zelmorand"), widgets::reasonText(written.error()));
}

// Rows without a tag are refused here as well. Flagged by mistake, such a row would reach
// exifEdits() with unset data, which reads as tag 0.
void PropertiesDialog::markExifEdited(QTreeWidgetItem* row)
{
    if (row->data(0, exifTagRole).isValid())
        row->setData(0, exifEditedRole, true);
}

// Returns the reason of a failure, or an empty text when the edits were written or there were
// none. It can be called repeatedly, since a success clears the flags and the next call finds
// nothing to do.
QString PropertiesDialog::writeExifEdits()
{
    if (exifList_ == nullptr)
        return {};
    const std::vector<exif::ExifEdit> edits = exifEdits(exifList_);
    if (edits.empty())
        return {};
    // Restored straight after the write and before any return, so the wait cursor does not stay
    // over the message box the caller may show.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written = exif::modifyEXIF(edits, file_);
    QApplication::restoreOverrideCursor();
    // Returning before the flags are cleared keeps the edits pending, so that leaving the page
    // again or store() retries them.
    if (!written)
        return widgets::reasonText(written.error());
    // Written: the rows now hold the file's values.
    for (int row = 0; row < exifList_->topLevelItemCount(); ++row)
        exifList_->topLevelItem(row)->setData(0, exifEditedRole, false);
    return {};
}

// Edits the value column of one list row and touches no file. What follows is up to the caller:
// the EXIF page flags the row when the dialog is accepted, the IPTC page leaves it at the changed
// text. The row is held by pointer, so it has to stay in its list while the dialog is open.
MetaEntryDialog::MetaEntryDialog(QTreeWidgetItem* row, QWidget* parent)
    : QDialog(parent)
    , row_(row)
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    auto* rows = new QVBoxLayout(this);
    auto* current = new QGroupBox(QStringLiteral("当前数据"));
    auto* shown = new QFormLayout(current);
    // Long texts are cut for display to the 511 characters the input field accepts; the row itself
    // keeps its full text.
    shown->addRow(QStringLiteral("入口:"), value(row->text(0).left(511)));
    shown->addRow(QStringLiteral("标签:"), value(row->text(1).left(511)));
    shown->addRow(QStringLiteral("值:"), value(row->text(2).left(511)));
    rows->addWidget(current);
    auto* fresh = new QGroupBox(QStringLiteral("新值:"));
    auto* freshRows = new QVBoxLayout(fresh);
    edit_ = new QLineEdit;
    edit_->setMaxLength(511);
    edit_->setMinimumWidth(320);
    freshRows->addWidget(edit_);
    rows->addWidget(fresh);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    rows->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // An empty field changes nothing.
        if (edit_->text().isEmpty()) {
            // Ends as a rejection so that the EXIF page does not flag a row whose value is
            // unchanged.
            reject();
            return;
        }
        row_->setText(2, edit_->text());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Writes what is still pending and returns the failures, one per line, or an empty text when
// everything succeeded. A failure does not stop the rest: the catalogues are handled even if the
// EXIF edits could not be written.
QString PropertiesDialog::store()
{
    const auto folder = cataloguesFolder();
    QStringList failures;
    if (const QString exifFailure = writeExifEdits(); !exifFailure.isEmpty())
        failures << QStringLiteral("Exif: ") + exifFailure;
    for (int row = 0; row < catalogues_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = catalogues_->topLevelItem(row);
        const auto catalogue = catalogueFile(folder, item->text(0).toStdString());
        // Each catalogue is brought to the state of its tick, whether or not the user changed it,
        // so add and remove are also called for a file that is already in, or already absent.
        const Status done = item->checkState(0) == Qt::Checked
            ? addToCatalogue(catalogue, file_)
            : removeFromCatalogue(catalogue, file_);
        if (!done)
            failures << item->text(0) + QStringLiteral(": ") + widgets::reasonText(done.error());
    }
    return failures.join(QLatin1Char('\n'));
}

} // namespace zel::browser
