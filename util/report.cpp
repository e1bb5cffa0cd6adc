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

// The innermost ScriptCall in force, or null.
ScriptCall* gCurrentCall = nullptr;

void Tell(const std::string& message) {
    if (!Told().insert(message).second) {
        return;
    }
    std::fprintf(stderr, "zarvok: %s\n", message.c_str());
    std::fflush(stderr);
    if (Sink()) {
        Sink()(message);
    }
}

}  // namespace

void ReportOnce(const std::string& message) {
    if (gCurrentCall == nullptr) {
        Tell(message);
        return;
    }
    Tell(ScriptWhere(gCurrentCall->state_) + gCurrentCall->call_ + ": " + message);
}

void ReportOnce(lua_State* L, const std::string& message) {
    Tell(ScriptWhere(L) + message);
}

// luaL_where(L, 1) without pushing its result: lua_getstack and lua_getinfo
// with "Sl" only read the call information, where luaL_where would format
// the text on the interpreter's heap (and could raise a memory error there).
std::string ScriptWhere(lua_State* L) {
    lua_Debug ar;
    if (L == nullptr || !lua_getstack(L, 1, &ar)) {
        return std::string();
    }
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline <= 0) {
        return std::string();
    }
    return std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
}

ScriptCall::ScriptCall(lua_State* L, const char* call)
    : state_(L), call_(call), outer_(gCurrentCall) {
    gCurrentCall = this;
}

ScriptCall::~ScriptCall() {
    gCurrentCall = outer_;
}

ReportSink SetReportSink(ReportSink sink) {
    ReportSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace util
