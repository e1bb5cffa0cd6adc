/*
 * Answers without throwing: when the status of `path` cannot be read, the error is dropped and
 * both checks answer false.
 */
#include "util/file.h"

#include <filesystem>

namespace util {

bool IsRegularFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool IsSpecialFile(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace util
