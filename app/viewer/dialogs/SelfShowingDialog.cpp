#include "viewer/dialogs/SelfShowingDialog.h"
#include "widgets/ErrorText.h"

#include <QMessageBox>

#include <algorithm>
#include <array>
#include <iterator>

namespace zel::viewer {

namespace {

constexpr std::array<int, 4> colourChoices{2, 16, 256, 255};

} // namespace

SelfShowingDialog::SelfShowingDialog(
    core::ExeOptions& texts, int& colours, SaveTexts saveTexts, QWidget* parent)
    : FormDialog(QStringLiteral("Zelmorand"), parent)
    , texts_(texts)
    , colours_(colours)
    , saveTexts_(std::move(saveTexts))
    , row_(3)
{
    const auto found = std::find(colourChoices.begin(), colourChoices.end(), colours);
    if (found != colourChoices.end())
        row_ = int(std::distance(colourChoices.begin(), found));
    form().note(
        tr("显示图像的窗口以及其“关于”窗口的标题可以被编辑。\n“关于”窗口中可以设置两个文本块..."));
    form().group(tr("图像"));
    form().radios({}, row_, {tr("黑白"), tr("16 色"), tr("256 色"), tr("1600 万色")});
    form().endGroup();
    form().text(tr("窗口标题:"), texts.title, 80);
    form().lines(tr("文本 1:"), texts.about1, 256);
    form().text(tr("文本 2:"), texts.about2, 256);
    auto& keep = form().check(tr("保存这些文本"), keepTexts_);
    if (!saveTexts_)
        keep.inactive();
    // The about texts are long lines: room to read them.
    setMinimumWidth(460);
}

void SelfShowingDialog::stored()
{
    colours_ = colourChoices[size_t(std::clamp(row_, 0, 3))];
    // The title is kept only for this run; the two about texts are stored for the next ones.
    if (!keepTexts_ || !saveTexts_)
        return;
    if (Status saved = saveTexts_(texts_); !saved)
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存这些文本。"), saved.error()));
}

} // namespace zel::viewer
