/*
 * Gives fuzz targets a silent environment, a per-process temporary folder and a way to fail
 * loudly. ScratchDir creates the folder with mkdtemp on its first call and registers its removal
 * at exit; WriteScratchFile writes each input there under a fixed name.
 */
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sanitizer/common_interface_defs.h>

#include "util/assert.h"
#include "util/logger.h"

namespace fuzz {

namespace {

void RemoveScratchDir() {
    // The error_code overload swallows removal errors during exit instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

void QuietEnvironment() {
    util::SetAssertSink([](const std::string&, const std::string&) {});
    util::Logger& logger = util::Logger::GetInstance();
    logger.SetLogFile("/dev/null");
    logger.SetLogMode(0);
}

const std::string& ScratchDir() {
    // Never destroyed: the exit handler that removes the folder still needs it.
    static const std::string* const dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarvok-fuzz.XXXXXX");
        // mkdtemp rewrites the trailing XXXXXX in place, so pattern must be mutable.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("zarvok fuzz: mkdtemp");
            std::abort();
        }
        return new std::string(pattern);
    }();
    // The comma expression registers the exit handler exactly once, on the first call.
    static const bool removedAtExit = (std::atexit(&RemoveScratchDir), true);
    static_cast<void>(removedAtExit);
    return *dir;
}

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    // trunc makes a short input fully replace a longer earlier one of the same name.
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    __sanitizer_report_error_summary(what.c_str());
    std::abort();
}

}  // namespace fuzz
