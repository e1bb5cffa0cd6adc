#include "util/report.h"

#include <cstdio>
#include <set>
#include <utility>

#include <lua.hpp>

namespace util {

namespace {

// Function-local statics: reachable from messages raised while other statics
// are built or destroyed.
std::set<std::string>& Told() {
    static std::set<std::string> told;
    return told;
}

ReportSink& Sink() {
    static ReportSink sink;
    return sink;
}

}  // namespace

void ReportOnce(const std::string& message) {
    if (!Told().insert(message).second) {
        return;
    }
    std::fprintf(stderr, "zarvok: %s\n", message.c_str());
    std::fflush(stderr);
    if (Sink()) {
        Sink()(message);
    }
}

void ReportOnce(lua_State* L, const std::string& message) {
    ReportOnce(ScriptWhere(L) + message);
}

std::string ScriptWhere(lua_State* L) {
    if (L == nullptr) {
        return std::string();
    }
    luaL_where(L, 1);
    std::string where = lua_tostring(L, -1);
    lua_pop(L, 1);
    return where;
}

ReportSink SetReportSink(ReportSink sink) {
    ReportSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace util
