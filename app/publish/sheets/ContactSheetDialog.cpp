/*
 * Collects the settings of a contact sheet and runs its creation. The form fields are bound to the
 * caller's options, apart from the title and texture switches and the font, which the dialog holds
 * itself and stored() merges back. createContactSheet then takes a copy of the options, builds the
 * sheet as long work and reports the files written and left out.
 */
#include "publish/sheets/ContactSheetDialog.h"
#include "widgets/ErrorText.h"

#include "base/ChildProcess.h"
#include "publish/sheets/ContactSheet.h"
#include "widgets/Help.h"

#include <QMessageBox>

namespace zel::publish {

// The options have no flags for title and texture: an empty string means off, so the two boxes
// start from that. The font is held apart from the options so that the found default can be
// offered without changing them.
ContactSheetDialog::ContactSheetDialog(core::SheetOptions& options, QWidget* parent)
    : FormDialog(QStringLiteral("联系字条"), parent)
    , options_(options)
    , hasTitle_(!options.title.empty())
    , hasTexture_(!options.texture.empty())
    , font_(options.font.empty() ? defaultSheetFont() : options.font)
{
    options_.repair();
    widgets::Form& sheet = form();
    sheet.group(QStringLiteral("字条"));
    // Kept with the settings; the sheet takes the size of its grid of pictures.
    sheet.spin(QStringLiteral("宽度:"), options.page_width, {1, 20000}).inactive();
    sheet.spin(QStringLiteral("高度:"), options.page_height, {1, 20000}).inactive();
    auto& title = sheet.check(QStringLiteral("标题:"), hasTitle_);
    sheet.text(options.title, 79).enabledBy(title).required(QStringLiteral("请输入标题。"));
    sheet.choice(QStringLiteral("颜色:"), options.title_color,
        {QStringLiteral("黑色"), QStringLiteral("Red"), QStringLiteral("黄色"),
            QStringLiteral("白色")});
    auto& texture = sheet.check(QStringLiteral("背景纹理:"), hasTexture_);
    sheet
        .path(QString(), options.texture, widgets::Form::PathKind::OpenFile,
            QStringLiteral("Window 位图 (bmp) (*.bmp);;图形交换格式 (gif) (*.gif);;"
                           "JPEG (best for photographs) (*.jpg);;便携式网络图像 (PNG) (*.png)"))
        .browseTitle(QStringLiteral("纹理文件"))
        .enabledBy(texture)
        .required(QStringLiteral("请选择纹理文件。"));
    sheet
        .path(QStringLiteral("字体:"), font_, widgets::Form::PathKind::OpenFile,
            QStringLiteral("TrueType 字体 (*.ttf *.ttc *.otf)"))
        .required(QStringLiteral("请选择字体文件。"));
    QStringList formats;
    // Filled straight from sheetFormats(), so the position in the list is the index that
    // buildContactSheet looks up.
    for (const SheetFormat& format : sheetFormats())
        formats << QString::fromUtf8(format.label);
    sheet.choice(QStringLiteral("格式:"), options.format, formats);
    sheet.text(QStringLiteral("名称:"), options.fname, 255)
        .required(QStringLiteral("请输入字条的名称。"));
    sheet.group(QStringLiteral("图像"));
    // These ranges do not bound the page by themselves: 100 columns of 5000 x 5000 in one row make
    // 2500000000 pixels, which buildContactSheet refuses as too large.
    sheet.spin(QStringLiteral("宽度:"), options.image_width, {1, 5000});
    sheet.spin(QStringLiteral("高度:"), options.image_height, {1, 5000});
    sheet.spin(QStringLiteral("栏"), options.columns, {1, 100});
    sheet.spin(QStringLiteral("行"), options.rows, {1, 100});
    sheet.spin(QStringLiteral("每个之间的空隙:"), options.space_beetween, {0, 500});
    sheet.check(QStringLiteral("阴影"), options.shadow);
    sheet.check(QStringLiteral("描述每一幅图像"), options.describe);
    sheet.endGroup();
    // The contact sheet has no help page.
    widgets::addHelpButton(*this, {});
}

void ContactSheetDialog::stored()
{
    // Clearing the text is what turns the title or texture off, as the layout looks only at
    // whether the string is empty.
    if (!hasTitle_)
        options_.title.clear();
    if (!hasTexture_)
        options_.texture.clear();
    options_.font = font_;
}

std::string defaultSheetFont()
{
    // The format prints just the path of the best match. A missing program, a failed exit or
    // running past ten seconds gives an empty string, and the dialog then starts with an empty
    // font field.
    ChildRequest request{"fc-match", {"-f", "%{file}", "sans:lang=zh-cn"}};
    request.timeLimit = std::chrono::seconds(10);
    auto found = runChild(request);
    if (!found || !found->succeeded())
        return {};
    return std::string(asText(asBytes(found->output)));
}

void createContactSheet(QWidget* owner, core::SheetOptions& options,
    const std::vector<std::filesystem::path>& files, std::filesystem::path folder)
{
    ContactSheetDialog dialog(options, owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Takes the first file's folder, so `files` must not be empty when no folder is given.
    if (folder.empty())
        folder = files.front().parent_path();
    // Starts as a failure because a Result needs a value; the work replaces it through the
    // captured reference.
    Result<SheetOutcome> made = fail("");
    const core::SheetOptions copy = options;
    // The font is added on the window's thread; the work finds it known.
    (void)sheetFontFamily(copy);
    const Status run = runLongWork(
        owner, QStringLiteral("正在创建联系字条..."), [&](WorkProgress& progress) -> Status {
            // The status mirrors `made`, so once the check of `run` below has passed, `made` holds
            // an outcome and can be read.
            made = buildContactSheet(copy, files, folder, progress);
            return made ? ok() : Status(fail(made.error()));
        });
    if (!run) {
        QMessageBox::critical(owner, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法创建联系字条。"), run.error()));
        return;
    }
    QString done = QStringLiteral("完成");
    for (const auto& file : made->written)
        done += "\n" + QString::fromStdString(file.string());
    // Skipped files do not fail the sheet; they are listed under the files that were written.
    if (!made->leftOut.empty()) {
        done += QStringLiteral("\n\n未包含的文件:");
        for (const auto& file : made->leftOut)
            done += "\n" + QString::fromStdString(file.string());
    }
    QMessageBox::information(owner, QStringLiteral("Zelmorand"), done);
}

} // namespace zel::publish
