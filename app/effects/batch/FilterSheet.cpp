/*
 * Builds a six-page sheet whose fields are bound to the members of working_, a copy of the stored
 * filter values. The five pages with filter values are kept in forms_, and loadFile() and
 * saveFile() walk that list to move values between the fields, working_ and an effects file.
 * stored() copies working_ and the file's path back into the shared settings. The batch switch on
 * the first page goes round the copy and writes to the shared settings directly.
 */
#include "effects/batch/FilterSheet.h"
#include "widgets/ErrorText.h"

#include "core/settings/SettingsStore.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::effects {

namespace {

using widgets::Form;
using widgets::FormField;
using widgets::Range;

// 0 is inside the range on purpose: it stands for a number not yet entered, which required()
// refuses while the effect is on.
constexpr Range anyNumber{0, 99999};

// A rule that refuses an empty or zero number while its group is switched on.
FormField& required(FormField& field, FormField& group, const QString& warning)
{
    // The cast gives null for a field whose editor is no spin box; the rule then accepts whatever
    // the field holds.
    auto* spin = qobject_cast<QSpinBox*>(field.editor());
    // The rule reads the group when it is checked, not now, and holds it by reference, so the
    // group's field has to live as long as this one.
    return field.rule([spin, &group, warning] {
        return group.isOn() && spin && spin->value() == 0 ? warning : QString();
    });
}

// The counterpart of required() for text fields. The text is trimmed before the test, so a name
// made of blanks is refused like an empty one, while the field itself keeps its blanks.
FormField& requiredText(FormField& field, FormField& group, const QString& warning)
{
    auto* edit = qobject_cast<QLineEdit*>(field.editor());
    return field.rule([edit, &group, warning] {
        return group.isOn() && edit && edit->text().trimmed().isEmpty() ? warning : QString();
    });
}

// ";;" parts the entries of the file dialog. In each entry the last brackets hold the patterns,
// divided by blanks, and the brackets before them are text for the reader.
const QString pictureFilter = QStringLiteral(
    "全部 (*.bmp, *.gif, *.jng, *.jpg, *.png) (*.bmp *.gif *.jng *.jpg *.jpe *.png);;BMP (*.bmp) "
    "(*.bmp);;GIF (*.gif) (*.gif);;JNG (*.jng) (*.jng);;JPEG (*.jpg, *.jpe) (*.jpg *.jpe);;PNG "
    "(*.png) (*.png)");

} // namespace

FilterSheet::FilterSheet(
    core::Settings& settings, std::filesystem::path installFolder, QWidget* parent)
    : FormSheet(tr("滤镜 - 当前设置"), parent)
    , settings_(settings)
    , installFolder_(std::move(installFolder))
    , working_(settings.filters)
{
    // working_ has to be filled before this point, because the fields built here take references
    // to its members. The order of these calls is the order in which the pages are added.
    buildFilePage();
    buildEffectsPage();
    buildEmphasisPage();
    buildFiltersPage();
    buildColourPage();
    buildOtherPage();
}

