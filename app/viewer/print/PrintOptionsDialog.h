// The print options: how a picture is scaled and coloured on the paper, and what is printed with
// it. The viewer's print command and the main window's read them; `printOptionsFrom` turns them
// into the printing routine's options.
#pragma once

#include "core/settings/PrintOptions.h"
#include "desktop/Printing.h"
#include "widgets/FormDialog.h"

namespace zel::viewer {

class PrintOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    PrintOptionsDialog(core::PrintOptions& options, QWidget* parent);
};

desktop::PrintPictureOptions printOptionsFrom(const core::PrintOptions& options);

} // namespace zel::viewer
