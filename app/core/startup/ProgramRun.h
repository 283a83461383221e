// ProgramRun: one run of the program from its start to its end. It loads the settings, makes the
// run's private work folder below the temporary folder of the settings, and ends the run once:
// the settings are written and the work folder is removed with everything in it. At its start it
// removes the work folders that killed runs left; nothing else in the temporary folder is
// touched.
#pragma once

#include "base/Result.h"
#include "base/SafeFile.h"
#include "core/settings/SettingsStore.h"

#include <optional>

namespace zel::startup {

class ProgramRun
{
public:
    // Fails when the settings cannot be read or no work folder can be made.
    static Result<ProgramRun> begin(core::SettingsStore store);

    // True when the program's own data lies where the program expects it.
    static bool hasProgramData(const core::SettingsStore& store);

    core::Settings& settings() { return settings_; }
    const core::SettingsStore& store() const { return store_; }
    // The run's own temporary folder; producers of intermediate files write there.
    const std::filesystem::path& workFolder() const { return work_->path(); }

    enum class Ending
    {
        SaveSettings, // the main window ran: what the run changed is kept
        LeaveSettings // only the viewer ran, for a file it was started with
    };

    // Writes the settings (unless asked not to) and removes the work folder; a second call does
    // nothing.
    Status end(Ending ending = Ending::SaveSettings);

private:
    ProgramRun(core::SettingsStore store, core::Settings settings, WorkFolder work);

    core::SettingsStore store_;
    core::Settings settings_;
    std::optional<WorkFolder> work_;
    bool ended_ = false;
};

} // namespace zel::startup
