#include "viewer/document/History.h"

namespace zel::viewer {

void History::reset(QImage first)
{
    versions_.clear();
    versions_.push_back(std::move(first));
    position_ = 0;
}

void History::push(QImage edited)
{
    versions_.erase(versions_.begin() + std::ptrdiff_t(position_ + 1), versions_.end());
    versions_.push_back(std::move(edited));
    position_ = versions_.size() - 1;
}

void History::replaceCurrent(QImage changed)
{
    versions_.at(position_) = std::move(changed);
}

bool History::undo()
{
    if (!canUndo())
        return false;
    --position_;
    return true;
}

bool History::redo()
{
    if (!canRedo())
        return false;
    ++position_;
    return true;
}

bool History::restoreFirst()
{
    if (versions_.size() == 1)
        return false;
    versions_.resize(1);
    position_ = 0;
    return true;
}

} // namespace zel::viewer
