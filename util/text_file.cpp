/*
 * Opens a path only when it is a regular file, and reads lines while dropping a trailing carriage
 * return.
 */
#include "util/text_file.h"

#include "util/file.h"

namespace util {

bool OpenTextFile(std::ifstream& file, const std::string& path) {
    if (!IsRegularFile(path)) {
        return false;
    }
    file.open(path, std::ios::in | std::ios::binary);
    return file.is_open();
}

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    // Only one carriage return is dropped, so a line ending in CR CR keeps one.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

}  // namespace util
