/*
 * Checks decodeMemoryBudget() against the machine the test runs on. One test bounds the result in
 * the test process itself, the other forks a child that lowers its own address space limit and
 * sends the budget it gets back through a pipe. The parent keeps its own limits and does all the
 * checking.
 */
#include <cstdint>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"

namespace fotoschlank {
namespace {

std::int64_t physicalMemory()
{
    return std::int64_t{::sysconf(_SC_PHYS_PAGES)} * ::sysconf(_SC_PAGE_SIZE);
}

TEST(DecodeBudget_Machine, AtMostOneGibibyteAndHalfThePhysicalMemory)
{
    EXPECT_GT(decodeMemoryBudget(), 0);
    EXPECT_LE(decodeMemoryBudget(), kDefaultDecodeBudget);
    EXPECT_LE(decodeMemoryBudget(), physicalMemory() / 2);
}

TEST(DecodeBudget_Machine, HalfTheAddressSpaceOfAProcessLimitedTo512Mebibytes)
{
    // In a child, which alone runs under the limit (`ulimit -v 524288`).
    constexpr std::int64_t limit = std::int64_t{512} << 20;
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answer[0]);
        rlimit space{};
        ::getrlimit(RLIMIT_AS, &space);
        // setrlimit writes both limits, so the hard one read above goes back unchanged.
        space.rlim_cur = static_cast<rlim_t>(limit);
        // Still -1 if the limit cannot be set, which fails the parent's comparison.
        std::int64_t budget = -1;
        if (::setrlimit(RLIMIT_AS, &space) == 0)
            budget = decodeMemoryBudget();
        const bool written = ::write(answer[1], &budget, sizeof budget) == sizeof budget;
        ::_exit(written ? 0 : 1);
    }
    ::close(answer[1]);
    std::int64_t budget = 0;
    const bool read = ::read(answer[0], &budget, sizeof budget) == sizeof budget;
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // With 8 GiB of memory the limit is the smaller: 536870912 / 2 = 268435456.
    EXPECT_EQ(budget, std::min(limit, physicalMemory()) / 2);
}

}  // namespace
}  // namespace fotoschlank
