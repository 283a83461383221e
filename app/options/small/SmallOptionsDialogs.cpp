/*
 * Builds the one-page option dialogs of the smaller picture targets, and the question for the size
 * of a picture without a header. Each constructor binds its controls by reference to the settings
 * or ints it is given, so these must outlive the dialog. Most choices are radios or lists whose
 * rows carry the code that the settings keep, with a fallback row for a code that matches none.
 * BMP and ASCII art also override stored(), because there one choice decides the width and height
 * as well.
 */
#include "options/small/SmallOptionsDialogs.h"
#include "widgets/Help.h"

namespace zel::options {

namespace {

// The rows of the three anymap groups. The code is the value of the pbm_ascii, pgm_ascii or
// ppm_ascii field, so 1, plain text, is the uncompressed row and 0 the compressed one. The
// fallback row 0 is therefore plain text.
std::vector<widgets::Coded> compressedOrNot()
{
    return {{QObject::tr("无压缩"), 1}, {QObject::tr("压缩"), 0}};
}

} // namespace

BmpOptionsDialog::BmpOptionsDialog(core::BmpOptions& options, QWidget* parent)
    : FormDialog(tr(" BMP"), parent)
    , options_(options)
{
    widgets::addHelpButton(*this, widgets::help::options);
    form().group(tr("RGB 颜色"));
    // The codes equal the number of colours except in the last row, where 255 stands for 16
    // million; the TARGA list uses the same four codes.
    form().codeRadios({}, options.nbcolors,
        {{tr("黑白"), 2}, {tr("16 色"), 16}, {tr("256 色"), 256}, {tr("1600 万色"), 255}});
    form().group(tr("压缩"));
    form().codeRadios({}, options.compress, {{tr("RLE"), 1}, {tr("无压缩"), 0}}, 0);
    form().group(tr("深度"));
    form().choice({}, options.depth, {tr("8 位"), tr("24 位"), tr("32 位")});
    form().group(tr("杂项"));
    form().check(tr("XP 配置格式"), options.XP_profile);
}

// Replaces whatever width and height the settings held; without the XP format both stay untouched.
void BmpOptionsDialog::stored()
{
    // A Windows XP user picture is 48 pixels square.
    if (options_.XP_profile != 0) {
        options_.width = 48;
        options_.height = 48;
    }
}

EcwOptionsDialog::EcwOptionsDialog(core::EcwOptions& options, QWidget* parent)
    : FormDialog(tr(" ECW"), parent)
{
    form().spin(tr("比率:"), options.ratio, {0, 40});
    form().choice(tr("压缩速度:"), options.speed, {tr("最快"), tr("最好"), tr("因特网")});
    form().choice(tr("压缩类型:"), options.type, {tr("彩色 (RGB)"), tr("灰度"), tr("多频带")});
}

FpxOptionsDialog::FpxOptionsDialog(core::FpxOptions& options, QWidget* parent)
    : FormDialog(tr("FPX"), parent)
{
    form().group(tr("压缩"));
    // An unknown code shows row 0, compression on. The condition below receives the code and not
    // the row, so the factor is enabled for 1.
    auto& compress
        = form().codeRadios({}, options.compress, {{tr("压缩"), 1}, {tr("不压缩"), 0}}, 0);
    form().spin(tr("压缩比"), options.factor, {1, 100}).enabledWhen(compress, [](int on) {
        return on == 1;
    });
}

// The size is corrected in the settings as soon as the dialog is built, not on OK, and before the
// field is bound to it: 0 or 300 becomes 32, while 256 stays.
IcoOptionsDialog::IcoOptionsDialog(core::IcoOptions& options, QWidget* parent)
    : FormDialog(tr("ICO - Windows"), parent)
{
    form().note(tr("选择的文件将被重新调整大小。通常的格式为 16x16、32x32 以及 48x48。"));
    // A size never chosen is the writer's 32, not the 1 that the field would show and store.
    if (options.size < 1 || options.size > 256)
        options.size = 32;
    form().spin(tr("大小:"), options.size, {1, 256});
    // The codes are bits for each pixel: 4 bits give 16 colours, 8 give 256. An unknown code falls
    // back to row 2, the 256 colours.
    form().codes(tr("颜色:"), options.nbcolors,
        {{tr("黑白"), 1}, {tr("16"), 4}, {tr("256"), 8}, {tr("1600 万"), 24}}, 2);
}

// The compression switch comes as an int of its own, so the caller decides whether it is the IFF
// or the LBM one; the colour quality is bound to the IFF options in both cases.
IffOptionsDialog::IffOptionsDialog(core::IffOptions& iff, int& compress, QWidget* parent)
    : FormDialog(tr(" IFF / ILBM"), parent)
{
    form().choice(tr("颜色质量:"), iff.type_iff,
        {tr("64 色，6 位"), tr("256 色，8 位"), tr("1600 万色，24 位")});
    form().check(tr("压缩"), compress);
}

MiffOptionsDialog::MiffOptionsDialog(core::MiffOptions& options, QWidget* parent)
    : FormDialog(tr("MIFF"), parent)
{
    form().group(tr("压缩"));
    form().codeRadios({}, options.compression,
        {{tr("无压缩"), 0}, {tr("RLE"), 4}, {tr("Zip"), 1}, {tr("BZip"), 14}});
}

PnmOptionsDialog::PnmOptionsDialog(core::PbmOptions& options, QWidget* parent)
    : FormDialog(tr("PBM"), parent)
{
    // "无压缩" is the plain text form of each format.
    form().group(tr("PBM"));
    form().codeRadios({}, options.pbm_ascii, compressedOrNot(), 0);
    form().group(tr("PGM"));
    form().codeRadios({}, options.pgm_ascii, compressedOrNot(), 0);
    form().group(tr("PPM"));
    form().codeRadios({}, options.ppm_ascii, compressedOrNot(), 0);
}

TargaOptionsDialog::TargaOptionsDialog(core::TargaOptions& options, QWidget* parent)
    : FormDialog(tr(" TGA"), parent)
{
    form().codeRadios(
        {}, options.compression, {{tr("压缩图像 (RLE)(&C)"), 1}, {tr("不压缩"), 0}}, 0);
    // A stored 0 is written as true colour, so it shows that row.
    form().codes(tr("颜色质量:"), options.nbcolors,
        {{tr("黑白"), 2}, {tr("16"), 16}, {tr("256"), 256}, {tr("1600 万"), 255}}, 3);
}

// A size counts as given when both sides are set: 80 by 0 opens as the source size. sized_ is
// worked out before the body binds the radios to it.
AsciiArtOptionsDialog::AsciiArtOptionsDialog(core::TxtOptions& options, QWidget* parent)
    : FormDialog(tr(" ASCII"), parent)
    , options_(options)
    , sized_(options.width != 0 && options.height != 0 ? 1 : 0)
{
    form()
        .text(tr("使用的文本缓冲:"), options.buffer, 79)
        .required(tr("请输入用于创建 ASCII 文件的文本。"))
        .refusedWith(widgets::RefusalIcon::Warning);
    form().group(tr("ASCII 图像大小"));
    auto& sized = form().codeRadios({}, sized_, {{tr("源图像大小"), 0}, {tr("指定大小:"), 1}}, 0);
    const auto given = [](int chosen) { return chosen == 1; };
    form()
        .spin(tr("宽度:"), options.width, {0, 10000})
        .enabledWhen(sized, given)
        .required(tr("请输入宽度和高度值。"))
        .refusedWith(widgets::RefusalIcon::Warning);
    form()
        .spin(tr("高度:"), options.height, {0, 10000})
        .enabledWhen(sized, given)
        .required(tr("请输入宽度和高度值。"))
        .refusedWith(widgets::RefusalIcon::Warning);
    form().group(tr("选项"));
    form().check(tr("抖动"), options.dither);
    form().check(tr("量化"), options.quantize);
    form().check(tr("倒转"), options.inverse);
}

// The source size is kept as 0 by 0, the form the constructor recognises. Without this, numbers
// left in the disabled fields would open as a given size the next time.
void AsciiArtOptionsDialog::stored()
{
    if (sized_ == 0) {
        options_.width = 0;
        options_.height = 0;
    }
}

WindowsLogoDialog::WindowsLogoDialog(int& logoFormat, QWidget* parent)
    : FormDialog(tr("SYS"), parent)
{
    form().note(tr("Windows logo 必须为 320×400 像素、256 色。\n这些图片的文件名必须为 logo.sys "
                   "(启动)、logow.sys (等待) 以及 logos.sys (结束)。\nZelmorand "
                   "可以调整原图像的大小以适配这些设置。"));
    form().group(tr("Logo 类型"));
    // The row codes go straight into the caller's int; a format that is none of the three shows
    // the startup screen.
    form().codeRadios({}, logoFormat,
        {{tr("启动画面 (logo.sys)"), 76}, {tr("等待画面 (logow.sys)"), 77},
            {tr("结束画面 (logos.sys)"), 78}},
        0);
}

ImageSizeDialog::ImageSizeDialog(const QString& path, int& width, int& height, QWidget* parent)
    : FormDialog(tr(" Zelmorand"), parent)
{
    form().note(tr("请输入图像的大小:\n%1").arg(path));
    // Both sides start at 1, which rules out an empty picture.
    form().spin(tr("行:"), width, {1, 65535}, tr(" x"));
    form().spin(tr("列:"), height, {1, 65535});
}

} // namespace zel::options
