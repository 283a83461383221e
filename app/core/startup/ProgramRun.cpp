#include "core/startup/ProgramRun.h"

namespace zel::startup {

ProgramRun::ProgramRun(core::SettingsStore store, core::Settings settings, WorkFolder work)
    : store_(std::move(store))
    , settings_(std::move(settings))
    , work_(std::move(work))
{
}

bool ProgramRun::hasProgramData(const core::SettingsStore& store)
{
    std::error_code error;
    return std::filesystem::is_directory(store.dataFolder(), error);
}

Result<ProgramRun> ProgramRun::begin(core::SettingsStore store)
{
    auto settings = store.load();
    if (!settings)
        return fail(settings.error());
    // Work folders that killed runs left go first; those of living runs stay.
    if (!settings->main.pathTemp.empty())
        clearAbandonedWorkFolders(settings->main.pathTemp);
    clearAbandonedWorkFolders(std::filesystem::temp_directory_path());
    // The temporary folder of the settings may be gone; the system's own one serves then.
    auto work = WorkFolder::create(settings->main.pathTemp, "zelmorand");
    if (!work)
        work = WorkFolder::create({}, "zelmorand");
    if (!work)
        return fail(work.error());
    return ProgramRun(std::move(store), std::move(*settings), std::move(*work));
}

Status ProgramRun::end(Ending ending)
{
    if (ended_)
        return ok();
    ended_ = true;
    work_.reset();
    if (ending == Ending::LeaveSettings)
        return ok();
    return store_.save(settings_);
}

} // namespace zel::startup
