// A folder shown at another place through bindfs, a FUSE file system: the
// view has a device and inode numbers of its own, though every file in it is
// a file of the folder. Unmounted when it goes. Where bindfs or FUSE is
// missing (a container without /dev/fuse), mounted() is false and the test
// says why it skipped.
#pragma once

#include <string>

namespace fotoschlank::test {

class BindfsView {
public:
    BindfsView(const std::string& folder, const std::string& mountPoint);
    ~BindfsView();
    BindfsView(const BindfsView&) = delete;
    BindfsView& operator=(const BindfsView&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string mountPoint_;
    bool mounted_ = false;
};

}  // namespace fotoschlank::test
