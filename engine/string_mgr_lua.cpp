#include "engine/string_mgr_lua.h"

const luaL_Reg kStringManagerLib[] = {
    {nullptr, nullptr},
};
