// An exclusive lock that processes take around a read-change-write of a
// shared file: flock on a lock file of its own ("<file>.lock"), which is never
// replaced, so the lock stays on one file whatever renames happen to the file
// it guards. The lock file is made when missing and never opened through a
// symbolic link. Released when the object goes (closing the descriptor), and
// by the system when the process ends, however it ends.
#ifndef ZARVOK_UTIL_FILE_LOCK_H
#define ZARVOK_UTIL_FILE_LOCK_H

#include <string>

namespace util {

class FileLock {
public:
    enum class Result {
        Taken,       // held until the object goes
        Busy,        // another process held it for the whole wait
        Link,        // the lock file is a symbolic link: refused
        NotAFile,    // the lock file is a folder, a pipe, a device
        CannotOpen,  // it cannot be made or opened (a read-only folder)
        Failed,      // flock itself failed
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on the file at `path`, waiting up to `waitMs`
    // milliseconds (0: one try) for another process to release it. After
    // CannotOpen or Failed, Error() holds the errno.
    Result Take(const std::string& path, int waitMs);
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace util

#endif  // ZARVOK_UTIL_FILE_LOCK_H
