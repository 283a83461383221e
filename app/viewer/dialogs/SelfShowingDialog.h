// The choices of a self-showing picture: its colours, the title of its window and the two texts of
// its about box.
#pragma once

#include "base/Result.h"
#include "core/settings/ExeOptions.h"
#include "widgets/FormDialog.h"

#include <functional>

namespace zel::viewer {

class SelfShowingDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    // Writes the two about texts to the stored settings at once.
    using SaveTexts = std::function<Status(const core::ExeOptions& texts)>;

    // `colours` is 2, 16 or 256, or 255 for true colour; OK stores the choice into it. With the
    // box "保存这些文本" ticked, OK also hands the texts to `saveTexts` (the box is disabled
    // without it).
    SelfShowingDialog(core::ExeOptions& texts, int& colours, SaveTexts saveTexts, QWidget* parent);

protected:
    void stored() override;

private:
    core::ExeOptions& texts_;
    int& colours_;
    SaveTexts saveTexts_;
    int row_;
    bool keepTexts_ = false;
};

} // namespace zel::viewer
