/*
 * Shows a folder a second time at another path through a bindfs mount that lasts as long as the
 * object; a tool that cannot be started counts as a failed mount, not an error.
 */
#include "tests/support/bindfs_view.h"

#include <exception>

#include "tests/support/test_support.h"

namespace fotoschlank::test {

namespace {

bool runs(const std::vector<std::string>& argv)
{
    try {
        return run(argv, "/dev/null") == 0;
    } catch (const std::exception&) {
        return false;  // not installed
    }
}

}  // namespace

BindfsView::BindfsView(const std::string& folder, const std::string& mountPoint) : mountPoint_(mountPoint)
{
    mounted_ = runs({"bindfs", "--no-allow-other", folder, mountPoint});
}

BindfsView::~BindfsView()
{
    // fusermount3 is tried only when fusermount is missing or fails.
    if (mounted_ && !runs({"fusermount", "-u", mountPoint_}))
        runs({"fusermount3", "-u", mountPoint_});
}

}  // namespace fotoschlank::test
