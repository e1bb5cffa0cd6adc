// Script functions of the table "Game" over the mute (engine/audio/mute.h),
// registered into "Game" beside the others.
#ifndef ZARVOK_ENGINE_AUDIO_MUTE_LUA_H
#define ZARVOK_ENGINE_AUDIO_MUTE_LUA_H

#include <lua.hpp>

// Game.IsMuted() -> true while all sound is muted (the M key, the Options
// screen, Game.SetMuted, or kept from the last run).
// Game.SetMuted(flag) -> the mute as it is now; `flag` must be a boolean.
// The game keeps the choice between runs as it keeps the M key's.
extern const luaL_Reg kMuteLib[];

#endif  // ZARVOK_ENGINE_AUDIO_MUTE_LUA_H
