/*
 * Asks for the pictures and settings of a panorama, a morph or an animated logo and tells the user
 * when the work fails. The panorama dialog only collects choices; runPanoramaDialog does the work
 * after it closes, behind a progress window. The morph and logo dialogs do theirs in stored(),
 * under a wait cursor, from a Values struct that the run function owns and the form's fields are
 * bound to. Their two picture fields and the choice of order come from one shared helper.
 */
#include "publish/compose/CompositionDialogs.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "publish/compose/Compositions.h"
#include "publish/share/LongWork.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace zel::publish {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// Each path follows a line break of its own, so the result can stand straight after a heading; no
// files give an empty text.
QString listOf(const std::vector<fs::path>& files)
{
    QString text;
    for (const auto& file : files)
        text += "\n" + QString::fromStdString(file.string());
    return text;
}

// What an empty picture field is refused with, by the role that the order radios give it.
struct PictureRefusals
{
    QString firstOfOne; // picture 1 when it comes first
    QString firstOfTwo; // picture 2 when it comes first
    QString second; // whichever comes second
};

// The picture fields of the two-picture dialogs: two paths and the choice of which comes first.
void pictureFields(widgets::Form& form, std::string& first, std::string& second, int& swapped,
    const QStringList& labels, const PictureRefusals& refusals)
{
    auto& order = form.radios(QString(), swapped, labels);
    const auto refuse = [&order, refusals](widgets::FormField& field, bool isOne) {
        auto* edit = field.editor()->findChild<QLineEdit*>();
        // The rule runs after this function has returned, so it takes its own copy of the
        // messages. It reads the order radios at that time, which lets the wording follow a choice
        // changed since.
        field.rule([edit, &order, refusals, isOne] {
            if (edit == nullptr || !edit->text().trimmed().isEmpty())
                return QString();
            // With row 1 chosen, picture 1 compares false with true, so it comes second and gets
            // that message. Picture 2 compares false with false, comes first and gets firstOfTwo.
            const bool comesFirst = (order.current() == 0) == isOne;
            return !comesFirst ? refusals.second
                : isOne        ? refusals.firstOfOne
                               : refusals.firstOfTwo;
        });
    };
    refuse(form.path(QStringLiteral("图像 1:"), first, widgets::Form::PathKind::OpenFile), true);
    refuse(form.path(QStringLiteral("图像 2:"), second, widgets::Form::PathKind::OpenFile), false);
}

} // namespace

fs::path runPanoramaDialog(
    QWidget* owner, const std::vector<fs::path>& files, const fs::path& workFolder)
{
    // The form is bound to these two locals, so they are declared before the dialog and outlive
    // it. They are read only after it was accepted.
    int vertical = 0;
    bool thumbnails = false;
    widgets::FormDialog dialog(QStringLiteral(" 全景"), owner);
    widgets::Form& form = dialog.form();
    form.group(QStringLiteral("已选择的文件"));
    auto* list = new QListWidget(form.page());
    for (const auto& file : files)
        list->addItem(QString::fromStdString(file.string()));
    form.widget(list);
    form.group(QStringLiteral("选项"));
    form.radios(QString(), vertical,
        {QStringLiteral("横向 - 将图像添加到前一副的右边"),
            QStringLiteral("纵向 - 将图像添加到前一副的下面")});
    form.check(QStringLiteral("缩略图"), thumbnails);
    form.endGroup();
    dialog.buttons()->button(QDialogButtonBox::Ok)->setText(QStringLiteral("创建图像"));
    dialog.buttons()->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (files.empty()) {
        QMessageBox::warning(owner, caption, QStringLiteral("没有被选择的文件。"));
        return {};
    }
    // Each run asks freeName for a target, starting from panorama.jpg, and the path it gives is
    // the one returned at the end.
    PanoramaRequest request{
        files, vertical == 1, thumbnails, freeName(workFolder / "panorama.jpg")};
    Result<PanoramaOutcome> made = fail("");
    const Status run
        = runLongWork(owner, QStringLiteral("正在创建全景..."), [&](WorkProgress& progress) {
              made = makePanorama(request, progress);
              // The work hands on the error of made as its own, so the check of run below stands
              // for made too and has to come before made is read.
              return made ? ok() : Status(fail(made.error()));
          });
    if (!run) {
        QMessageBox::critical(
            owner, caption, widgets::failureText(QStringLiteral("无法创建全景。"), run.error()));
        return {};
    }
    // Files that could not be read do not make the panorama fail; they are named and the path is
    // still returned.
    if (!made->leftOut.empty())
        QMessageBox::warning(
            owner, caption, QStringLiteral("未包含的文件:") + listOf(made->leftOut));
    return request.target;
}

// The fields are bound to the caller's values, which must therefore outlive the dialog. The frames
// folder is copied.
MorphDialog::MorphDialog(Values& values, const fs::path& framesFolder, QWidget* parent)
    : FormDialog(QStringLiteral(" 渐变"), parent)
    , values_(values)
    , framesFolder_(framesFolder)
{
    widgets::Form& form = this->form();
    form.group(QStringLiteral("源图像与目标图像"));
    pictureFields(form, values.first, values.second, values.sourceIsSecond,
        {QStringLiteral("图像 1 为源, 图像 2 为目标"),
            QStringLiteral("图像 2 为源, 图像 1 为目标")},
        {QStringLiteral("请输入源图像的名称。"), QStringLiteral("请输入源图像的名称。"),
            QStringLiteral("请输入目标图像的名称。")});
    form.group(QStringLiteral("渐变图像"));
    form.path(QStringLiteral("目标文件夹:"), values.folder, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("目标文件夹:"))
        .required(QStringLiteral("请输入目标文件夹的名称。"));
    form.text(QStringLiteral("文件名:"), values.name, 255)
        .required(QStringLiteral("请输入文件名。"));
    // The range ends at the same 500 as the limit in makeMorph, so the number chosen here is used
    // as it stands.
    form.spin(QStringLiteral("过渡图像数:"), values.between, {1, 500});
    form.choice(QStringLiteral("格式:"), values.format, {QStringLiteral("动画 GIF")});
    form.check(QStringLiteral("将过渡图像保留在磁盘上"), values.keepFrames);
    form.endGroup();
    widgets::addHelpButton(*this, widgets::help::publishing);
}

