/*
 * Builds the option forms for TIFF, PDF and EPS targets, tying each control to a field of the
 * options passed in. Lists show a translated label and store a code or a name, and some controls
 * are enabled only for certain values of another one. The TIFF and PDF dialogs also keep a
 * reference to the options, so that stored can bring dependent fields into line; the options must
 * outlive those dialogs.
 */
#include "formats/pages/PageOptionsDialogs.h"

namespace zel::formats {

namespace {

// The two compression codes that allow only black and white. The list, the rule that enables the
// colour list and stored share these constants and so stay in agreement.
constexpr int fax3 = 12;
constexpr int group4 = 13;

// The page sizes offered for PDF pages, by the name that is stored.
std::vector<widgets::Named> pageFormats()
{
    // The first text of a pair is translated for display; the second is stored and is the same in
    // every language. The Chinese and lower-case names on the right are therefore data, not
    // labels.
    return {
        {QObject::tr("A0 2380x3368"), "A0"},
        {QObject::tr("A1 1684x2380"), "A1"},
        {QObject::tr("A2 1190x1684"), "A2"},
        {QObject::tr("A3 297x420"), "A3"},
        {QObject::tr("A4 210x297"), "A4"},
        {QObject::tr("A5 149x210"), "A5"},
        {QObject::tr("B0 2386x4008"), "B0"},
        {QObject::tr("B1 2004x2836"), "B1"},
        {QObject::tr("B2 1418x2004"), "B2"},
        {QObject::tr("B3 1002x1418"), "B3"},
        {QObject::tr("B4 709x1002"), "B4"},
        {QObject::tr("B5 501x709"), "B5"},
        {QObject::tr("executive 540x720"), "executive"},
        {QObject::tr("对开本 216x330"), "对开本"},
        {QObject::tr("四开本 215x275"), "四开本"},
        {QObject::tr("信纸 216x279"), "信纸"},
        {QObject::tr("小报 279x432"), "小报"},
        {QObject::tr("11x17 792x1224"), "11x17"},
        {QObject::tr("HalfLetter 396x612"), "halfletter"},
        {QObject::tr("US Letter 177x230"), "usletter"},
    };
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
        4);
    // The codes are not all colour counts: 16 million colours are stored as 255, next to 256 for
    // 256 colours. The list is enabled for a compression such as 7 and disabled for 12 and 13.
    form()
        .codes(tr("颜色质量:"), options.nbcolors,
            {{tr("黑白"), 2}, {tr("16"), 16}, {tr("256"), 256}, {tr("1600 万"), 255}}, 1)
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

// Works on the options and not on the controls, so the fields must already hold the form's values.
// Group 4 (13) with 256 colours ends up with 2; other compressions keep their colour value.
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
    form().check(tr("保存为 EPDF (压缩)"), options.epdf);
    form().check(tr("美化"), options.landscape);
    form().group(tr("图像"));
    auto& centre = form().codeRadios({}, options.centre, {{tr("居中"), 1}, {tr("其他"), 0}}, 0);
    // Code 0 stands for a position other than centred, the one case in which the two distances
    // count.
    const auto placed = [](int chosen) { return chosen == 0; };
    form().spin(tr("距顶部:"), options.y, {0, 100000}).enabledWhen(centre, placed);
    form().spin(tr("距左侧:"), options.x, {0, 100000}).enabledWhen(centre, placed);
    // These codes are not those of the TIFF list: no compression is 255 here and 7 there, JPEG is
    // 43 here and 5 there.
    form().codes(tr("压缩类型:"), options.compression,
        {{tr("无压缩"), 255}, {tr("传真"), 21}, {tr("JPEG"), 43}, {tr("LZW"), 3}, {tr("RLE"), 4},
            {tr("Zip"), 1}},
        3);
    form().spin(tr("分辨率:"), options.dpi, {1, 9600}, tr(" 像素/英寸"));
}

// A centred picture has no use for distances, so values entered earlier are set to zero and are
// not kept for a later change back.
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
    // LZW, JPEG and RLE have the same codes as in the PDF list, but no compression is 0 here and
    // 255 there.
    form().codes({}, options.compression_type,
        {{tr("无"), 0}, {tr("LZW"), 3}, {tr("JPEG"), 43}, {tr("RLE"), 4}}, 3);
}

} // namespace zel::formats
