/*
 * Tests LineFilterBuf, a stream buffer that holds written characters until a line ends. It then
 * forwards each completed line to the target buffer unless the predicate drops it. A dropped line
 * loses its newline as well. A last line without a newline is judged only when the filter is
 * destroyed, which is why each case closes its own scope before reading the target.
 */
#include "util/line_filter.h"

#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(LineFilterBuf, PassesWholeLinesExceptTheDroppedOnes) {
    struct Case {
        const char* name;
        std::string written;
        std::string passed;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"kept lines", "one\ntwo\n", "one\ntwo\n"},
        {"a dropped line", "one\nDROP\ntwo\n", "one\ntwo\n"},
        {"only a line equal to it", "DROP it\nDROPDROP\n", "DROP it\nDROPDROP\n"},
        {"empty lines", "\n\nDROP\n\n", "\n\n\n"},
        {"a last line without its end", "one\nlast", "one\nlast"},
        {"a dropped last line without its end", "one\nDROP", "one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream target;
        {
            util::LineFilterBuf filter(target.rdbuf(),
                                       [](const std::string& line) { return line == "DROP"; });
            std::ostream out(&filter);
            out << c.written;
        }
        EXPECT_EQ(target.str(), c.passed);
    }
}

TEST(LineFilterBuf, AFlushInTheMiddleOfALineWaitsForItsEnd) {
    std::ostringstream target;
    util::LineFilterBuf filter(target.rdbuf(),
                               [](const std::string& line) { return line == "DROP"; });
    std::ostream out(&filter);
    out << "DR" << std::flush;
    EXPECT_EQ(target.str(), "");
    // std::endl also flushes, but by then the line is complete, so DROP is judged and discarded
    // whole while kept passes.
    out << "OP" << std::endl << "kept" << std::endl;
    EXPECT_EQ(target.str(), "kept\n");
}

}  // namespace
