#include "engine/work_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fotoschlank {

WorkAhead::WorkAhead(unsigned workers, DecodeBudget& budget) : workers_(workers), budget_(budget)
{
    reclaimer_.emplace(budget_, [this] { reclaim(); });
}

WorkAhead::~WorkAhead()
{
    reclaimer_.reset();
    drop();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void WorkAhead::begin(const std::string& source, const ShrinkValues& values)
{
    const std::lock_guard lock(mutex_);
    const bool begun = std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& job) { return job->source == source; });
    if (begun)
        return;
    auto job = std::make_shared<Job>();
    job->source = source;
    job->values = values;
    jobs_.push_back(std::move(job));
    startWorkerIfNeeded();
    changed_.notify_all();
}

bool WorkAhead::holds(const std::string& source) const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& job) { return job->source == source; });
}

bool WorkAhead::finished(const std::string& source) const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const auto& job) { return job->source == source && job->finished; });
}

std::size_t WorkAhead::inFlight() const
{
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

std::optional<PreparedShrink> WorkAhead::take(const std::string& source)
{
    std::vector<std::shared_ptr<Job>> passed;  // let go of after the lock
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && jobs_.front()->source != source) {
        jobs_.front()->cancelled = true;
        passed.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
    }
    if (jobs_.empty())
        return std::nullopt;
    const std::shared_ptr<Job> job = jobs_.front();
    // With no worker at all it would never be done: the turn does it.
    if (threads_.empty()) {
        job->cancelled = true;
        jobs_.pop_front();
        return std::nullopt;
    }
    // First in line: the next worker that is free takes it, if none has.
    // Only the run's own thread begins, takes or drops files.
    changed_.wait(lock, [&] { return job->finished; });
    jobs_.pop_front();
    std::optional<PreparedShrink> prepared = std::exchange(job->prepared, std::nullopt);
    if (prepared && prepared->held)
        prepared->held->keep();  // the turn uses it: never asked back now
    return prepared;
}

void WorkAhead::drop() noexcept
{
    std::vector<std::shared_ptr<Job>> dropped;  // let go of after the lock
    std::unique_lock lock(mutex_);
    for (auto& job : jobs_) {
        job->cancelled = true;
        dropped.push_back(std::move(job));
    }
    jobs_.clear();
    changed_.wait(lock, [&] { return running_ == 0; });
}

void WorkAhead::startWorkerIfNeeded()
{
    if (threads_.size() >= workers_)
        return;
    try {
        threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the files not begun are done at their turns.
    }
}

void WorkAhead::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Job> job;
        const auto queued = [&] {
            const auto next =
                std::find_if(jobs_.begin(), jobs_.end(), [](const auto& candidate) { return !candidate->started; });
            if (next == jobs_.end())
                return false;
            job = *next;
            return true;
        };
        changed_.wait(lock, [&] { return stopping_ || queued(); });
        if (stopping_)
            return;
        job->started = true;
        ++running_;
        lock.unlock();

        std::optional<PreparedShrink> prepared = [&job]() -> std::optional<PreparedShrink> {
            try {
                return prepareShrink(job->source, job->values, job->cancelled);
            } catch (...) {
                return std::nullopt;  // forgotten: the file's turn meets the failure again, or not
            }
        }();

        lock.lock();
        --running_;
        job->finished = true;
        // Kept under the lock, so that a reclaim finds every encoding kept.
        if (prepared && !job->cancelled) {
            if (auto held = budget_.reserveForLater(static_cast<std::int64_t>(prepared->encoded.size()))) {
                prepared->held.emplace(std::move(*held));
                job->prepared.emplace(std::move(*prepared));
                prepared.reset();
            }
        }
        changed_.notify_all();
        if (prepared) {
            // Not kept: its memory goes without the lock.
            lock.unlock();
            prepared.reset();
            lock.lock();
        }
    }
}

void WorkAhead::reclaim()
{
    std::vector<PreparedShrink> given;  // back to the budget after the lock
    {
        const std::lock_guard lock(mutex_);
        for (auto& job : jobs_) {
            if (job->prepared) {
                given.push_back(std::move(*job->prepared));
                job->prepared.reset();
            }
        }
    }
}

}  // namespace fotoschlank
