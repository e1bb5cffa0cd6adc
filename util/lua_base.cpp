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

const char* CheckStringArg(lua_State* L, int arg, const char* function, const char* name,
                           std::size_t* length) {
    if (!lua_isstring(L, arg)) {
        luaL_error(L, "%s: argument %d (%s) must be a string, got %s", function, arg, name,
                   luaL_typename(L, arg));
        return nullptr;
    }
    return lua_tolstring(L, arg, length);
}

lua_Number CheckNumberArg(lua_State* L, int arg, const char* function, const char* name) {
    if (!lua_isnumber(L, arg)) {
        luaL_error(L, "%s: argument %d (%s) must be a number, got %s", function, arg, name,
                   luaL_typename(L, arg));
        return 0;
    }
    return lua_tonumber(L, arg);
}

}  // namespace util
