// Comparing whole buffers of bytes or samples: a mismatch names the first
// differing position and both values, instead of printing both buffers whole
// (or, with EXPECT_TRUE(a == b), nothing at all).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <gtest/gtest.h>

namespace fotoschlank::test {

inline ::testing::AssertionResult sameBytes(std::span<const std::uint8_t> actual,
                                            std::span<const std::uint8_t> expected)
{
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "first difference at byte " << i << " of " << expected.size()
                                                 << ": " << int(actual[i]) << " instead of " << int(expected[i]);
    }
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " bytes instead of " << expected.size() << ", equal up to byte " << common;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected)
{
    return sameBytes(std::span(reinterpret_cast<const std::uint8_t*>(actual.data()), actual.size()),
                     std::span(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()));
}

}  // namespace fotoschlank::test
