#include "engine/script/script_deadline.h"

#include <chrono>
#include <cstdio>

namespace {

ScriptDeadline::State gCurrent;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The count hook. Raises the time-limit error once the deadline has passed;
// uses no C++ object with a destructor, as it leaves by longjmp.
void Hook(lua_State* L, lua_Debug* /*event*/) {
    if (!gCurrent.active) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    if (Now() < gCurrent.at) {
        if (lua_gethookcount(L) != kHookInstructions) {
            lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInstructions);
        }
        return;
    }
    lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
    char where[LUA_IDSIZE + 24] = "";
    lua_Debug frame;
    if (lua_getstack(L, 0, &frame) != 0 && lua_getinfo(L, "Sl", &frame) != 0 &&
        frame.currentline > 0) {
        std::snprintf(where, sizeof where, "%s:%d: ", frame.short_src, frame.currentline);
    }
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g s", gCurrent.seconds);
    lua_pushfstring(L, "%sstopped: ran longer than the time limit of %s", where, limit);
    lua_error(L);
}

}  // namespace

ScriptDeadline::ScriptDeadline(lua_State* L, double seconds) : L_(L) {
    outer_ = gCurrent;
    const double at = Now() + seconds;
    if (!gCurrent.active || at < gCurrent.at) {
        gCurrent.at = at;
        gCurrent.seconds = seconds;
    }
    gCurrent.active = true;
    lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookInstructions);
}

ScriptDeadline::~ScriptDeadline() {
    gCurrent = outer_;
    if (gCurrent.active) {
        lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookInstructions);
    } else {
        lua_sethook(L_, nullptr, 0, 0);
    }
}
