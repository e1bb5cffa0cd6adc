#include "util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace util {

namespace {

// Must run straight after the failing call, before anything else can change errno.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + " failed (" + std::strerror(errno) + ")";
}

// Failure to open or sync the folder is ignored, since the rename has already taken place.
void FlushFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

PathKind LookAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // A missing path, or a missing folder on the way to it, is Nothing. Any other failure,
        // such as a permission error, is Unknown, so absence stays distinct from not knowing.
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Nothing : PathKind::Unknown;
    }
    if (S_ISLNK(info.st_mode)) {
        return PathKind::Link;
    }
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

std::string FolderOf(const std::string& file) {
    const fs::path path(file);
    // A bare name such as "messages.txt" has no parent, so its folder is ".".
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

int OpenFreshNoFollow(const std::string& path, unsigned mode) {
    // Opening fails if the last component is a symbolic link, and an existing file is emptied.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
}

bool ReadFileNoFollow(const std::string& path, std::string& text, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    char block[8192];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // close may change errno, so the read's error is put back for the caller.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        // Appends to text and stops once it passes limit, possibly by up to one block, so the
        // caller detects an oversized file by text.size() > limit.
        if (text.size() > limit) {
            break;
        }
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the loop continues from where the last write
        // stopped.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplaceFile(const std::string& file, const std::string& text, std::string& problem,
                 int& error) {
    const std::string folder = FolderOf(file);
    std::string name = file + ".tmp-XXXXXX";
    // Replaces the six X's with a unique suffix and creates the file exclusively, so no existing
    // file or link is reused.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        problem = Errno("making a temporary file in", folder);
        return false;
    }
    bool written = WriteAll(fd, text);
    if (!written) {
        error = errno;
        problem = Errno("writing a temporary file in", folder);
    } else if (::fsync(fd) != 0) {
        error = errno;
        problem = Errno("flushing a temporary file in", folder);
        written = false;
    }
    // A close error is recorded only when nothing failed before it, so the first failure is the
    // one reported.
    if (::close(fd) != 0 && written) {
        error = errno;
        problem = Errno("closing a temporary file in", folder);
        written = false;
    }
    if (!written) {
        ::unlink(name.c_str());
        return false;
    }
    // The temporary sits beside the target in the same folder, so the rename swaps the name in one
    // step.
    if (std::rename(name.c_str(), file.c_str()) != 0) {
        error = errno;
        problem = Errno("renaming a temporary file over", file);
        ::unlink(name.c_str());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    FlushFolder(folder);
    return true;
}

std::vector<std::string> RemoveLeftoverTemporaries(const std::string& file) {
    std::vector<std::string> links;
    const fs::path path(file);
    const std::string folder = FolderOf(file);
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code error;
    // An unreadable folder quietly ends the loop with what was found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Matches "<name>.tmp" alone or followed by "-". So "messages.txt.tmp-ab12" is taken, but
        // "messages.txt.tmpfile" is left.
        if (name.rfind(prefix, 0) != 0 ||
            (name.size() != prefix.size() && name[prefix.size()] != '-')) {
            continue;
        }
        const std::string leftover = it->path().string();
        const PathKind kind = LookAt(leftover);
        if (kind == PathKind::File) {
            ::unlink(leftover.c_str());
        } else if (kind == PathKind::Link) {
            // Links are not deleted but returned, so the caller decides what to do with them.
            links.push_back(leftover);
        }
    }
    return links;
}

}  // namespace util
