// A folder made read-only for one test by a read-only bind mount of itself:
// tests run as root, where a folder's mode does not stop writes. Where bind
// mounts cannot be made (no privilege), Made() is false and the test skips.
#ifndef ZARVOK_TESTS_SUPPORT_READ_ONLY_MOUNT_H
#define ZARVOK_TESTS_SUPPORT_READ_ONLY_MOUNT_H

#include <string>

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::string& folder);
    // Makes the folder writable again, if it is still read-only.
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Made() const { return mounted_; }
    // Makes the folder writable again now.
    void Lift();

private:
    std::string folder_;
    bool mounted_ = false;
};

#endif  // ZARVOK_TESTS_SUPPORT_READ_ONLY_MOUNT_H
