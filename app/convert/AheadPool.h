// Work done ahead on other cores for a consumer that takes the results strictly in order. Jobs
// start in the order they were added, and only while the bytes they are expected to hold, added
// up over every job started and not yet taken, stay within a budget (a single job larger than
// the whole budget still runs, alone). The consumer stays the only one that acts on the world:
// a job computes, it never puts anything in place.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zel::convert {

template <typename Value> class AheadPool
{
public:
    AheadPool(int workers, size_t budget)
        : budget_(budget)
    {
        for (int index = 0; index < workers; ++index)
            threads_.emplace_back([this] { work(); });
    }

    AheadPool(const AheadPool&) = delete;
    AheadPool& operator=(const AheadPool&) = delete;

    // Jobs not yet started are dropped; those running finish and their results are thrown away.
    ~AheadPool()
    {
        {
            std::lock_guard guard(lock_);
            closing_ = true;
            stopping_ = true;
            queue_.clear();
        }
        workReady_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    // Adds job `key`, expected to hold `cost` bytes until it is taken.
    void add(int key, size_t cost, std::function<Value()> job)
    {
        {
            std::lock_guard guard(lock_);
            queue_.push_back({key, cost, std::move(job)});
            slots_[key];
        }
        workReady_.notify_one();
    }

    // True once the pool is going: a running job may end early, its result is not taken.
    bool stopping() const { return stopping_; }

    bool has(int key) const
    {
        std::lock_guard guard(lock_);
        return slots_.contains(key);
    }

    // Waits for job `key` and hands over its result; its bytes leave the budget.
    Value take(int key)
    {
        std::unique_lock guard(lock_);
        resultReady_.wait(guard, [&] { return slots_.at(key).value.has_value(); });
        Slot slot = std::move(slots_.at(key));
        slots_.erase(key);
        inFlight_ -= slot.cost;
        guard.unlock();
        workReady_.notify_all(); // the bytes freed may let jobs start
        return std::move(*slot.value);
    }

private:
    struct Job
    {
        int key;
        size_t cost;
        std::function<Value()> run;
    };

    struct Slot
    {
        size_t cost = 0;
        std::optional<Value> value;
    };

    bool canStart() const
    {
        return !queue_.empty() && (inFlight_ == 0 || inFlight_ + queue_.front().cost <= budget_);
    }

    void work()
    {
        for (;;) {
            std::unique_lock guard(lock_);
            workReady_.wait(guard, [&] { return closing_ || canStart(); });
            if (closing_)
                return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            inFlight_ += job.cost;
            slots_.at(job.key).cost = job.cost;
            const bool more = canStart();
            guard.unlock();
            if (more)
                workReady_.notify_one();
            Value value = job.run();
            guard.lock();
            slots_.at(job.key).value = std::move(value);
            guard.unlock();
            resultReady_.notify_all();
        }
    }

    const size_t budget_;
    mutable std::mutex lock_;
    std::condition_variable workReady_; // workers wait for a job they may start
    std::condition_variable resultReady_; // the consumer waits for a result
    std::deque<Job> queue_;
    std::map<int, Slot> slots_;
    size_t inFlight_ = 0;
    bool closing_ = false;
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace zel::convert
