#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"

namespace fotoschlank {
namespace {

TEST(DecodeBudget_Machine, AtMostOneGibibyteAndHalfThePhysicalMemory)
{
    const std::int64_t physical = std::int64_t{::sysconf(_SC_PHYS_PAGES)} * ::sysconf(_SC_PAGE_SIZE);
    EXPECT_GT(decodeMemoryBudget(), 0);
    EXPECT_LE(decodeMemoryBudget(), kDefaultDecodeBudget);
    EXPECT_LE(decodeMemoryBudget(), physical / 2);
}

}  // namespace
}  // namespace fotoschlank
