// The named temporary files of this process, so that a termination request
// can remove them. Renames into place happen under the same lock: once the
// exit holds it, no output appears any more. `Entry` names one file the way
// the system's calls want it.
#pragma once

#include <cstdlib>
#include <mutex>
#include <vector>

namespace fotoschlank::platform {

template <typename Entry>
class TemporaryNames {
public:
    static TemporaryNames& instance()
    {
        static TemporaryNames names;
        return names;
    }

    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    // Both with the lock held.
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    void remove(const Entry& entry) { std::erase(entries_, entry); }

    template <typename Remove>
    [[noreturn]] void exitRemovingAll(int status, Remove removeOne)
    {
        mutex_.lock();  // kept until the end: no rename into place from here on
        for (const Entry& entry : entries_)
            removeOne(entry);
        std::_Exit(status);
    }

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace fotoschlank::platform
