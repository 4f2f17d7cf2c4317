/*
 * Checks the decoding budget against the physical memory that Windows reports for the current
 * machine.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"

namespace fotoschlank {
namespace {

TEST(DecodeBudget_Machine, AtMostOneGibibyteAndHalfThePhysicalMemory)
{
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless the structure's size is set first.
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
    EXPECT_GT(decodeMemoryBudget(), 0);
    EXPECT_LE(decodeMemoryBudget(), kDefaultDecodeBudget);
    EXPECT_LE(decodeMemoryBudget(), static_cast<std::int64_t>(memory.ullTotalPhys / 2));
}

}  // namespace
}  // namespace fotoschlank
