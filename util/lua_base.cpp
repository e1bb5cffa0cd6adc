#include "util/lua_base.h"

#include <cmath>
#include <limits>

#include "util/assert.h"

namespace util {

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
