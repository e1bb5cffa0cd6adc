#include "util/logger.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "util/assert.h"
#include "util/atomic_file.h"
#include "util/report.h"

namespace util {

const std::string Logger::kDefaultFileName = "log.txt";

Logger::Logger() : logFileName_(kDefaultFileName) {}

void Logger::OpenFile() {
    outstream_.clear();
    // A symbolic link at the log's path is never followed: truncating its
    // target (any file the player may write) would lose that file. The file
    // is opened without following links, then the stream opens that same
    // file through the descriptor, whatever the path names by then.
    const int fd = OpenFreshNoFollow(logFileName_);
    if (fd < 0 && errno == ELOOP) {
        ReportOnce("the log file " + logFileName_ +
                   " is a symbolic link; it is not followed, its target stays untouched and "
                   "the game goes on without a log file");
        return;
    }
    if (fd >= 0) {
        outstream_.open("/proc/self/fd/" + std::to_string(fd), std::ios::out | std::ios::trunc);
        close(fd);
    }
    if (!outstream_.is_open()) {
        ReportOnce("the log file " + logFileName_ +
                   " cannot be written (a read-only folder, or a folder of that name?); "
                   "the game goes on without it");
    }
}

void Logger::Log(const std::string& message, int level) {
    if (level < logLevel_) {
        return;
    }
    if (!outstream_.is_open()) {
        OpenFile();
    }
    if ((logMode_ & LM_FILE) && outstream_.is_open() && outstream_.good()) {
        outstream_ << message << '\n';
        outstream_.flush();
    }
    if (logMode_ & LM_CONSOLE) {
        std::cout << message << '\n';
        std::cout.flush();
    }
}

void Logger::SetLogFile(const std::string& path) {
    if (path == logFileName_) {
        return;
    }
    logFileName_ = path;
    if (outstream_.is_open()) {
        outstream_.close();
    }
    // A file that cannot be opened (a read-only folder, a link refused on
    // purpose) is told in one plain message by OpenFile: a player's folder,
    // not a broken precondition of the program.
    OpenFile();
    Log("set logfile: " + path, 1);
}

void Logger::LogSetting(const char* label, int value) {
    textStream_.str(std::string());
    textStream_.clear();
    textStream_ << label << value;
    Log(textStream_.str(), 1);
    textStream_.str(std::string());
}

void Logger::SetLogMode(int mode) {
    logMode_ = mode;
    ZV_ASSERT(logMode_ & LM_ALL);
    LogSetting("set log mode: ", logMode_);
}

void Logger::SetLogLevel(int level) {
    logLevel_ = level;
    LogSetting("set log level: ", logLevel_);
}

}  // namespace util