// This page is left out of forms_: its path fields and its switch are no filter values, so
// loading, checking and storing the pages pass it by.
void FilterSheet::buildFilePage()
{
    Form& form = page(tr("设置文件"));
    auto* layout = form.page()->layout();
    auto* inUseGroup = new QGroupBox(tr("使用的设置文件"));
    auto* inUseRow = new QHBoxLayout(inUseGroup);
    // Set only by the file chooser, which loads the file at once: a path never stands in the
    // field without its values in the sheet.
    inUse_ = new QLineEdit(QString::fromStdString(settings_.main.iniEffectsPath));
    inUse_->setReadOnly(true);
    auto* choose = new QPushButton(QStringLiteral("..."));
    inUseRow->addWidget(inUse_);
    inUseRow->addWidget(choose);
    auto* saveGroup = new QGroupBox(tr("另存设置文件..."));
    auto* saveRow = new QHBoxLayout(saveGroup);
    saveAs_ = new QLineEdit;
    auto* chooseTarget = new QPushButton(QStringLiteral("..."));
    auto* save = new QPushButton(tr("保存"));
    saveRow->addWidget(saveAs_);
    saveRow->addWidget(chooseTarget);
    saveRow->addWidget(save);
    batchSwitch_ = new QCheckBox;
    // The boxes were made without a parent. Adding them to the page's layout gives them one, and
    // that parent deletes them with the page.
    layout->addWidget(inUseGroup);
    layout->addWidget(saveGroup);
    layout->addWidget(batchSwitch_);
    // addStretch() belongs to box layouts, hence the cast. The stretch takes up the spare height,
    // so the groups stay together at the top.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout))
        column->addStretch();
    // Sets the box before its toggled signal is connected below, so the first display changes no
    // setting.
    showSwitch();
    // Copied into both lambdas below, so the two dialogs open at the folder that was set when the
    // sheet was built.
    const QString start = QString::fromStdString(settings_.main.pathLaunchImages);
    connect(choose, &QPushButton::clicked, this, [this, start] {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("效果设置文件"), start, tr("设置文件 (*.ini) (*.ini)"));
        // A cancelled dialog gives an empty name; the values and the path then stay as they are.
        if (file.isEmpty())
            return;
        if (Status loaded = loadFile(file.toStdString()); !loaded)
            QMessageBox::critical(this, QStringLiteral("Zelmorand"),
                widgets::failureText(tr("无法读取效果设置文件 %1。").arg(file), loaded.error()));
    });
    // Choosing a target fills in the field and writes nothing yet; the file is written when the
    // save button is clicked.
    connect(chooseTarget, &QPushButton::clicked, this, [this, start] {
        const QString file = QFileDialog::getSaveFileName(
            this, tr("保存效果设置文件"), start, tr("设置文件 (*.ini) (*.ini)"));
        if (!file.isEmpty())
            saveAs_->setText(file);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveAs_->text().trimmed().isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Zelmorand"), tr("请输入文件名和路径。"));
            return;
        }
        // The error can come from a field that a page refuses as well as from the file, so the
        // message shows its text along with the path.
        if (Status saved = saveFile(saveAs_->text().toStdString()); !saved) {
            QMessageBox::critical(this, QStringLiteral("Zelmorand"),
                widgets::failureText(
                    tr("无法保存效果设置文件 %1。").arg(saveAs_->text()), saved.error()));
            return;
        }
        QMessageBox::information(this, QStringLiteral("Zelmorand"), tr("文件已保存。"));
    });
    connect(batchSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.main.activate_filters = on ? 1 : 0;
        showSwitch();
    });
}

void FilterSheet::showSwitch()
{
    const bool on = settings_.main.activate_filters != 0;
    // setChecked() would emit toggled, and its handler calls this method again. The blocker keeps
    // the signal back until the method ends.
    const QSignalBlocker blocker(batchSwitch_);
    batchSwitch_->setChecked(on);
    batchSwitch_->setText(on ? tr("批量转换中的效果已打开") : tr("批量转换中的效果已关闭"));
}

void FilterSheet::buildEffectsPage()
{
    Form& form = page(tr("效果"));
    forms_.push_back(&form);
    core::FilterSettings& f = working_;
    form.check(tr("霓红"), f.flash);
    form.check(tr("调色板"), f.palette);
    form.check(tr("过度曝光"), f.verre_depoli);
    form.check(tr("浅浮雕"), f.bas_relief);
    form.check(tr("倒转"), f.flip);
    form.check(tr("镜像"), f.flop);
    auto& charcoal = form.check(tr("炭笔"), f.charcoal);
    // The switch goes in twice: enabledBy() ties the number to it, and required() reads it during
    // the check. Charcoal on with 0 is refused, charcoal off with 0 passes.
    required(form.spin(tr("系数:"), f.charcoalFactor, anyNumber).enabledBy(charcoal), charcoal,
        tr("请输入系数。"));
    auto& swirl = form.check(tr("漩涡"), f.swirl);
    required(form.spin(tr("系数:"), f.swirlFactor, anyNumber).enabledBy(swirl), swirl,
        tr("请输入系数。"));
    auto& roll = form.check(tr("滚动"), f.roll);
    // Horizontal moves along x, vertical along y; a negative number moves left or up.
    form.spin(tr("横向:"), f.roll_tx1, {-99999, 99999}).enabledBy(roll);
    // Neither direction has a rule, because 0 is a useful value here: 0 across and 20 down rolls
    // the picture down alone.
    form.spin(tr("纵向:"), f.roll_tx2, {-99999, 99999}).enabledBy(roll);
}

