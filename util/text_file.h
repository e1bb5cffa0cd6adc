// Reading the line-based text files that scripts and players write.
#ifndef ZARVOK_UTIL_TEXT_FILE_H
#define ZARVOK_UTIL_TEXT_FILE_H

#include <fstream>
#include <istream>
#include <string>

namespace util {

// Opens `path` for reading as bytes. False when it cannot be opened or is a
// folder (which opens like a file here but reads as nothing).
bool OpenTextFile(std::ifstream& file, const std::string& path);

// Reads the next line without its line end: the line feed, and a carriage
// return before it (files written with CR LF). The last line counts without a
// line end. False at the end of the stream.
bool ReadLine(std::istream& in, std::string& line);

}  // namespace util

#endif  // ZARVOK_UTIL_TEXT_FILE_H
