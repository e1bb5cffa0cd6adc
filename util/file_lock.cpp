/*
 * Takes an exclusive flock on a lock file opened without following a link, and retries every 2
 * milliseconds until the lock is free or the wait runs out.
 */
#include "util/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace util {

namespace {

// How often a waiting Take tries again.
constexpr int kLockStepMs = 2;

}  // namespace

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileLock::Result FileLock::Take(const std::string& path, int waitMs) {
    // A second Take first closes the old descriptor, which releases any lock it held.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    error_ = 0;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errno;
        if (error_ == EISDIR) {
            return Result::NotAFile;
        }
        return error_ == ELOOP ? Result::Link : Result::CannotOpen;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Result::NotAFile;
    }
    for (int waited = 0;; waited += kLockStepMs) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return Result::Taken;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            return Result::Failed;
        }
        // The wait is checked only after a failed try, so 0 still makes exactly one try; waitMs 5
        // tries at 0, 2, 4 and 6 ms, then answers Busy.
        if (waited >= waitMs) {
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockStepMs));
    }
}

}  // namespace util