void FilterSheet::buildEmphasisPage()
{
    Form& form = page(tr("强调"));
    forms_.push_back(&form);
    core::FilterSettings& f = working_;
    auto& resize = form.check(tr("更改大小"), f.resize);
    required(form.spin(tr("(宽)"), f.resizeWidth, anyNumber).enabledBy(resize), resize,
        tr("请输入新设宽度。"));
    required(form.spin(tr("(高)"), f.resizeHeight, anyNumber).enabledBy(resize), resize,
        tr("请输入新设高度。"));
    form.check(tr("保持属性"), f.resizeKeep).enabledBy(resize);
    auto& border = form.check(tr("使用边框"), f.border);
    required(form.spin(tr("厚度"), f.borderWidth, anyNumber).enabledBy(border), border,
        tr("请输入三维边框的厚度。"));
    // Two switches in a chain: the border enables this one, and this one enables the colour
    // button.
    auto& coloured = form.check(tr("颜色:"), f.borderWithColor).enabledBy(border);
    form.colour(tr("更改..."), f.borderColor).enabledBy(coloured);
    auto& effect3d = form.check(tr("三维效果"), f.effect3d);
    required(form.spin(tr("(宽)"), f.effect3dWidth, anyNumber).enabledBy(effect3d), effect3d,
        tr("请输入三维边框的宽度。"));
    required(form.spin(tr("(高)"), f.effect3dHeight, anyNumber).enabledBy(effect3d), effect3d,
        tr("请输入三维边框的高度。"));
    auto& edge = form.check(tr("边缘探测"), f.edge);
    // The slider starts at 3, so 0 cannot be chosen and no rule is needed.
    form.slider(tr("顺序:"), f.edgeFactor, {3, 31}).enabledBy(edge);
    auto& shear = form.check(tr("修剪"), f.shear);
    required(form.spin(tr("X 轴:"), f.shearXaxis, anyNumber).enabledBy(shear), shear,
        tr("请输入 X 轴的角度。"));
    // Both angles carry a rule, so a shear along one axis alone, such as 10 and 0, is refused.
    required(form.spin(tr("Y 轴:"), f.shearYaxis, anyNumber).enabledBy(shear), shear,
        tr("请输入 Y 轴的角度。"));
    auto& raise = form.check(tr("凸起"), f.raise);
    form.radios(QString(), f.raiseUp, {tr("插入"), tr("凸起")}).enabledBy(raise);
    form.spin(tr("高度:"), f.raiseHeight, anyNumber).enabledBy(raise);
    form.spin(tr("宽度:"), f.raiseWidth, anyNumber).enabledBy(raise);
}

void FilterSheet::buildFiltersPage()
{
    Form& form = page(tr("滤镜"));
    forms_.push_back(&form);
    core::FilterSettings& f = working_;
    auto& oil = form.check(tr("油画"), f.oilpaint);
    required(form.spin(tr("范围:"), f.oilpaintFactor, anyNumber).enabledBy(oil), oil,
        tr("请输入范围值。"));
    auto& blur = form.check(tr("模糊"), f.blur);
    required(form.spin(tr("范围:"), f.blurRadius, anyNumber).enabledBy(blur), blur,
        tr("请输入范围值。"));
    required(form.spin(tr("Sigma:"), f.blurSigma, anyNumber).enabledBy(blur), blur,
        tr("请输入 sigma 值。"));
    auto& emboss = form.check(tr("浮雕"), f.emboss);
    required(form.spin(tr("范围:"), f.embossRadius, anyNumber).enabledBy(emboss), emboss,
        tr("请输入范围值。"));
    required(form.spin(tr("Sigma:"), f.embossSigma, anyNumber).enabledBy(emboss), emboss,
        tr("请输入 sigma 值。"));
    auto& sharpen = form.check(tr("锐化"), f.sharpen);
    required(form.spin(tr("范围:"), f.sharpenRadius, anyNumber).enabledBy(sharpen), sharpen,
        tr("请输入范围值。"));
    required(form.spin(tr("Sigma:"), f.sharpenSigma, anyNumber).enabledBy(sharpen), sharpen,
        tr("请输入 sigma 值。"));
    auto& explode = form.check(tr("膨胀:"), f.explode);
    // The number has no caption of its own; the check box's caption, which ends in a colon, serves
    // for both.
    required(
        form.spin(QString(), f.explodeFactor, anyNumber, QStringLiteral(" %")).enabledBy(explode),
        explode, tr("请输入“膨胀”的百分数。"));
    auto& implode = form.check(tr("收缩:"), f.implode);
    required(
        form.spin(QString(), f.implodeFactor, anyNumber, QStringLiteral(" %")).enabledBy(implode),
        implode, tr("请输入“黑洞”的百分数。"));
    form.check(tr("颤抖"), f.dither);
    form.check(tr("增强"), f.enhance);
    auto& contrast = form.check(tr("对比度"), f.contrast);
    form.radios(QString(), f.contrastenhance, {tr("-"), tr("+")}).enabledBy(contrast);
}

