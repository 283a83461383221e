// Work on one large thing spread over the machine's cores: the pieces of one picture's rows or
// of its compressed stream. The pieces are handed out in order as threads come free, and the
// calling thread takes its share, so a machine of one core runs them in turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace zel {

// The threads that work on one thing at most: the machine's cores.
inline size_t coresOfTheMachine()
{
    return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

// Calls `work(index)` for every index below `count`, on up to `coresOfTheMachine()` threads, and
// returns when every call has returned. `work` must not throw.
template <typename Work> void forEachIndex(size_t count, const Work& work)
{
    std::atomic<size_t> next{0};
    const auto take = [&] {
        for (size_t index = next++; index < count; index = next++)
            work(index);
    };
    const size_t helpers = std::min(coresOfTheMachine(), count) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t started = 0; started < helpers; ++started)
        threads.emplace_back(take);
    take();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace zel
