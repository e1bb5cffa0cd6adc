/*
 * Gives scripts an empty SoundbufManager table: the list holds only its terminator.
 */
#include "engine/soundbuf_mgr_lua.h"

const luaL_Reg kSoundbufManagerLib[] = {
    {nullptr, nullptr},
};
