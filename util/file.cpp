#include "util/file.h"

#include <filesystem>

namespace util {

bool IsRegularFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace util
