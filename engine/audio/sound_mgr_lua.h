// Script functions of the global table "SoundManager".
#ifndef ZARVOK_ENGINE_AUDIO_SOUND_MGR_LUA_H
#define ZARVOK_ENGINE_AUDIO_SOUND_MGR_LUA_H

#include <lua.hpp>

// Name and function pairs registered as the table "SoundManager", ended by a null pair.
extern const luaL_Reg kSoundManagerLib[];

#endif  // ZARVOK_ENGINE_AUDIO_SOUND_MGR_LUA_H
