/*
 * Builds the forms for JPEG, JPEG 2000 and JPM. The JPEG and JPM forms bind their rows straight to
 * the options. The JPEG 2000 form cannot, because its options express one choice through four
 * fields: the constructor condenses these into way_ plus three working values, and stored()
 * spreads them out again. Rows that depend on another are tied to it with enabledBy or
 * enabledWhen, and the JPM form adds a check across three of its rows.
 */
#include "options/jpeg/JpegOptionsDialog.h"
#include "widgets/Help.h"

namespace zel::options {

using widgets::Form;

JpegOptionsDialog::JpegOptionsDialog(core::JpegOptions& options, QWidget* parent)
    : FormDialog(tr("JPEG"), parent)
{
    widgets::addHelpButton(*this, widgets::help::options);
    const QString profiles = tr("EXIF 配置文件(*.bin)");
    const QString iptcProfiles = tr("IPTC 配置文件(*.bin)");
    form().group(tr("压缩"));
    form().note(tr("较低的压缩率拥有较好的图像质量，反之图像质量较差。"));
    form().spin(tr("压缩:"), options.quality, {1, 100}, tr(" (0 - 100)"));
    form().group(tr("配置"));
    form().check(tr("删除 IPTC 配置"), options.remove_iptc);
    form().check(tr("删除 EXIF 配置"), options.remove_exif);
    form().check(tr("删除 ICM 配置"), options.remove_icm);
    // The check box and the path are separate fields of the options, so the path is bound whether
    // or not the box is ticked. The IPTC pair below works the same way.
    auto& exif = form().check(tr("添加 EXIF 配置:"), options.add_a_profile_exif);
    form()
        .path({}, options.profile_name_exif, Form::PathKind::OpenFile, profiles)
        .enabledBy(exif)
        .required(tr("请选择 EXIF 配置文件。"));
    auto& iptc = form().check(tr("添加 IPTC 配置:"), options.add_a_profile_iptc);
    form()
        .path({}, options.profile_name_iptc, Form::PathKind::OpenFile, iptcProfiles)
        .enabledBy(iptc)
        .required(tr("请选择 IPTC 配置文件。"));
    form().group(tr("杂项"));
    // The stored value is the code beside the text, not the position. The last argument is a
    // position: 2 is RGB, whose code is 102.
    form().codes(tr("色隙:"), options.colorspace,
        {{tr("CMYK"), 110}, {tr("GRAY"), 100}, {tr("RGB"), 102}, {tr("YUV"), 109}}, 2);
    form().check(tr("进度显示"), options.interlace);
    auto& comment = form().check(tr("添加注释"), options.comment);
    form().text(options.commentTxt, 511).enabledBy(comment).required(tr("请输入注释..."));
}

// The working values start from the options where these hold at least 1, and otherwise from 75, 5
// and 100, so that the rows of the ways not in use also show a usable number. The options
// themselves stay untouched until stored().
Jpeg2000OptionsDialog::Jpeg2000OptionsDialog(core::Jpeg2000Options& options, QWidget* parent)
    : FormDialog(tr(" JPEG 2000"), parent)
    , options_(options)
    , quality_(options.quality >= 1 ? options.quality : 75)
    , rate_(options.rate >= 1 ? options.rate : 5)
    , fileSize_(options.file_size >= 1 ? options.file_size : 100)
{
    // Finds the way in use: lossless wins, then the first of quality, rate and file size that is
    // not -1. With quality -1 and rate 20 the way is Ratio. If none is set, way_ stays -1, which
    // is the code of no radio button. A quality of 0 still selects Quality, but the slider then
    // starts at 75.
    if (options.lossless_coding != 0)
        way_ = Lossless;
    else if (options.quality != -1)
        way_ = Quality;
    else if (options.rate != -1)
        way_ = Ratio;
    else if (options.file_size != -1)
        way_ = FileSize;
    auto& way = form().codeRadios({}, way_,
        {{tr("无损编码压缩"), Lossless}, {tr("质量:"), Quality}, {tr("压缩率: 1 比"), Ratio},
            {tr("文件大小:"), FileSize}});
    // Each of the three value rows is enabled only while its own way is chosen; with Lossless all
    // three are greyed.
    form().slider(tr("低 - 高"), quality_, {1, 100}).enabledWhen(way, [](int chosen) {
        return chosen == Quality;
    });
    form().spin(tr("压缩率: 1 比"), rate_, {1, 1000}).enabledWhen(way, [](int chosen) {
        return chosen == Ratio;
    });
    form().spin(tr("文件大小:"), fileSize_, {1, 1000000}, tr(" KB")).enabledWhen(way, [](int c) {
        return c == FileSize;
    });
}

// All three values are reset first, so that at most one differs from -1 afterwards. Without that,
// an old quality of 75 would survive a switch to Ratio, and the constructor, which tests quality
// before rate, would open on Quality again. For Ratio with 20 the result is quality -1, rate 20,
// file_size -1, lossless_coding 0.
void Jpeg2000OptionsDialog::stored()
{
    options_.quality = -1;
    options_.rate = -1;
    options_.file_size = -1;
    options_.lossless_coding = way_ == Lossless ? 1 : 0;
    if (way_ == Quality)
        options_.quality = quality_;
    else if (way_ == Ratio)
        options_.rate = rate_;
    else if (way_ == FileSize)
        options_.file_size = fileSize_;
}

JpmOptionsDialog::JpmOptionsDialog(core::JpmOptions& options, QWidget* parent)
    : FormDialog(tr("JPM (Lura 文档)"), parent)
{
    // One range for all four downsampling sliders: background, foreground, preview and thumbnail.
    const widgets::Range factor{1, 5};
    form().group(tr("压缩质量"));
    form().slider({}, options.compression, {3, 10});
    form().group(tr("双调编码器"));
    auto& bitonal = form().codeRadios(
        {}, options.bitonal_coder, {{tr("无"), 0}, {tr("CCITT T6"), 1}, {tr("JPEG-2000"), 2}}, 2);
    form().group(tr("背景"));
    auto& background = form().codeRadios(
        tr("编码器:"), options.background_coder, {{tr("无"), 0}, {tr("JPEG-2000"), 1}}, 1);
    auto& downBackground
        = form().check(tr("Downsample Background"), options.do_downsampling_background);
    form().slider({}, options.downsampling_background, factor).enabledBy(downBackground);
    form().group(tr("前景"));
    auto& foreground = form().codeRadios(
        tr("编码器:"), options.foreground_coder, {{tr("无"), 0}, {tr("JPEG-2000"), 1}}, 1);
    auto& downForeground
        = form().check(tr("Downsample Foreground"), options.do_downsampling_foreground);
    form().slider({}, options.downsampling_foreground, factor).enabledBy(downForeground);
    form().group(tr("杂项"));
    auto& preview = form().check(tr("添加预览图片"), options.add_a_preview);
    form()
        .slider(tr("Downsampling factor:"), options.downsampling_preview, factor)
        .enabledBy(preview);
    auto& thumbnail = form().check(tr("添加缩略图"), options.add_a_thumbnail);
    form()
        .slider(tr("Downsampling factor:"), options.downsampling_thumbnail, factor)
        .enabledBy(thumbnail);
    // Checks the three coders together; an empty string means no objection. With a bitonal coder
    // anything goes. Without one, the only accepted pair is background JPEG-2000 and foreground
    // none: both none gives the first message, and a foreground coder gives the second, whatever
    // the background is. The rule asks the rows for their current choice, so it judges what is on
    // screen rather than what the options hold.
    bitonal.rule([&bitonal, &background, &foreground] {
        if (bitonal.current() != 0)
            return QString();
        if (background.current() == 0 && foreground.current() == 0)
            return tr("请至少为一个层指定一个编码器");
        if (foreground.current() == 1)
            return tr("无法在没有双调层的情况下压缩前景");
        return QString();
    });
}

} // namespace zel::options
