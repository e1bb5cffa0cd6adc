/*
 * Makes a uniquely named folder under the system temp directory, writes files there and removes it
 * whole on destruction; the free functions read a file back whole or by lines.
 */
#include "support/read_only_mount.h"

#include <sys/mount.h>
#include <unistd.h>

// Bind-mounts the folder onto itself and remounts it read-only; mounted_ records a mount to undo,
// which Lift removes once.
ReadOnlyMount::ReadOnlyMount(const std::string& folder) : folder_(folder) {
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return;
    }
    mounted_ = true;
    // A failed remount or a still-writable folder undoes the mount, so Made is false.
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0 ||
        ::access(folder_.c_str(), W_OK) == 0) {
        Lift();
    }
}

ReadOnlyMount::~ReadOnlyMount() {
    Lift();
}

void ReadOnlyMount::Lift() {
    if (mounted_) {
        ::umount(folder_.c_str());
        mounted_ = false;
    }
}
