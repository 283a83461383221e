// The options of the sound targets: MP3, WAV, and the two MP3 encoder programs.
#pragma once

#include "core/settings/BladeOptions.h"
#include "core/settings/LameOptions.h"
#include "core/settings/Mp3Options.h"
#include "core/settings/WavOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

class Mp3OptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    Mp3OptionsDialog(core::Mp3Options& options, QWidget* parent);
};

class WavOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    WavOptionsDialog(core::WavOptions& options, QWidget* parent);
};

// Unlike the other dialogs here it keeps the options after construction, because stored() corrects
// them once more.
class LameOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    LameOptionsDialog(core::LameOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    // Not owned; must outlive the dialog.
    core::LameOptions& options_;
    // What the low-pass check box edits, 1 or 0. An int member rather than a local, since the form
    // uses it after the constructor has returned.
    int lowpassOn_;
};

class BladeOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    BladeOptionsDialog(core::BladeOptions& options, QWidget* parent);
};

} // namespace zel::options
