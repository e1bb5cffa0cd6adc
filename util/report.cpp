#include "util/report.h"

#include <cstdio>
#include <set>

namespace util {

void ReportOnce(const std::string& message) {
    static std::set<std::string> told;
    if (!told.insert(message).second) {
        return;
    }
    std::fprintf(stderr, "zarvok: %s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace util
