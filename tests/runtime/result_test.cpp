#include "platform/result.h"

#include <gtest/gtest.h>

#include "platform/system_error.h"

namespace fotoschlank::platform {
namespace {

TEST(Result, WithoutAValueThereIsAlwaysAnError)
{
    // A failed call whose errno (or GetLastError) was still 0 must not look
    // like a success to a caller that asks error() instead of ok().
    const Result<int> noReason = SystemError{0};
    EXPECT_FALSE(noReason.ok());
    EXPECT_EQ(noReason.error(), kErrorWithoutReason);
    EXPECT_NE(noReason.error(), 0);
    EXPECT_EQ(systemErrorText(noReason.error()), "E/A-Gerätefehler");

    const Result<int> notFound = SystemError{kErrorNotFound};
    EXPECT_FALSE(notFound.ok());
    EXPECT_EQ(notFound.error(), kErrorNotFound);

    const Result<int> value = 7;
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(value.error(), 0);
}

TEST(Result, WithoutAValueToGiveZeroStillMeansSuccess)
{
    EXPECT_TRUE(resultOf(0).ok());
    EXPECT_FALSE(resultOf(kErrorAccessDenied).ok());
    EXPECT_EQ(resultOf(kErrorAccessDenied).error(), kErrorAccessDenied);
}

}  // namespace
}  // namespace fotoschlank::platform
