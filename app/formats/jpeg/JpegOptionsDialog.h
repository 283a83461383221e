// The options of JPEG targets.
#pragma once

#include "core/settings/JpegOptions.h"
#include "widgets/FormDialog.h"

namespace zel::formats {

class JpegOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    JpegOptionsDialog(core::JpegOptions& options, QWidget* parent);
};

} // namespace zel::formats
