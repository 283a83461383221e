// The options of the JPEG, JPEG 2000 and JPM targets.
#pragma once

#include "core/settings/Jpeg2000Options.h"
#include "core/settings/JpegOptions.h"
#include "core/settings/JpmOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

class JpegOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    JpegOptionsDialog(core::JpegOptions& options, QWidget* parent);
};

class Jpeg2000OptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    Jpeg2000OptionsDialog(core::Jpeg2000Options& options, QWidget* parent);

protected:
    // Translates the chosen way back into the four option fields.
    void stored() override;

private:
    // These values serve as the codes of the radio buttons, and way_ holds one of them.
    enum Way
    {
        Lossless,
        Quality,
        Ratio,
        FileSize
    };
    core::Jpeg2000Options& options_;
    // An int, not a Way, so that the radio buttons can bind to it and -1 can mean that nothing is
    // chosen.
    int way_ = -1;
    // Working copies for the form, kept apart because the options hold -1 for a way not in use.
    int quality_;
    int rate_;
    int fileSize_;
};

class JpmOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    JpmOptionsDialog(core::JpmOptions& options, QWidget* parent);
};

} // namespace zel::options
