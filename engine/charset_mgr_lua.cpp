/*
 * Lists no script functions: the array holds only its ending null pair.
 */
#include "engine/charset_mgr_lua.h"

const luaL_Reg kCharsetManagerLib[] = {
    {nullptr, nullptr},
};
