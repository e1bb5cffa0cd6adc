// The program's plain-text log: one line per message, no prefixes.
#ifndef ZARVOK_UTIL_LOGGER_H
#define ZARVOK_UTIL_LOGGER_H

#include <fstream>
#include <sstream>
#include <string>

#include "util/singleton.h"

namespace util {

class Logger : public IGetInstance<Logger> {
public:
    // Output routing bits of the log mode.
    enum Mode { LM_FILE = 1, LM_CONSOLE = 2, LM_ALL = -1 };

    // The file written when no other was set.
    static const std::string kDefaultFileName;

    // Writes `message` and a line break to every enabled output, unless `level`
    // is below the minimum level.
    void Log(const std::string& message, int level);
    void SetLogFile(const std::string& path);
    void SetLogMode(int mode);
    void SetLogLevel(int level);

private:
    friend class IGetInstance<Logger>;
    Logger();

    void OpenFile();
    void LogSetting(const char* label, int value);

    int logMode_ = LM_ALL;
    int logLevel_ = 1;
    std::string logFileName_;
    std::ofstream outstream_;
    // The last open found a symbolic link at the path and left it alone.
    std::stringstream textStream_;
};

}  // namespace util

#endif  // ZARVOK_UTIL_LOGGER_H
