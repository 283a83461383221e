// The choices of a self-showing picture: its colours, the title of its window and the two texts of
// its about box.
#pragma once

#include "core/settings/ExeOptions.h"
#include "widgets/FormDialog.h"

namespace zel::viewer {

class SelfShowingDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    // `colours` is 2, 16 or 256, or 255 for true colour; OK stores the choice into it.
    SelfShowingDialog(core::ExeOptions& texts, int& colours, QWidget* parent);

protected:
    void stored() override;

private:
    int& colours_;
    int row_;
};

} // namespace zel::viewer
