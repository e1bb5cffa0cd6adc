#include "util/lua_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "util/assert.h"
#include "util/report.h"

namespace util {

namespace {

// The registry key of the trampoline: the address of this variable.
char gTrampolineKey;

// What a protected call runs: the body and its data.
struct Call {
    ProtectedBody body;
    void* data;
};

// The Call ProtectedCall is about to make, until the trampoline takes it.
// The trampoline is a C function like any other: a script that finds it (on
// the call stack through debug.getinfo) and calls it with a pointer of its
// own would hand it any memory as a Call.
const Call* gPending = nullptr;

// Argument 1 is the Call; the body gets the arguments after it. Refuses any
// call but the one ProtectedCall makes.
int Trampoline(lua_State* L) {
    const Call* call = static_cast<const Call*>(lua_touserdata(L, 1));
    if (call == nullptr || call != gPending || lua_type(L, 1) != LUA_TLIGHTUSERDATA) {
        return luaL_error(L, "the engine's protected call cannot be called from scripts");
    }
    gPending = nullptr;
    lua_remove(L, 1);
    return call->body(L, call->data);
}

// Stores the trampoline in the registry; runs under lua_cpcall.
int InstallTrampoline(lua_State* L) {
    lua_pushlightuserdata(L, &gTrampolineKey);
    lua_pushcfunction(L, Trampoline);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

int ProtectedCall(lua_State* L, ProtectedBody body, void* data, int nargs, int nresults) {
    ScriptCall* const scope = ScriptCall::Current();
    lua_pushlightuserdata(L, &gTrampolineKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        const int status = lua_cpcall(L, InstallTrampoline, nullptr);
        ScriptCall::Restore(scope);
        if (status != 0) {
            // The error value replaces the arguments, as a failed call leaves it.
            if (nargs > 0) {
                lua_replace(L, -1 - nargs);
                lua_pop(L, nargs - 1);
            }
            return status;
        }
        lua_pushlightuserdata(L, &gTrampolineKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
    Call call{body, data};
    lua_insert(L, -1 - nargs);
    lua_pushlightuserdata(L, &call);
    lua_insert(L, -1 - nargs);
    // Nothing runs between here and the trampoline: calling a C function
    // neither allocates nor collects.
    gPending = &call;
    const int status = lua_pcall(L, nargs + 1, nresults, 0);
    gPending = nullptr;
    ScriptCall::Restore(scope);
    return status;
}

std::string TextAt(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        char text[LUAI_MAXNUMBER2STR];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, lua_tonumber(L, index));
        return text;
    }
    if (lua_type(L, index) != LUA_TSTRING) {
        return std::string();
    }
    std::size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    return std::string(bytes, length);
}

const char* ErrorText(lua_State* L) {
    return lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
}

int AbsIndex(lua_State* L, int index) {
    ZV_ASSERT(index != 0);
    if (index > 0 || index <= LUA_REGISTRYINDEX) {
        return index;
    }
    return index + lua_gettop(L) + 1;
}

int RoundToInt(lua_Number value) {
    if (std::isnan(value)) {
        return 0;
    }
    const lua_Number rounded = std::nearbyint(value);
    if (rounded >= static_cast<lua_Number>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<lua_Number>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

int TruncateToInt(lua_Number value) {
    if (std::isnan(value)) {
        return 0;
    }
    const lua_Number low = static_cast<lua_Number>(std::numeric_limits<int>::min());
    const lua_Number high = static_cast<lua_Number>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(std::trunc(value), low, high));
}

int ToInteger(lua_State* L, int index) {
    return RoundToInt(lua_tonumber(L, index));
}

int ArgError(lua_State* L, int arg, const char* function, const char* name, const char* expected) {
    return luaL_error(L, "%s: argument %d (%s) must be %s, got %s", function, arg, name, expected,
                      luaL_typename(L, arg));
}

const char* CheckStringArg(lua_State* L, int arg, const char* function, const char* name,
                           std::size_t* length) {
    if (!lua_isstring(L, arg)) {
        ArgError(L, arg, function, name, "a string");
        return nullptr;
    }
    return lua_tolstring(L, arg, length);
}

lua_Number CheckNumberArg(lua_State* L, int arg, const char* function, const char* name) {
    if (!lua_isnumber(L, arg)) {
        ArgError(L, arg, function, name, "a number");
        return 0;
    }
    return lua_tonumber(L, arg);
}

}  // namespace util
