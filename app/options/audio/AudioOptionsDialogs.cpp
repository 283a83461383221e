/*
 * Builds the forms for the sound options. Each constructor binds its rows to the fields of the
 * options object it is given, so that object must live as long as the dialog. Lists come in two
 * kinds: codes() and codeRadios() pair each text with the value it stands for, while choice() gets
 * texts alone, where the order of the rows carries the meaning. Only the LAME form needs a step
 * after storing, because its low-pass check box has no field of its own in the options.
 */
#include "options/audio/AudioOptionsDialogs.h"
#include "widgets/Help.h"

#include <QRadioButton>

namespace zel::options {

namespace {

// Makes one row per value, with the value itself as the code and value / shownPer as its text:
// 128000 with shownPer 1000 shows "128" and still stands for 128000. The division is an integer
// one, so a remainder would vanish from the text, and shownPer must not be 0.
std::vector<widgets::Coded> numbers(std::initializer_list<int> values, int shownPer = 1)
{
    std::vector<widgets::Coded> rows;
    for (int value : values)
        rows.push_back({QString::number(value / shownPer), value});
    return rows;
}

} // namespace

Mp3OptionsDialog::Mp3OptionsDialog(core::Mp3Options& options, QWidget* parent)
    : FormDialog(tr("MP3"), parent)
{
    widgets::addHelpButton(*this, widgets::help::options);
    // A rate or bit rate that no row has is the encoder's own: the source's rate, 128 kbit/s.
    form().codes(tr("采样率 (Hz):"), options.samplesPerSec,
        numbers({8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}), 7);
    // The last argument counts rows from zero: 6 is the row of 128 here, as 7 is the row of 44100
    // in the list above.
    form().codes(tr("比特率 (Kb/秒):"), options.bitsPerSample,
        numbers({320, 256, 224, 192, 160, 144, 128, 112, 96, 80, 64, 56, 48, 40, 32, 24, 16, 8}),
        6);
    // Codes need not follow the row order. The last argument is a row again: 1 is mono.
    form().codeRadios({}, options.mono, {{tr("立体声(&S)"), 0}, {tr("单声道(&M)"), 1}}, 1);
    form().check(tr("禁用 VBR 标记"), options.disable_vbr);
    form().check(tr("高质量"), options.high_quality);
}

WavOptionsDialog::WavOptionsDialog(core::WavOptions& options, QWidget* parent)
    : FormDialog(tr(" WAV"), parent)
{
    form().group(tr("音质"));
    form().codes(tr("每秒采样率:"), options.samplesPerSec,
        {{tr("11025 Hz"), 11025}, {tr("22050 Hz"), 22050}, {tr("32000 Hz"), 32000},
            {tr("44100 Hz"), 44100}, {tr("48000 Hz"), 48000}},
        3);
    // The WAV files written here hold PCM samples, whose bytes a second follow from the rate and
    // the channels: the stored bit rate is kept, and the list is shown greyed with the reason.
    auto& byteRate = form().codes(tr("每秒字节数:"), options.bitsPerSample,
        numbers({320000, 256000, 224000, 192000, 160000, 128000, 112000}, 1000), 4);
    // Only the editor is disabled; the row stays bound to bitsPerSample.
    byteRate.editor()->setEnabled(false);
    byteRate.editor()->setToolTip(tr("PCM 的每秒字节数由采样率和声道决定。"));
    form().note(tr("PCM 的每秒字节数由采样率和声道决定。"));
    // Left or right only is not written by any encoder here: those two are shown greyed.
    auto& channels = form().codeRadios({}, options.stereo,
        {{tr("立体声(&S)"), 1}, {tr("单声道(&M)"), 0}, {tr("仅左声道"), 2}, {tr("仅右声道"), 3}},
        0);
    // Finds the buttons through the editor's child widgets, which relies on their being created in
    // row order. The index counts rows, not codes: rows 0 and 1 are stereo (code 1) and mono (code
    // 0), and the loop greys everything from row 2 on. A new row placed before the last two would
    // shift what is greyed.
    const auto buttons = channels.editor()->findChildren<QRadioButton*>();
    for (qsizetype index = 2; index < buttons.size(); ++index)
        buttons[index]->setEnabled(false);
}

// The options hold no separate on/off flag for the low-pass filter: a lowpass of 0 means off.
// lowpassOn_ is derived from that before the body runs, because the check box below binds to it. A
// lowpass of 16000 opens ticked, 0 opens unticked.
LameOptionsDialog::LameOptionsDialog(core::LameOptions& options, QWidget* parent)
    : FormDialog(tr("Zelmorand - LAME 设置"), parent)
    , options_(options)
    , lowpassOn_(options.lowpass != 0 ? 1 : 0)
{
    // Both bit rate lists share these rows, and their last argument, 11, is the row of 128.
    const auto rates
        = numbers({8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320});
    form().note(tr("LAME 选项 (LAME 3.92)\n请参考 LAME 帮助文件。"));
    form().group(tr("编码"));
    form().codes(tr("比特率:"), options.bitrate, rates, 11);
    form().codes(tr("最大 VBR/ABR 比特率:"), options.max_vbr, rates, 11);
    form().choice(tr("频道模式:"), options.joint,
        {tr("立体声"), tr("联合立体声"), tr("强制联合立体声"), tr("双重通道"), tr("单声道")});
    // The position in the list is not the number in the text: Q5 stands at position 3 and Q9 at
    // position 5. Inserting or moving a row would change what an already saved number means.
    form().choice(tr("运算质量:"), options.algorithm,
        {tr("Q0: 最慢、更好"), tr("Q1: 最慢、最好"), tr("Q2: 推荐"), tr("Q5: 速度较好，合理质量"),
            tr("Q7: 极快，高质量"), tr("Q9: ppor 质量")});
    form().choice(tr("预设类型:"), options.preset,
        {tr("电话"), tr("语音"), tr("FM"), tr("磁带"), tr("HI-FI"), tr("CD"), tr("工作室")});
    form().spin(tr("平均比特率编码:"), options.average_bit_encoding, {0, 320});
    form().spin(tr("用此来降低 ATH:"), options.lower_ath, {0, 100});
    auto& lowpass = form().check(tr("低通滤波:"), lowpassOn_);
    // The frequency can be edited only while the box above is ticked; unticking it does not clear
    // the number, which is left to stored().
    form().spin({}, options.lowpass, {0, 48000}).enabledBy(lowpass);
    form().group(tr("开关"));
    form().check(tr("Downmix"), options.downmix);
    form().check(tr("仅短块"), options.short_blocks);
    form().check(tr("版权"), options.copyright);
    form().check(tr("快速模式 (质量较差)"), options.fast_mode);
    form().check(tr("高质量"), options.high_quality);
    form().check(tr("全部带宽"), options.full_bandwidth);
    form().check(tr("错误保护"), options.error_protection);
    form().check(tr("禁用 ATH"), options.disable_ath);
    form().check(tr("禁用比特缓冲"), options.disable_reservoir);
    form().check(tr("禁用短块帧"), options.disable_short_blocks);
    form().check(tr("禁用临时遮蔽"), options.disable_temporal);
    form().check(tr("无来源"), options.non_original);
}

// Has to run after the form has written its rows back, since it reads the new lowpassOn_. With the
// box unticked, a frequency of 16000 still in the field becomes 0, so the filter is off and the
// dialog opens unticked next time.
void LameOptionsDialog::stored()
{
    if (lowpassOn_ == 0)
        options_.lowpass = 0;
}

BladeOptionsDialog::BladeOptionsDialog(core::BladeOptions& options, QWidget* parent)
    : FormDialog(tr("Zelmorand - BLADE 设置"), parent)
{
    form().note(tr("BLADE 选项\n请参考 BLADE 帮助文件。"));
    // The rows are told apart by position, not by rate: 128 stands at position 8. The LAME lists
    // differ in this, as their codes are the rates themselves.
    form().choice(tr("比特率:"), options.bitrate,
        {tr("32"), tr("40"), tr("48"), tr("56"), tr("64"), tr("80"), tr("96"), tr("112"), tr("128"),
            tr("160"), tr("192"), tr("224"), tr("256"), tr("320")});
    form().check(tr("添加 crc"), options.crc);
    form().check(tr("混合为单声道"), options.downmix);
}

} // namespace zel::options
