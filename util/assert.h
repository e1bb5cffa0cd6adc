// Assertions that report and carry on.
//
// A broken precondition is reported with the failed expression's text and the
// source unit it sits in ("engine/script_mgr" for
// engine/interpreter/script_mgr.cpp, "util/container"); the caller then
// continues with its documented fallback. Nothing here ever aborts.
#ifndef ZARVOK_UTIL_ASSERT_H
#define ZARVOK_UTIL_ASSERT_H

#include <functional>
#include <string>

namespace util {

// Receives every failed assertion: the expression text and the source unit.
using AssertSink = std::function<void(const std::string& expression, const std::string& unit)>;

// Reports a failed assertion to the current sink (standard error by default).
void ReportAssert(const char* expression, const char* file);

// Replaces the sink and returns the previous one. An empty sink restores the
// default, which writes one line to standard error.
AssertSink SetAssertSink(AssertSink sink);

// "engine/script_mgr" for ".../engine/interpreter/script_mgr.cpp": the last
// folder among util, engine and game, followed by the file name without its
// extension (a subsystem folder between them is left out).
std::string SourceUnit(const char* file);

}  // namespace util

// Checks a condition; on failure reports it and evaluates to false, so callers
// can write `if (!ZV_ASSERT(x)) return fallback;`.
#define ZV_ASSERT(expr) ((expr) ? true : (::util::ReportAssert(#expr, __FILE__), false))

// Reports an assertion with a fixed expression text; for the "false" reports
// made after the caller has found the problem itself (a lookup that missed, a
// file that did not load).
#define ZV_ASSERT_TEXT(text) ::util::ReportAssert(text, __FILE__)

#endif  // ZARVOK_UTIL_ASSERT_H
