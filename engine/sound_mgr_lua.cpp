/*
 * Gives scripts an empty SoundManager table: the list holds only its terminator.
 */
#include "engine/sound_mgr_lua.h"

const luaL_Reg kSoundManagerLib[] = {
    {nullptr, nullptr},
};
