#include "engine/image_mgr_lua.h"

const luaL_Reg kImageManagerLib[] = {
    {nullptr, nullptr},
};

void RegisterImageMetatable(lua_State*) {}
