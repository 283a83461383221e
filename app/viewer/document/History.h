// The versions of the viewed picture: the first is the picture as loaded, each accepted edit adds
// one after the current version. Undo and redo move the current position; a new version drops the
// versions after the current one first, so an undone edit never comes back by itself.
#pragma once

#include <QImage>

#include <cstddef>
#include <vector>

namespace zel::viewer {

class History
{
public:
    // Starts again with one version.
    void reset(QImage first);

    const QImage& current() const { return versions_.at(position_); }
    const QImage& first() const { return versions_.front(); }
    size_t size() const { return versions_.size(); }
    size_t position() const { return position_; }
    const QImage& at(size_t index) const { return versions_.at(index); }

    // Drops the redo part and makes `edited` the current version.
    void push(QImage edited);
    // Changes the current version in place (for commands that make no undo step).
    void replaceCurrent(QImage changed);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ + 1 < versions_.size(); }
    bool undo();
    bool redo();
    // Back to the picture as loaded, dropping every edit; false when there was none.
    bool restoreFirst();

private:
    std::vector<QImage> versions_{QImage()};
    size_t position_ = 0;
};

} // namespace zel::viewer
