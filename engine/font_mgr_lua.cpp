#include "engine/font_mgr_lua.h"

const luaL_Reg kFontManagerLib[] = {
    {nullptr, nullptr},
};
