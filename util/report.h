// Messages for players and script authors on standard error.
#ifndef ZARVOK_UTIL_REPORT_H
#define ZARVOK_UTIL_REPORT_H

#include <string>

namespace util {

// Writes "zarvok: <message>" and a line break to standard error the first
// time this exact message comes; later repeats are dropped, so a problem met
// every frame (a missing image drawn again and again) is told once.
void ReportOnce(const std::string& message);

}  // namespace util

#endif  // ZARVOK_UTIL_REPORT_H
