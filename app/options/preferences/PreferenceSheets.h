// The preference sheets: the program's settings, the viewer's settings and the audio settings.
#pragma once

#include "core/settings/Settings.h"
#include "widgets/FormDialog.h"

#include <string>

class QCheckBox;
class QListWidget;

namespace zel::options {

class MainSettingsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    MainSettingsSheet(core::Settings& settings, QWidget* parent);

protected:
    void stored() override;

private:
    void buildAssociationsPage();
    void fillAssociations();
    void storeAssociations();

    core::Settings& settings_;
    int background_;
    std::string ftpPassword_;
    QListWidget* thumbnailTypes_ = nullptr;
    QListWidget* associations_ = nullptr;
    bool associationsFilled_ = false;
    int contextMenu_ = 0;
};

class ViewerSettingsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    ViewerSettingsSheet(core::Settings& settings, QWidget* parent);

protected:
    void stored() override;

private:
    core::Settings& settings_;
    std::string ftpPassword_;
    int contextMenu_ = 0;
};

// The settings of the "other" page that the desktop also holds: the launchers and the
// file managers' context-menu entry, written as the settings say.
Status applyShellEntries(const core::MainSettings& main, bool contextMenu);

class AudioSettingsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    AudioSettingsSheet(core::Settings& settings, QWidget* parent);

protected:
    void stored() override;

private:
    core::Settings& settings_;
    int encoder_;
};

} // namespace zel::options
