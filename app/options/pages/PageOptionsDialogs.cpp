/*
 * Fills the option forms of the page-oriented targets and tidies the stored values afterwards.
 * Each constructor ties form rows to fields of the options it is given, so those options must
 * outlive the dialog. Where one choice makes another row meaningless, that row is greyed while the
 * form is open, and stored() brings its value into line. The EPS form has no such dependent rows
 * and needs no stored().
 */
#include "options/pages/PageOptionsDialogs.h"

#include "documents/pdf/PdfWriter.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace zel::options {

namespace {

// Named because the row list, the condition that greys the colours and stored() must all use the
// same codes.
constexpr int fax3 = 12;
constexpr int group4 = 13;

// The page sizes offered for PDF pages, by the name that is stored: the writer's own table.
std::vector<widgets::Named> pageFormats()
{
    // Sizes without an offered name are left out; paper.name, not the offered name, goes into the
    // options.
    std::vector<widgets::Named> rows;
    for (const pdf::PaperSize& paper : pdf::paperSizes())
        if (!paper.offeredAs.empty())
            rows.push_back(
                {QString::fromUtf8(paper.offeredAs.data(), qsizetype(paper.offeredAs.size())),
                    std::string(paper.name)});
    return rows;
}

} // namespace

TiffOptionsDialog::TiffOptionsDialog(core::TiffOptions& options, QWidget* parent)
    : FormDialog(tr("TIFF"), parent)
    , options_(options)
{
    form().group(tr("杂项"));
    auto& compression = form().codes(tr("压缩类型:"), options.compression,
        {{tr("无压缩"), 7}, {tr("Fax 3"), fax3}, {tr("Group 4"), group4},
            {tr("RunLength 编码"), 10}, {tr("JPEG"), 5}, {tr("PackBits"), 6}, {tr("Zip"), 1},
            {tr("CCITT RleW"), 15}},
        0); // a code that no row has is written uncompressed
    // Rows that no writer here can write are shown greyed, with the reason.
    auto* compressions = qobject_cast<QComboBox*>(compression.editor());
    // Both casts rely on the editor being a combo box that still has its default
    // QStandardItemModel.
    auto* rows = qobject_cast<QStandardItemModel*>(compressions->model());
    for (int row = 0; row < compressions->count(); ++row) {
        // An empty answer means that the code can be written. The loop changes only how the other
        // rows look and behave, so a stored code of such a row is not replaced here.
        if (core::unwritableTiffCompression(compressions->itemData(row).toInt()).empty())
            continue;
        QStandardItem* item = rows->item(row);
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        item->setToolTip(tr("TIFF 写入器无法写入这种压缩。"));
    }
    // Any other count keeps every colour of the picture.
    form()
        .codes(tr("颜色质量:"), options.nbcolors,
            {{tr("黑白"), 2}, {tr("16"), 16}, {tr("256"), 256}, {tr("1600 万"), 255}}, 3)
        .enabledWhen(compression, [](int code) { return code != fax3 && code != group4; });
    form().group(tr("DPI"));
    form().spin(tr("横向:"), options.dpi_horizontal, {1, 65535});
    form().spin(tr("纵向:"), options.dpi_vertical, {1, 65535});
    form().choice(
        tr("分辨率:"), options.resolution, {tr("像素/厘米"), tr("像素/英寸"), tr("未定义")});
    form().group(tr("组块"));
    auto& comment = form().check(tr("添加注释"), options.comment);
    form()
        .text(options.commentTxt, 80)
        .enabledBy(comment)
        .required(tr("“添加注释”选项被选中但未输入内容..."));
    auto& copyright = form().check(tr("添加版权"), options.copyright);
    form()
        .text(options.copyrightTxt, 80)
        .enabledBy(copyright)
        .required(tr("“添加版权”选项被选中但未输入内容..."));
    auto& author = form().check(tr("添加作者名"), options.author);
    form()
        .text(options.authorTxt, 80)
        .enabledBy(author)
        .required(tr("“添加作者名”选项被选中但未输入内容..."));
}

// Reads the options, not the rows, so the form must have written them first. With 256 colours
// chosen and then Group 4, nbcolors goes from 256 to 2.
void TiffOptionsDialog::stored()
{
    // Fax pictures have two colours whatever the colour list shows.
    if (options_.compression == fax3 || options_.compression == group4)
        options_.nbcolors = 2;
}

PdfOptionsDialog::PdfOptionsDialog(core::PdfOptions& options, QWidget* parent)
    : FormDialog(tr("PDF"), parent)
    , options_(options)
{
    form().group(tr("页面"));
    form().names(tr("页面格式:"), options.formatPage, pageFormats());
    // An encapsulated PDF of one picture is the same one-page PDF here.
    form().check(tr("保存为 EPDF (压缩)"), options.epdf).inactive();
    form().check(tr("美化"), options.landscape);
    form().group(tr("图像"));
    // The last 0 is a row position, so a code other than 0 or 1 falls to the centred row; stored()
    // agrees, as it takes every non-zero code as centred.
    auto& centre = form().codeRadios({}, options.centre, {{tr("居中"), 1}, {tr("其他"), 0}}, 0);
    const auto placed = [](int chosen) { return chosen == 0; };
    form().spin(tr("距顶部:"), options.y, {0, 100000}).enabledWhen(centre, placed);
    form().spin(tr("距左侧:"), options.x, {0, 100000}).enabledWhen(centre, placed);
    form().codes(tr("压缩类型:"), options.compression,
        {{tr("无压缩"), 255}, {tr("传真"), 21}, {tr("JPEG"), 43}, {tr("LZW"), 3}, {tr("RLE"), 4},
            {tr("Zip"), 1}},
        0); // any other code is written uncompressed
    form().spin(tr("分辨率:"), options.dpi, {1, 9600}, tr(" 像素/英寸"));
}

// Drops a position left over from before centring was chosen: x = 40 and y = 25 become 0 and 0.
// With centre at 0 they stay as entered.
void PdfOptionsDialog::stored()
{
    if (options_.centre != 0) {
        options_.x = 0;
        options_.y = 0;
    }
}

EpsOptionsDialog::EpsOptionsDialog(core::EpsOptions& options, QWidget* parent)
    : FormDialog(tr("EPS"), parent)
{
    form().group(tr("EPS 类型"));
    form().codeRadios({}, options.eps_type,
        {{tr("Adobe 压缩 Postscript"), 17}, {tr("Adobe 二级压缩 Postscript"), 18},
            {tr("Adobe 三级压缩 Postscript"), 427}, {tr("Adobe 压缩 Postscript 文件"), 94},
            {tr("Adobe 压缩 Postscript 交换"), 95}, {tr("Adobe 压缩 Postscript TIFF (ept)"), 135}},
        0);
    form().group(tr("压缩类型"));
    // The final 3 is a row position counted from 0, so a code outside the list falls to RLE, not
    // to LZW, whose code is also 3.
    form().codes({}, options.compression_type,
        {{tr("无"), 0}, {tr("LZW"), 3}, {tr("JPEG"), 43}, {tr("RLE"), 4}}, 3);
}

} // namespace zel::options
