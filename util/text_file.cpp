#include "util/text_file.h"

#include <filesystem>

namespace util {

bool OpenTextFile(std::ifstream& file, const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return false;
    }
    file.open(path, std::ios::in | std::ios::binary);
    return file.is_open();
}

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

}  // namespace util
