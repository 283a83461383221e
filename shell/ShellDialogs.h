// The context menu's dialogs: the conversion with its advanced options, the settings sheet and the
// about box. Each edits the Shell settings or the run's enhancements and stores on OK only.
#pragma once

#include "core/settings/ShellSettings.h"
#include "shell/magick/ShellMagick.h"
#include "widgets/FormDialog.h"

#include <QDialog>

namespace zel::shell {

class AdvancedDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    // Shows the defaults every time; OK gives `enhancements` the choice.
    AdvancedDialog(Enhancements& enhancements, QWidget* parent);

protected:
    void stored() override;

private:
    Enhancements& target_;
    Enhancements shown_;
};

class ConvertDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    ConvertDialog(core::ShellSettings& settings, Enhancements& enhancements, QWidget* parent);

protected:
    void stored() override;

private:
    core::ShellSettings& settings_;
    int place_ = 0; // 0: the source's folder, 1: the folder given
};

class ShellSettingsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    ShellSettingsSheet(core::ShellSettings& settings, QWidget* parent);
};

class ShellAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit ShellAboutBox(QWidget* parent);
};

} // namespace zel::shell
