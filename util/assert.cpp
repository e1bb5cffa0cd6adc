#include "util/assert.h"

#include <cstdio>
#include <utility>

#include "util/never_destroyed.h"

namespace util {

namespace {

void WriteToStderr(const std::string& expression, const std::string& unit) {
    std::fprintf(stderr, "assertion failed: %s (%s)\n", expression.c_str(), unit.c_str());
    std::fflush(stderr);
}

// Never destroyed: assertions may fail in exit handlers and destructors.
AssertSink& CurrentSink() {
    static NeverDestroyed<AssertSink> sink(WriteToStderr);
    return sink.Get();
}

}  // namespace

std::string SourceUnit(const char* file) {
    const std::string path = file ? file : "";
    std::string::size_type best = std::string::npos;
    for (const char* folder : {"util/", "engine/", "game/"}) {
        const std::string::size_type at = path.rfind(folder);
        if (at == std::string::npos || (at > 0 && path[at - 1] != '/')) {
            continue;
        }
        if (best == std::string::npos || at > best) {
            best = at;
        }
    }
    std::string unit = best == std::string::npos ? path : path.substr(best);
    const std::string::size_type slash = unit.rfind('/');
    const std::string::size_type dot = unit.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        unit.erase(dot);
    }
    // A unit is named by its layer and its own name: the subsystem folder it
    // stands in ("engine/ui/ui_widget") is where it lives, not part of its name.
    if (best != std::string::npos) {
        const std::string::size_type layerEnd = unit.find('/');
        const std::string::size_type nameStart = unit.rfind('/');
        if (nameStart != layerEnd) {
            unit.erase(layerEnd, nameStart - layerEnd);
        }
    }
    return unit;
}

void ReportAssert(const char* expression, const char* file) {
    const AssertSink& sink = CurrentSink();
    sink(expression ? expression : "", SourceUnit(file));
}

AssertSink SetAssertSink(AssertSink sink) {
    AssertSink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : AssertSink(WriteToStderr);
    return previous;
}

}  // namespace util
