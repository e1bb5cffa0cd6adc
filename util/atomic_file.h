// Files written safely: opened without following a symbolic link, and
// replaced whole, so a crash, a kill or a full disk during a write leaves the
// old file or the new one, never a mix.
#ifndef ZARVOK_UTIL_ATOMIC_FILE_H
#define ZARVOK_UTIL_ATOMIC_FILE_H

#include <cstddef>
#include <string>
#include <vector>

namespace util {

// What is at a path, without following a link.
enum class PathKind { Nothing, File, Link, Other, Unknown };
PathKind LookAt(const std::string& path);

// The folder holding `file` ("." for a bare name).
std::string FolderOf(const std::string& file);

// Opens `path` for writing, emptied or made with `mode`, never through a
// symbolic link (emptying a link's target could lose any file the player may
// write). The descriptor (close-on-exec), or -1 with errno set: ELOOP when
// `path` is a link.
int OpenFreshNoFollow(const std::string& path, unsigned mode = 0644);

// Reads the regular file at `path` into `text`, never through a link, and
// stops once more than `limit` bytes are read. False with errno set when it
// cannot be opened or read.
bool ReadFileNoFollow(const std::string& path, std::string& text, std::size_t limit);

// Writes all of `data` to `fd`, through interruptions and short writes.
// False with errno set.
bool WriteAll(int fd, const std::string& data);

// Replaces `file` with `text`: a temporary file of its own beside it
// ("<file>.tmp-XXXXXX", made with mkstemp, never a fixed name a link could be
// planted at), flushed to the disk, renamed over `file` (a link there is
// replaced, its target untouched), then the folder flushed so the rename
// lasts. False with the reason in `problem` and the errno that caused it in
// `error`; the temporary file is then removed and `file` is as it was.
bool ReplaceFile(const std::string& file, const std::string& text, std::string& problem,
                 int& error);

// Removes what replacements of `file` cut short left behind
// ("<file>.tmp-XXXXXX", and an older fixed "<file>.tmp"). Call it only when
// no replacement can be under way (under the lock of the file's writers). A
// link there is left alone: the links found are returned, for the caller to
// tell (someone planted them).
std::vector<std::string> RemoveLeftoverTemporaries(const std::string& file);

}  // namespace util

#endif  // ZARVOK_UTIL_ATOMIC_FILE_H
