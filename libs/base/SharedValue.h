// SharedValue: a value that one thread replaces whole while others read it, such as the choices
// that a dialog hands to the readers running on other cores. A read takes a copy under the lock,
// so a reader never sees half of an old value and half of a new one.
#pragma once

#include <mutex>
#include <utility>

namespace zel {

template <class T> class SharedValue
{
public:
    void set(T value)
    {
        const std::lock_guard guard(lock_);
        value_ = std::move(value);
    }

    T get() const
    {
        const std::lock_guard guard(lock_);
        return value_;
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

} // namespace zel