// Makes the morph from the values that the fields have filled in. Row 1 of the order swaps the
// pictures: with first a.jpg and second b.jpg, the morph runs from b.jpg to a.jpg. The extension
// is added here, so the name fade in folder /out gives /out/fade.gif.
void MorphDialog::stored()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MorphRequest request;
    request.source = values_.sourceIsSecond ? values_.second : values_.first;
    request.target = values_.sourceIsSecond ? values_.first : values_.second;
    request.between = values_.between;
    request.gif = fs::path(values_.folder) / (values_.name + ".gif");
    // The frames go to the folder handed to the constructor, even when another one was chosen for
    // the GIF; only if that is empty do they go beside the GIF. With the box off, framesFolder
    // stays empty, which makeMorph takes as not keeping them.
    if (values_.keepFrames)
        request.framesFolder = framesFolder_.empty() ? fs::path(values_.folder) : framesFolder_;
    auto made = makeMorph(request);
    // The wait cursor has to go before the message box opens, or it would stay over a window that
    // waits for a click.
    QApplication::restoreOverrideCursor();
    if (!made)
        QMessageBox::critical(
            this, caption, widgets::failureText(QStringLiteral("无法创建渐变。"), made.error()));
}

void runMorphDialog(
    QWidget* owner, const std::vector<fs::path>& chosen, const fs::path& targetFolder)
{
    if (chosen.size() != 2) {
        const auto answer = QMessageBox::warning(owner, caption,
            QStringLiteral("请选择两幅图像。\n单击“取消”获取帮助。"),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            widgets::showHelp(owner, widgets::help::publishing);
        return;
    }
    // Declared before the dialog, which holds a reference to it. The result of exec() is not
    // needed, because the work is done in stored().
    MorphDialog::Values values;
    values.first = chosen[0].string();
    values.second = chosen[1].string();
    values.folder = targetFolder.string();
    MorphDialog dialog(values, targetFolder, owner);
    dialog.exec();
}

LogoDialog::LogoDialog(Values& values, QWidget* parent)
    : FormDialog(QStringLiteral(" 动画 IE Logo"), parent)
    , values_(values)
{
    widgets::Form& form = this->form();
    form.group(QStringLiteral("源图像"));
    pictureFields(form, values.first, values.second, values.swapped,
        {QStringLiteral("图像 1"), QStringLiteral("图像 2")},
        {QStringLiteral("请输入第一幅图像的名称。"), QStringLiteral("请输入第一个源的名称。"),
            QStringLiteral("请输入第二幅图像的名称。")});
    form.group(QStringLiteral("BrandBitmap 位置"));
    form.path(QStringLiteral("文件夹:"), values.folder, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("目标文件夹:"))
        .required(QStringLiteral("请输入目标文件夹的名称。"));
    form.text(QStringLiteral("名称:"), values.name, 255)
        .required(QStringLiteral("请输入 logo 名称"));
    form.endGroup();
    widgets::addHelpButton(*this, widgets::help::publishing);
}

void LogoDialog::stored()
{
    const fs::path target = fs::path(values_.folder) / (values_.name + ".bmp");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The strip starts from the first argument, so row 1 of the order passes picture 2 first.
    const Status made = values_.swapped ? makeLogoStrip(values_.second, values_.first, target)
                                        : makeLogoStrip(values_.first, values_.second, target);
    QApplication::restoreOverrideCursor();
    if (!made) {
        QMessageBox::critical(
            this, caption, widgets::failureText(QStringLiteral("无法创建 logo。"), made.error()));
        return;
    }
    const auto answer = QMessageBox::question(this, caption,
        QStringLiteral(
            "IE 动画 logo %1 已被创建。\n\n您现在想要立即更新 Internet Explorer 的设置码?")
            .arg(QString::fromStdString(target.string())));
    // This system has no browser toolbar whose logo could be changed.
    if (answer == QMessageBox::Yes)
        QMessageBox::warning(
            this, caption, QStringLiteral("无法修改注册表!\n动画 logo 未被更改。"));
}

void runLogoDialog(
    QWidget* owner, const std::vector<fs::path>& chosen, const fs::path& targetFolder)
{
    // An empty selection is allowed and opens the dialog with blank fields, the folder included.
    // One picture, or three and more, are refused.
    if (!chosen.empty() && chosen.size() != 2) {
        QMessageBox::warning(owner, caption, QStringLiteral("请选择两幅图片创建动画 logo。"));
        return;
    }
    LogoDialog::Values values;
    if (chosen.size() == 2) {
        values.first = chosen[0].string();
        values.second = chosen[1].string();
        values.folder = targetFolder.string();
    }
    LogoDialog dialog(values, owner);
    dialog.exec();
}

} // namespace zel::publish