void FilterSheet::buildColourPage()
{
    Form& form = page(tr("颜色"));
    forms_.push_back(&form);
    core::FilterSettings& f = working_;
    auto& gamma = form.check(tr("伽马值校正"), f.gamma);
    // The level is kept as text, so the rule is the one for text: it asks for something other than
    // blanks and does not read the number.
    requiredText(
        form.text(tr("级别:"), f.gammafactor, 4).enabledBy(gamma), gamma, tr("请输入修正级别。"));
    auto& space = form.check(tr("转换到色隙:"), f.colorspace);
    form.choice(QString(), f.colorspacefactor,
            {QStringLiteral("CMYK"), tr("灰度"), QStringLiteral("OHTA"), QStringLiteral("RGB"),
                QStringLiteral("XYZ"), QStringLiteral("YCbCr"), QStringLiteral("YIQ"),
                QStringLiteral("YPbPr"), QStringLiteral("YUV")})
        .enabledBy(space);
    form.check(tr("反色"), f.negate);
    form.check(tr("规格化"), f.normalize);
    form.check(tr("单色"), f.monochrome);
    auto& cycle = form.check(tr("循环"), f.cycle);
    required(form.spin(tr("系数:"), f.cyclefactor, anyNumber).enabledBy(cycle), cycle,
        tr("请输入循环系数。"));
}

void FilterSheet::buildOtherPage()
{
    Form& form = page(tr("其他"));
    forms_.push_back(&form);
    core::FilterSettings& f = working_;
    auto& text = form.check(tr("使用文本标记图像:"), f.signature_txt);
    requiredText(form.text(tr("文本:"), f.sign_text, 79).enabledBy(text), text, tr("请输入签名。"));
    form.choice(tr("字体:"), f.sign_font, {QStringLiteral("Arial"), QStringLiteral("Verdana")})
        .enabledBy(text);
    form.choice(tr("高度:"), f.sign_size,
            {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("18"),
                QStringLiteral("20"), QStringLiteral("24")})
        .enabledBy(text);
    form.check(tr("粗体"), f.sign_bold).enabledBy(text);
    auto& image = form.check(tr("使用另一图像标记图像:"), f.signature_img);
    requiredText(
        form.path(tr("图像:"), f.signature_img_image, Form::PathKind::OpenFile, pictureFilter)
            .enabledBy(image),
        image, tr("请输入签名图像。"));
    form.spin(tr("融合"), f.signature_img_dissolve, {0, 255}, QStringLiteral(" %"))
        .enabledBy(image);
    auto& mask = form.check(tr("使用下面的蒙板:"), f.use_a_mask);
    requiredText(form.path(tr("蒙板:"), f.mask_image, Form::PathKind::OpenFile, pictureFilter)
                     .enabledBy(mask),
        mask, tr("请输入蒙板图像。"));
}

// Reads the file completely before touching the sheet, so a failed load leaves the values, the
// fields and the path shown as they were.
Status FilterSheet::loadFile(const std::filesystem::path& file)
{
    auto loaded = core::SettingsStore::loadEffects(file);
    if (!loaded)
        return fail(loaded.error());
    // Assigns into the existing object, so the fields' references stay good; the loop below then
    // makes each page show the new values.
    working_ = *loaded;
    inUse_->setText(QString::fromStdString(file.string()));
    for (Form* form : forms_)
        form->load();
    return ok();
}

Status FilterSheet::saveFile(const std::filesystem::path& file)
{
    // Every page, the one with the borders too, goes into the file as it is shown now.
    for (Form* form : forms_) {
        // Pages are checked and stored one after another. A refusal on the third page leaves the
        // first two already stored in working_, but the file is not written.
        if (const QString refused = form->validate(); !refused.isEmpty())
            return fail(refused.toStdString());
        form->store();
    }
    if (Status saved = core::SettingsStore::saveEffects(working_, file); !saved)
        return saved;
    // From here on the file just written is the one in use, and stored() passes its path on to the
    // settings.
    inUse_->setText(QString::fromStdString(file.string()));
    return ok();
}

// Takes working_ as it stands and does not read the fields itself, so the pages have to be stored
// into it before this runs.
void FilterSheet::stored()
{
    settings_.filters = working_;
    const std::string path = inUse_->text().trimmed().toStdString();
    // Without a path in the field the settings get "effects.ini" in the install folder, so the
    // setting is not left empty.
    settings_.main.iniEffectsPath = path.empty() ? (installFolder_ / "effects.ini").string() : path;
}

} // namespace zel::effects
