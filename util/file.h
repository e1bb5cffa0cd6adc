// Checks on paths before they reach a decoding library.
#ifndef ZARVOK_UTIL_FILE_H
#define ZARVOK_UTIL_FILE_H

#include <string>

namespace util {

// True when `path` names a regular file (symbolic links followed). A folder,
// a device or a pipe is no file: the image, font and audio libraries and the
// text file readers wait forever on a pipe (the audio library on a folder
// too), so every path is checked with this before one of them opens it.
bool IsRegularFile(const std::string& path);

// True when `path` names something that exists but is no regular file: a
// folder, a pipe, a device.
bool IsSpecialFile(const std::string& path);

}  // namespace util

#endif  // ZARVOK_UTIL_FILE_H
