// The filter settings sheet: the filters and effects that batch conversions apply while batch
// effects are on, on six pages, with the effects file they are loaded from and saved into. The
// sheet edits a copy; OK hands it back, Cancel keeps the values as they were. The batch-effects
// switch changes at once, whichever button closes the sheet.
#pragma once

#include "core/settings/Settings.h"
#include "widgets/FormDialog.h"

#include <filesystem>

class QCheckBox;
class QLineEdit;

namespace zel::effects {

class FilterSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    FilterSheet(core::Settings& settings, std::filesystem::path installFolder, QWidget* parent);

    const core::FilterSettings& working() const { return working_; }
    // Loads the effects file into every page at once.
    Status loadFile(const std::filesystem::path& file);
    // Stores every page and writes the values into the file.
    Status saveFile(const std::filesystem::path& file);

protected:
    void stored() override;

private:
    void buildFilePage();
    void buildEffectsPage();
    void buildEmphasisPage();
    void buildFiltersPage();
    void buildColourPage();
    void buildOtherPage();
    void showSwitch();

    core::Settings& settings_;
    std::filesystem::path installFolder_;
    core::FilterSettings working_;
    std::vector<widgets::Form*> forms_;
    QLineEdit* inUse_ = nullptr;
    QLineEdit* saveAs_ = nullptr;
    QCheckBox* batchSwitch_ = nullptr;
};

} // namespace zel::effects
