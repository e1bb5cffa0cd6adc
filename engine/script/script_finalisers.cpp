#include "engine/script/script_finalisers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/script/script_deadline.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// The registry key of the weak table of proxies: this variable's address.
// Scripts cannot reach the registry (engine/script/script_confine.h).
char gProxiesKey;

// newproxy(arg): the standard one (upvalue 1), then the proxy is remembered
// in the weak table (upvalue 2) with its number in order of making (upvalue
// 3, counted up) when it has a metatable.
int NewProxy(lua_State* L) {
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    if (lua_getmetatable(L, 1) != 0) {
        lua_pop(L, 1);
        const lua_Number made = lua_tonumber(L, lua_upvalueindex(3)) + 1;
        lua_pushnumber(L, made);
        lua_replace(L, lua_upvalueindex(3));
        lua_pushvalue(L, 1);
        lua_pushnumber(L, made);
        lua_rawset(L, lua_upvalueindex(2));
    }
    return 1;
}

// What TakeBody found: the proxies, under their numbers, lie in the table it
// returns, from `first` to `last` with gaps.
struct Taken {
    lua_Number first;
    lua_Number last;
};

// Moves every remembered proxy out of the weak table into a new table keyed by
// its number, returned.
int TakeBody(lua_State* L, void* data) {
    Taken* taken = static_cast<Taken*>(data);
    taken->first = 0;
    taken->last = -1;
    lua_pushlightuserdata(L, &gProxiesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    if (!lua_istable(L, 1)) {
        return 1;
    }
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        const lua_Number made = lua_tonumber(L, -1);
        if (taken->last < taken->first) {
            taken->first = taken->last = made;
        } else {
            taken->first = std::min(taken->first, made);
            taken->last = std::max(taken->last, made);
        }
        lua_pushvalue(L, -2);  // key, number, key
        lua_rawset(L, 2);      // taken[number] = proxy
    }
    // Forgotten once taken: the next look sees only proxies made since.
    for (lua_Number made = taken->first; made <= taken->last; made += 1) {
        lua_pushnumber(L, made);
        lua_rawget(L, 2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushnil(L);
        lua_rawset(L, 1);
    }
    return 1;
}

// Calls the finaliser of the proxy at `index` of the table at stack index 1.
struct Call {
    lua_Number index;
    int status;
};

int CallBody(lua_State* L, void* data) {
    Call* call = static_cast<Call*>(data);
    lua_pushnumber(L, call->index);
    lua_rawget(L, 1);
    if (lua_getmetatable(L, -1) == 0) {
        return 0;
    }
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);  // proxy, metatable, finaliser
    if (lua_isnil(L, -1)) {
        return 0;
    }
    lua_insert(L, -3);
    lua_pop(L, 1);  // finaliser, proxy
    call->status = lua_pcall(L, 1, 0, 0);
    return call->status == 0 ? 0 : 1;
}

// Takes the metatable of the proxy at `index` of the table at `table`:
// allocates nothing, so it needs no protected call.
void Strip(lua_State* L, int table, lua_Number index) {
    lua_pushnumber(L, index);
    lua_rawget(L, table);
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        lua_pushnil(L);
        lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
}

// Two full collections: the first finalises what is unreachable, the second
// frees it (a finalised value stays one more cycle, and with it its entry in
// the weak table), so what is remembered afterwards is alive.
int CollectBody(lua_State* L, void*) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// Passes over the proxies made by finalisers that make proxies: a bound on
// the time bounds them too, this only ends a loop that keeps none alive.
constexpr int kMaxPasses = 64;

}  // namespace

void TrackScriptFinalisers(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "newproxy");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &gProxiesKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushnumber(L, 0);
    lua_pushcclosure(L, NewProxy, 3);
    lua_setfield(L, LUA_GLOBALSINDEX, "newproxy");
}

void RunScriptFinalisers(lua_State* L, double eachSeconds, double allSeconds) {
    const int top = lua_gettop(L);
    if (lua_checkstack(L, 8) == 0) {
        return;
    }
    {
        // Unreachable values are finalised by the collector, as during play,
        // with hooks off: only the bound ends one that never returns.
        const ScriptCloseBound bound(L, allSeconds + kCloseScriptSeconds,
                                     "finalising unreachable script values at exit");
        for (int attempt = 0; attempt < kMaxPasses; ++attempt) {
            if (util::ProtectedCall(L, CollectBody, nullptr, 0, 0) == 0) {
                break;
            }
            util::ReportOnce(std::string("a script finaliser failed at exit: ") +
                             util::ErrorText(L));
            lua_settop(L, top);
        }
    }
    const double until = ScriptClockNow() + allSeconds;
    bool cut = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        Taken taken{0, -1};
        if (util::ProtectedCall(L, TakeBody, &taken, 0, 1) != 0) {
            util::ReportOnce(std::string("running the script finalisers at exit failed: ") +
                             util::ErrorText(L));
            lua_settop(L, top);
            return;
        }
        const int table = lua_gettop(L);
        if (taken.last < taken.first) {
            lua_settop(L, top);
            return;
        }
        cut = cut || pass + 1 == kMaxPasses;
        for (lua_Number index = taken.last; index >= taken.first; index -= 1) {
            const double left = until - ScriptClockNow();
            if (!cut && left <= 0.0) {
                cut = true;
                char text[160];
                std::snprintf(text, sizeof text,
                              "script finalisers at exit took their %g s; the rest were not run",
                              allSeconds);
                util::ReportOnce(text);
            }
            if (!cut) {
                lua_pushvalue(L, table);
                Call call{index, 0};
                int status = 0;
                {
                    const ScriptDeadline deadline(L, std::min(eachSeconds, left),
                                                  "a script finaliser at exit");
                    status = util::ProtectedCall(L, CallBody, &call, 1, 1);
                }
                if (status != 0 || call.status != 0) {
                    util::ReportOnce(std::string("a script finaliser failed at exit: ") +
                                     util::ErrorText(L));
                }
                lua_settop(L, table);
            }
            Strip(L, table, index);
        }
        lua_settop(L, top);
    }
}
