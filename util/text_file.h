// Reading the line-based text files that scripts and players write.
#ifndef ZARVOK_UTIL_TEXT_FILE_H
#define ZARVOK_UTIL_TEXT_FILE_H

#include <fstream>
#include <istream>
#include <string>

namespace util {

// Opens `path` for reading as bytes. False when it names no regular file (a
// folder opens like a file but reads as nothing; opening a pipe waits for a
// writer, perhaps forever) or cannot be opened.
bool OpenTextFile(std::ifstream& file, const std::string& path);

// Reads the next line without its line end: the line feed, and a carriage
// return before it (files written with CR LF). The last line counts without a
// line end. False at the end of the stream.
bool ReadLine(std::istream& in, std::string& line);

}  // namespace util

#endif  // ZARVOK_UTIL_TEXT_FILE_H
