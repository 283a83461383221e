/*
 * Builds the context menu's dialogs from form rows that are bound to settings by reference. Where
 * a row's value is not what has to be kept, the row edits a member of the dialog and stored()
 * translates it after OK: AdvancedDialog copies its own Enhancements to the caller's,
 * ConvertDialog turns a radio index into sameFolder. The settings and enhancements handed in must
 * therefore outlive the dialogs. ConvertDialog opens AdvancedDialog on the same enhancements it
 * was given.
 */
#include "shell/ShellDialogs.h"

#include "base/Version.h"
#include "resources/Icons.h"
#include "widgets/Help.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zel::shell {

namespace {

// A string_view need not end in a null character, so its length is passed along.
QStringList texts(std::span<const std::string_view> rows)
{
    QStringList list;
    for (const std::string_view row : rows)
        list << QString::fromUtf8(row.data(), qsizetype(row.size()));
    return list;
}

QStringList targetTexts()
{
    QStringList list;
    for (const ShellTarget& target : shellTargets())
        list << QString::fromUtf8(target.text.data(), qsizetype(target.text.size()));
    return list;
}

} // namespace

AdvancedDialog::AdvancedDialog(Enhancements& enhancements, QWidget* parent)
    : FormDialog(tr("Zelmorand - 高级设置"), parent)
    , target_(enhancements)
{
    form().choice(tr("颜色空间"), shown_.colourSpace, texts(colourSpaceNames()));
    auto& resize = form().check(tr("更改大小"), shown_.resize);
    form().choice(tr("滤镜"), shown_.filter, texts(filterNames())).enabledBy(resize);
    form().spin(tr("宽度"), shown_.width, {0, 65535}).enabledBy(resize);
    form().spin(tr("高度"), shown_.height, {0, 65535}).enabledBy(resize);
    form().check(tr("保持比例"), shown_.keepAspect).enabledBy(resize);
    form().note(tr("宽度或高度为 0 时按比例计算。"));
}

// A width or height may still stand in the form after the resize box was cleared, so both are set
// to 0 here. E.g. 800 by 600 with the box off is handed on as 0 by 0.
void AdvancedDialog::stored()
{
    target_ = shown_;
    if (!target_.resize) {
        target_.width = 0;
        target_.height = 0;
    }
}

ConvertDialog::ConvertDialog(
    core::ShellSettings& settings, Enhancements& enhancements, QWidget* parent)
    : FormDialog(tr("Zelmorand - 转换"), parent)
    , settings_(settings)
{
    // The radio index runs against the flag: sameFolder 1 shows index 0, sameFolder 0 shows index
    // 1. stored() turns it back, so the two lines must change together.
    place_ = settings.sameFolder != 0 ? 0 : 1;
    form().choice(tr("格式"), settings.imageType, targetTexts());
    auto& place = form().radios(tr("目标"), place_, {tr("源文件的文件夹"), tr("指定的位置")});
    form()
        .path(tr("文件夹"), settings.targetFolder, widgets::Form::PathKind::Folder)
        .browseTitle(tr("转换"))
        .enabledWhen(place, [](int chosen) { return chosen == 1; })
        .required(tr("请选择目标文件夹。"));
    form().check(tr("保留这些设置"), settings.keepInfos);
    form().check(tr("激活"), settings.activate);
    auto* advanced = buttons()->addButton(tr("高级..."), QDialogButtonBox::ActionRole);
    // OK in the advanced dialog writes to enhancements at once, before this dialog has been
    // accepted.
    connect(advanced, &QPushButton::clicked, this, [this, &enhancements] {
        AdvancedDialog dialog(enhancements, this);
        dialog.exec();
    });
}

void ConvertDialog::stored()
{
    settings_.sameFolder = place_ == 0 ? 1 : 0;
}

ShellSettingsSheet::ShellSettingsSheet(core::ShellSettings& settings, QWidget* parent)
    : FormSheet(tr("设置"), parent)
{
    // this-> is needed, because the new variable hides the member function page() within its own
    // initializer.
    auto& page = this->page(tr("总体"));
    page.choice(tr("缩略图"), settings.whereToDisplay,
        {tr("将缩略图添加到顶级菜单"), tr("将缩略图添加到子菜单"), tr("没有缩略图")});
    page.spin(tr("宽度"), settings.width, {30, 250});
    page.spin(tr("高度"), settings.height, {30, 250});
    // The context menu has no help pages of its own.
    widgets::addHelpButton(*this, {});
}

ShellAboutBox::ShellAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("关于 Zelmorand"));
    auto* column = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(resources::pixmap("picture", 48, devicePixelRatioF()));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(tr("Zelmorand 右键菜单"), this), 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QString::fromUtf8(productNameAndVersion.data(),
                                     qsizetype(productNameAndVersion.size())),
                          this),
        0, Qt::AlignHCenter);
    auto* link = new QLabel(this);
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#3300cc\">%1</a>")
                      .arg(QString::fromStdString(makerAddress())));
    // An empty maker address hides the line instead of leaving a link that leads nowhere.
    link->setVisible(!makerAddress().empty());
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this,
        [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });
    column->addWidget(link, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

} // namespace zel::shell
