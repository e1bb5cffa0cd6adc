// Checks on paths before they reach a decoding library.
#ifndef ZARVOK_UTIL_FILE_H
#define ZARVOK_UTIL_FILE_H

#include <string>

namespace util {

// True when `path` names a regular file (symbolic links followed). A folder,
// a device or a pipe is no file: the audio library waits forever on a folder
// and on a pipe, so sound paths are checked with this first.
bool IsRegularFile(const std::string& path);

}  // namespace util

#endif  // ZARVOK_UTIL_FILE_H
