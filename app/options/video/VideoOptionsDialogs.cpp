/*
 * Builds the option dialogs of the AVI, MPEG and SWF targets. The constructors bind controls to
 * the settings and link those that depend on each other, either through conditions given to the
 * form or through Qt signals between the editors. stored() then brings fields back to the values
 * that mean "none" or "unchanged", such as an empty sound path or a size of 0. It relies on the
 * bound fields already holding the new choices. The AVI file name and sound are kept in the shared
 * RunOptions, not in the AVI settings.
 */
#include "options/video/VideoOptionsDialogs.h"

#include "options/RunOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace zel::options {

using widgets::Form;

namespace {

// Text and code are the same number, so a row's item data is the bit rate itself.
std::vector<widgets::Coded> bitRates(std::initializer_list<int> rates)
{
    std::vector<widgets::Coded> rows;
    for (int rate : rates)
        rows.push_back({QString::number(rate), rate});
    return rows;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// 128 must stay in this list and the next, because fillRates() falls back to it.
const std::vector<widgets::Coded>& layer1Rates()
{
    static const auto rows
        = bitRates({32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448});
    return rows;
}

const std::vector<widgets::Coded>& layer2Rates()
{
    static const auto rows
        = bitRates({32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384});
    return rows;
}

void fillRates(QComboBox* box, const std::vector<widgets::Coded>& rows)
{
    // Read before clear(), which drops the selection. A box without a selection counts as 128.
    const int kept = box->currentIndex() >= 0 ? box->currentData().toInt() : 128;
    box->clear();
    for (const auto& row : rows)
        box->addItem(row.text, row.code);
    const int found = box->findData(kept);
    box->setCurrentIndex(found >= 0 ? found : box->findData(128));
}

} // namespace

AviOptionsDialog::AviOptionsDialog(core::AviOptions& options, QWidget* parent)
    : FormDialog(tr(" AVI 设置"), parent)
{
    RunOptions& run = runOptions();
    form().group(tr("AVI 文件名"));
    form()
        .text(run.aviFileName, 259)
        .required(tr("请输入 AVI 文件名。"))
        .refusedWith(widgets::RefusalIcon::Error);
    form().group(tr("选项"));
    auto& sound = form().check(tr("添加声音/音乐"), run.aviAddSound);
    form().path({}, run.aviSoundFile, Form::PathKind::OpenFile, tr("WAV (*.wav)")).enabledBy(sound);
    form().check(tr("压缩"), options.encode);
    form().group(tr("大小"));
    form().note(tr("如果您使用的图像大小不一:"));
    // The predefined sizes below are enabled for code 2, which is also the fallback row, so an
    // unknown code leaves them open to choose.
    auto& fit = form().codeRadios({}, options.fit,
        {{tr("将所有图像调整到较小的大小"), 0}, {tr("将较小的图像置于背景上"), 1},
            {tr("使用预先指定的大小值:"), 2}},
        2);
    form()
        .choice({}, options.predefined,
            {tr("352 x 288"), tr("480 x 576"), tr("720 x 576"), tr("352 x 240"), tr("480 x 480"),
                tr("720 x 480")})
        .enabledWhen(fit, [](int chosen) { return chosen == 2; });
    form().colour(tr("背景色:"), options.background_color);
}

// Forgets the sound file when no sound is added, so a path chosen earlier does not stay in the
// RunOptions.
void AviOptionsDialog::stored()
{
    RunOptions& run = runOptions();
    if (run.aviAddSound == 0)
        run.aviSoundFile.clear();
}

MpegPicturesDialog::MpegPicturesDialog(core::MpegOptions& options, QWidget* parent)
    : FormDialog(tr(" 图像 -> MPEG"), parent)
    , options_(options)
{
    const QString textures = tr("Windows 位图 (*.bmp);;图像交换格式 (*.gif);;JPEG (*.jpg *.jpeg);;"
                                "PNG (*.png)");
    const QString sounds = tr("MPEG 音频 (*.mpa *.mpg *.mp2);;WAV (*.wav)");
    form().spin(tr("在"), options.nb_seconds, {1, 3600}, tr(" 秒内显示各个图像"));
    form().colour(tr("背景色:"), options.background_color);
    form().check(tr("添加文件名"), options.add_filename);
    form().check(tr("添加日期"), options.add_date);
    // The path is bound to the check box above it: it is enabled, and its text asked for, together
    // with the texture. The audio path below works the same way.
    auto& texture = form().check(tr("添加纹理:"), options.texture);
    form()
        .path({}, options.texture_name, Form::PathKind::OpenFile, textures)
        .enabledBy(texture)
        .required(tr("请输入纹理名称。"))
        .refusedWith(widgets::RefusalIcon::Warning);
    auto& sound = form().check(tr("添加音频:"), options.add_wav);
    form()
        .path({}, options.wav_name, Form::PathKind::OpenFile, sounds)
        .enabledBy(sound)
        .required(tr("请输入音频名称。"))
        .refusedWith(widgets::RefusalIcon::Warning);
    form().spin(tr("持续时间:"), options.duration, {0, 1000000}, tr(" 秒")).inactive();
    form().check(tr("使用整个音频持续时间显示图像"), options.expand_to_duration).enabledBy(sound);
}

// Without audio neither its path nor its duration may linger in the settings; the texture name is
// left as it is.
void MpegPicturesDialog::stored()
{
    if (options_.add_wav == 0) {
        options_.wav_name.clear();
        options_.duration = 0;
    }
}

// A size of 0 by 0 means that the film keeps its own. If one side alone is 0, the dialog opens
// with the given size chosen.
MpegEncoderDialog::MpegEncoderDialog(core::MpegAviOptions& options, QWidget* parent)
    : FormDialog(tr("Zelmorand  -  MPEG"), parent)
    , options_(options)
    , keepSize_(options.width == 0 && options.height == 0 ? 1 : 0)
{
    form().note(tr("AVI 帧大小不能大于 4096 像素。\n仅可使用未压缩的 PCM 音频。\n音频采样率: "
                   "11.025、22.05 以及 44.1KHz。"));
    form().check(tr("忽略坏帧"), options.ignore_avi_errors);
    form().check(tr("不使用 MMX 装置"), options.ignore_mmx).inactive();
    form().group(tr("视频"));
    auto& videoOnly = form().check(tr("仅视频"), options.video_only);
    auto& audioOnly = form().check(tr("仅音频 (.wav)"), options.audio_only);
    // Named for what they enable, not for what they test: picture controls need "audio only" off,
    // sound controls need "video only" off.
    const auto picture = [](int audio) { return audio == 0; };
    const auto sound = [](int video) { return video == 0; };
    auto& keep = form()
                     .codeRadios({}, keepSize_,
                         {{tr("保持大小不变"), 1}, {tr("使用下面的大小制作:"), 0}}, 1)
                     .enabledWhen(audioOnly, picture);
    const auto sized = [](int kept) { return kept == 0; };
    form()
        .spin(tr("宽度 (16 - 4095):"), options.width, {16, 4095})
        .enabledWhen(keep, sized)
        .enabledWhen(audioOnly, picture);
    form()
        .spin(tr("高度 (16 - 4095):"), options.height, {16, 4095})
        .enabledWhen(keep, sized)
        .enabledWhen(audioOnly, picture);
    // MPEG frame-rate codes: 1 is 23.976 frames a second, 2 is 24.
    form()
        .codes(tr("标准视频:"), options.frame_rate,
            {{tr("NTSC 30"), 5}, {tr("NTSC 29.97"), 4}, {tr("PAL 25"), 3}, {tr("FILM 23.976"), 1},
                {tr("FILM 24"), 2}},
            0)
        .enabledWhen(audioOnly, picture);
    form().group(tr("音频"));
    auto& layer
        = form()
              .codes(tr("音频层:"), options.layer, {{tr("Layer I"), 1}, {tr("Layer II"), 2}}, 1)
              .enabledWhen(videoOnly, sound);
    // Starts with the Layer II rates, as Layer II is the fallback of the list above; row 7 is 128.
    auto& rate = form()
                     .codes(tr("音频比特率:"), options.audio_bitrate, layer2Rates(), 7)
                     .enabledWhen(videoOnly, sound);
    form().check(tr("联合立体声模式"), options.joint_stereo).enabledWhen(videoOnly, sound);
    auto* layers = static_cast<QComboBox*>(layer.editor());
    auto* rates = static_cast<QComboBox*>(rate.editor());
    // A change of layer refills the rates. The casts to QComboBox rely on codes() making such
    // editors, and rates as the context object ends the connection when that box is destroyed.
    connect(layers, &QComboBox::currentIndexChanged, rates, [layers, rates] {
        fillRates(rates, layers->currentData().toInt() == 1 ? layer1Rates() : layer2Rates());
    });
    form().spin(tr("比特率 (10 - 5000 Kb/秒):"), options.system_byterate_parm, {10, 5000});
    form().spin(tr("vbv 缓冲 (1 - 1023):"), options.vbv_buffer, {1, 1023});
    // Picture only and sound only exclude each other.
    auto* video = static_cast<QCheckBox*>(videoOnly.editor());
    auto* audio = static_cast<QCheckBox*>(audioOnly.editor());
    // Switching one box on switches the other off. The setChecked(false) makes the other box
    // report off, which its own handler ignores, so the two do not call each other in turn. Both
    // may be off, which makes picture and sound.
    connect(video, &QCheckBox::toggled, audio, [audio](bool on) {
        if (on)
            audio->setChecked(false);
    });
    connect(audio, &QCheckBox::toggled, video, [video](bool on) {
        if (on)
            video->setChecked(false);
    });
}

// The size fields start at 16 and cannot hold the 0 that means "keep", so it is put back here.
void MpegEncoderDialog::stored()
{
    if (keepSize_ == 1) {
        options_.width = 0;
        options_.height = 0;
    }
}

SwfOptionsDialog::SwfOptionsDialog(core::SwfOptions& options, QWidget* parent)
    : FormDialog(tr("SWF"), parent)
    , options_(options)
{
    form().spin(tr("压缩质量:"), options.compression, {0, 100});
    form().spin(tr("影像比特率:"), options.framerate, {0, 100000});
    // The lowest value shows empty: the pictures keep that side.
    for (auto* side : {&options.width, &options.height}) {
        // The loop runs over pointers to the two fields, so comparing the address tells which
        // label belongs to the side.
        const QString label
            = side == &options.width ? tr("影像宽度调整为:") : tr("影像高度调整为:");
        auto& field = form().spin(label, *side, {-1, 16384});
        // Qt shows this text in place of the number at the minimum of the range, here -1.
        static_cast<QSpinBox*>(field.editor())->setSpecialValueText(tr("不变"));
    }
}

// A typed 0 also means that the side is kept, and is stored as the same -1.
void SwfOptionsDialog::stored()
{
    for (int* side : {&options_.width, &options_.height})
        if (*side == 0)
            *side = -1;
}

} // namespace zel::options
