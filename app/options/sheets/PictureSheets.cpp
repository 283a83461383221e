/*
 * Builds the tabbed option sheets of the GIF and PNG targets and turns the choices into the codes
 * that the settings keep. Each constructor binds its controls to fields of the options it is given
 * and, for the tolerances and the PNG frame delay, to the shared RunOptions. stored() then
 * finishes the fields that no single control decides: both sheets set the transparent colour to -1
 * when transparency is off, and the GIF sheet also works out its type code. It reads the bound
 * fields, so they must hold the new choices before it runs.
 */
#include "options/sheets/PictureSheets.h"
#include "widgets/Help.h"

#include "options/RunOptions.h"

namespace zel::options {

namespace {

// GIF types: 89a and 87a, interlaced or not; 28 and 29 are the 89a types of two colours.
constexpr int gif89aInterlaced = 25;
constexpr int gif89a = 26;
constexpr int gif89aInterlacedTwoColours = 28;
constexpr int gif89aTwoColours = 29;
constexpr int gif87aInterlaced = 30;
constexpr int gif87a = 31;

} // namespace

// One stored type code holds version, interlacing and the two-colour case together, so the version
// is taken out of it here and kept in an int of its own for the radios. Any type but 30 and 31, an
// unset 0 included, opens as 89a.
GifOptionsSheet::GifOptionsSheet(core::GifOptions& options, QWidget* parent)
    : FormSheet(tr("GIF 设置"), parent)
    , options_(options)
    , version_(options.type == gif87aInterlaced || options.type == gif87a ? Gif87a : Gif89a)
    , interlaced_(options.interlace != 0 ? 1 : 0)
{
    widgets::addHelpButton(*this, widgets::help::options);
    auto& format = page(tr("格式"));
    format.note(tr("GIF 可以被设置为交错式。这在连接速度较慢时会影响图像的显示。.\n\nGIF 87a "
                   "是一个较旧的格式，可以和较旧的程序兼容。"));
    format.group(tr("版本"));
    format.codeRadios({}, version_, {{tr("GIF 87a"), Gif87a}, {tr("GIF 89a"), Gif89a}});
    format.group(tr("交错"));
    format.codeRadios({}, interlaced_, {{tr("交错式"), 1}, {tr("非交错式"), 0}});

    auto& colours = page(tr("颜色"));
    colours.note(tr("GIF 图像的颜色数最高被限制为 256 色。减少颜色数可以缩小文件的体积。"));
    colours.slider(tr("颜色:"), options.nbcolors, {2, 256}).tip(tr("较小文件体积 - 较好图像质量"));

    auto& transparency = page(tr("透明"));
    transparency.group(tr("透明"));
    // The last argument is the row, counted from 0, that is shown when the stored code matches
    // none; row 1 here is the matching of a colour.
    auto& on = transparency.codeRadios(
        {}, options.transparency, {{tr("无"), 0}, {tr("匹配该颜色的区域:"), 1}}, 1);
    transparency.colour(tr("颜色:"), options.color, true).enabledBy(on);
    transparency.spin(tr("容差:"), runOptions().gifTolerance, {0, 255}).enabledBy(on);

    auto& animation = page(tr("动画"));
    animation.check(tr("无限循环"), options.loop);
    animation.spin(tr("转帧延时:"), options.interval, {0, 3600000}, tr(" 1/1000 秒"));

    auto& other = page(tr("其他"));
    // GIF pictures are always LZW-coded: the box changes nothing in the file.
    other.check(tr("压缩图像"), options.compress).inactive();
    auto& comment = other.check(tr("添加注释 (最多 512 字符):"), options.comment);
    other.text(options.commentTxt, 511).enabledBy(comment).required(tr("请输入注释。"));
}

// Puts the type code together again: 89a, interlaced, with 2 colours gives 28, with 256 colours
// 25. The number of colours has no part in the 87a codes, so that version is tested first.
void GifOptionsSheet::stored()
{
    // No transparency is stored as the colour -1, which the writer reads as such.
    if (options_.transparency == 0)
        options_.color = -1;
    options_.interlace = interlaced_;
    if (version_ == Gif87a)
        options_.type = interlaced_ ? gif87aInterlaced : gif87a;
    else if (options_.nbcolors == 2)
        options_.type = interlaced_ ? gif89aInterlacedTwoColours : gif89aTwoColours;
    else
        options_.type = interlaced_ ? gif89aInterlaced : gif89a;
}

PngOptionsSheet::PngOptionsSheet(core::PngOptions& options, QWidget* parent)
    : FormSheet(tr("PNG 设置"), parent)
    , options_(options)
{
    widgets::addHelpButton(*this, {}); // no page of this sheet has help
    constexpr int palette = 4;
    auto& colours = page(tr("颜色"));
    colours.group(tr("PNG 类型"));
    // Row and code differ here: the fallback row 1 carries code 2, while the palette row is row 3
    // with code 4.
    auto& type = colours.codeRadios({}, options.png_type,
        {{tr("32 位 RGBA (半透明)"), 1}, {tr("24 位 RGB (不透明，1600 万色)"), 2},
            {tr("灰度 (8 位)"), 3}, {tr("8 位基于调色板 (选择为透明)"), palette}},
        1); // a type never chosen keeps the picture's colours, as the true-colour row does
    colours.slider(tr("颜色数:"), options.nbcolors, {2, 256})
        .enabledWhen(type, [](int chosen) { return chosen == palette; })
        .tip(tr("较小文件体积"));

    auto& transparency = page(tr("透明"));
    auto& on = transparency.codeRadios(
        {}, options.transparency, {{tr("无"), 0}, {tr("匹配该颜色的区域:"), 1}}, 1);
    transparency.colour(tr("颜色:"), options.color, true).enabledBy(on);
    transparency.spin(tr("容差:"), runOptions().pngTolerance, {0, 255}).enabledBy(on);

    auto& other = page(tr("其他"));
    other.spin(tr("压缩比率:"), options.quality, {0, 100});
    other.spin(tr("帧交互延时:"), runOptions().pngFrameDelay, {0, 3600000}).inactive();
    other.check(tr("交错式 (Adam 7 类型)"), options.interlace);

    auto& comment = page(tr("注释"));
    auto& add = comment.check(tr("添加注释:"), options.comment);
    comment.text(options.commentTxt, 511).enabledBy(add).required(tr("别把注释给忘了..."));
    comment.check(tr("压缩注释"), options.compresscomment).enabledBy(add);
}

void PngOptionsSheet::stored()
{
    if (options_.transparency == 0)
        options_.color = -1;
}

} // namespace zel::options
