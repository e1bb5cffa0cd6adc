// A fresh temporary folder, removed with everything in it when it goes.
#ifndef ZARVOK_TESTS_SUPPORT_TEMP_DIR_H
#define ZARVOK_TESTS_SUPPORT_TEMP_DIR_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of `name` inside the folder, as a string.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes `content` to `name` (binary) and returns its path.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// The lines of a file, without their line ends.
std::vector<std::string> ReadLines(const std::string& path);

#endif  // ZARVOK_TESTS_SUPPORT_TEMP_DIR_H
