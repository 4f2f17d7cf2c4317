/*
 * Checks that the root, written with one or two slashes, counts as an existing folder.
 */
#include <gtest/gtest.h>

#include "runtime/force_directories.h"

namespace fotoschlank {
namespace {

TEST(ForceDirectories_Create, RootAndShortPathsCountAsExisting)
{
    EXPECT_TRUE(ForceDirectories("/"));
    EXPECT_TRUE(ForceDirectories("//"));
}

}  // namespace
}  // namespace fotoschlank
