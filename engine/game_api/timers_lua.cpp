/*
 * Backs Game.After, Game.Every and Game.Cancel with the timer functions. MakeTimer first checks
 * the argument types, which may raise and longjmp. It then refuses a bad delay or a full registry
 * with a one-time report and nil. Otherwise it wraps the function in a ScriptCallback and hands
 * that to AddTimer, whose handle goes back to the script.
 */
#include "engine/game_api/timers_lua.h"

#include <cmath>
#include <cstdio>

#include "engine/game_api/timers.h"
#include "engine/script/script_callback.h"
#include "util/lua_base.h"
#include "util/report.h"

// Arguments are checked, and the function referenced, before any C++ object
// exists here: a script error leaves by longjmp.

namespace {

// Tells why `seconds` is refused, in a fixed buffer.
void RefuseSeconds(lua_State* L, const char* function, lua_Number seconds, bool every) {
    char line[200];
    if (every) {
        std::snprintf(line, sizeof line,
                      "%s: seconds must be a finite number of at least %g, got %.14g; no timer "
                      "made",
                      function, kMinTimerPeriod, seconds);
    } else {
        std::snprintf(line, sizeof line,
                      "%s: seconds must be a finite number of 0 or more, got %.14g; no timer made",
                      function, seconds);
    }
    util::ReportOnce(L, line);
}

int MakeTimer(lua_State* L, const char* function, bool every) {
    const lua_Number seconds = util::CheckNumberArg(L, 1, function, "seconds");
    if (!lua_isfunction(L, 2)) {
        return util::ArgError(L, 2, function, "fn", "a function");
    }
    // NaN and infinity fail isfinite. Game.Every(0.0005) is refused as below 0.001, while
    // Game.After(0) is kept and runs at the next advance.
    const bool refused =
        !std::isfinite(seconds) || seconds < 0.0 || (every && seconds < kMinTimerPeriod);
    if (refused) {
        RefuseSeconds(L, function, seconds, every);
        lua_pushnil(L);
        return 1;
    }
    // HeldTimers costs only a size, and it also counts timers that ran but are not yet swept, so
    // the limit may refuse slightly early.
    if (HeldTimers() >= kMaxTimers) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s: scripts may have at most %zu timers waiting at once; no timer made",
                      function, kMaxTimers);
        util::ReportOnce(L, line);
        lua_pushnil(L);
        return 1;
    }
    ScriptCallback* callback = ScriptCallback::Make(L, 2, "timer");
    if (callback == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // Every repeats at its own delay; After gets period 0, which runs once.
    lua_pushnumber(L, AddTimer(callback, seconds, every ? seconds : 0.0));
    return 1;
}

int After(lua_State* L) {
    return MakeTimer(L, "Game.After", false);
}

int Every(lua_State* L) {
    return MakeTimer(L, "Game.Every", true);
}

int Cancel(lua_State* L) {
    const lua_Number handle = util::CheckNumberArg(L, 1, "Game.Cancel", "handle");
    // The number is compared exactly, so a value that never was a handle, such as 1.5, gives
    // false.
    lua_pushboolean(L, CancelTimer(handle) ? 1 : 0);
    return 1;
}

}  // namespace

const luaL_Reg kTimersLib[] = {
    {"After", After},
    {"Every", Every},
    {"Cancel", Cancel},
    {nullptr, nullptr},
};
