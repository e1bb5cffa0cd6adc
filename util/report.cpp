#include "util/report.h"

#include <cstdio>
#include <set>
#include <utility>

#include <lua.hpp>

#include "util/never_destroyed.h"

namespace util {

namespace {

// Function-local statics, built on first use and never destroyed: messages
// may come while other statics are built or destroyed, and from exit handlers.
std::set<std::string>& Told() {
    static NeverDestroyed<std::set<std::string>> told;
    return told.Get();
}

ReportSink& Sink() {
    static NeverDestroyed<ReportSink> sink;
    return sink.Get();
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
