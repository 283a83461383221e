#include "base/DecodeScope.h"

#include <cmath>

namespace zel {

namespace {

thread_local DecodeScope* innermost = nullptr;

constexpr std::string_view damagedPhrase = "the picture is damaged: ";

} // namespace

DecodeScope::DecodeScope(size_t bytes, double pixelsPerByte)
    : bytes_(bytes)
    , pixelsPerByte_(pixelsPerByte)
    , outer_(innermost)
{
    innermost = this;
}

DecodeScope::~DecodeScope()
{
    innermost = outer_;
    // A reader that another chose by content decodes in a scope of its own; what it found
    // counts for the file.
    if (outer_) {
        outer_->overruns_ += overruns_;
        if (outer_->reason_.empty())
            outer_->reason_ = reason_;
    }
}

std::string DecodeScope::damaged(std::string_view why)
{
    return std::string(damagedPhrase) + std::string(why);
}

bool DecodeScope::isDamaged(std::string_view message)
{
    return message.find(damagedPhrase) != std::string_view::npos;
}

std::string DecodeScope::damage() const
{
    if (!reason_.empty())
        return reason_;
    if (overruns_ > 0)
        return "the file ends before the picture is whole";
    return {};
}

void DecodeScope::noteOverrun()
{
    if (innermost)
        ++innermost->overruns_;
}

void DecodeScope::noteDamage(std::string reason)
{
    if (innermost && innermost->reason_.empty())
        innermost->reason_ = std::move(reason);
}

bool DecodeScope::claimFits(int64_t width, int64_t height, size_t* bytes)
{
    // A picture of a million pixels takes a few megabytes, whatever its file holds: readers of
    // formats of one size (a computer's screen) make it before they read a byte.
    constexpr double alwaysMade = 1 << 20;
    if (!innermost || innermost->pixelsPerByte_ <= 0 || std::isinf(innermost->pixelsPerByte_)
        || double(width) * double(height) <= alwaysMade)
        return true;
    *bytes = innermost->bytes_;
    return double(width) * double(height) <= double(innermost->bytes_) * innermost->pixelsPerByte_;
}

} // namespace zel
