// The versions of the viewed picture: the first is the picture as loaded, each accepted edit adds
// one after the current version. Undo and redo move the current position; a new version drops the
// versions after the current one first, so an undone edit never comes back by itself.
// The current version is always in memory. The others share a memory budget: beyond it, the
// versions farthest from the current one are written, compressed, into a work folder and read
// back when they are shown again, so that the history is never cut short. Storing and reading
// back are slow for large pictures: `keepWithinBudget` and `prepare` touch only versions other
// than the current one, so that they can run on another thread while the window shows it.
#pragma once

#include "base/Result.h"
#include "base/SafeFile.h"

#include <QImage>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace zel::viewer {

class History
{
public:
    // Keeps at most `bytes` of versions other than the current one in memory; the rest go into a
    // work folder made inside `parent` when it is first needed.
    void setMemoryBudget(size_t bytes, std::filesystem::path parent);

    // Starts again with one version.
    void reset(QImage first);

    const QImage& current() const { return versions_.at(position_).picture; }
    size_t size() const { return versions_.size(); }
    size_t position() const { return position_; }
    // A version, read back from the work folder when it is kept there.
    Result<QImage> at(size_t index) const;
    // How many versions are kept in the work folder.
    size_t storedCount() const;

    // Drops the redo part and makes `edited` the current version.
    void push(QImage edited);
    // True when the versions held in memory beside the current one pass the budget.
    bool overBudget() const;
    // Stores the versions farthest from the current one until the rest fit the budget. A version
    // that cannot be stored (a full disk) stays in memory rather than be lost.
    Status keepWithinBudget();
    // Reads a stored version back, so that moving to it is quick.
    Status prepare(size_t index);
    // Changes the current version in place (for commands that make no undo step).
    void replaceCurrent(QImage changed);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ + 1 < versions_.size(); }
    // Fail, and stay where they were, when a stored version cannot be read back.
    Status undo();
    Status redo();
    // Back to the picture as loaded, dropping every edit; false when there was none.
    bool restoreFirst();

private:
    struct Version
    {
        QImage picture; // null while the version is stored
        std::filesystem::path file; // where it is stored, empty while it is only in memory
    };
    Status moveTo(size_t position);
    size_t heldBytes() const;
    Status store(Version& version);
    void forget(Version& version);

    std::vector<Version> versions_{Version{}};
    size_t position_ = 0;
    size_t budget_ = size_t(-1);
    std::filesystem::path parent_;
    std::optional<WorkFolder> folder_;
    size_t nextFile_ = 0;
};

} // namespace zel::viewer
