// The options of the page-oriented picture targets: TIFF (also pyramid TIFF), PDF and EPS (also
// PS).
#pragma once

#include "core/settings/EpsOptions.h"
#include "core/settings/PdfOptions.h"
#include "core/settings/TiffOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

class TiffOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    TiffOptionsDialog(core::TiffOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::TiffOptions& options_;
};

class PdfOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    PdfOptionsDialog(core::PdfOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::PdfOptions& options_;
};

class EpsOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    EpsOptionsDialog(core::EpsOptions& options, QWidget* parent);
};

} // namespace zel::options
