// The configuration keys the game reads from cfg.lua, and the naming of
// globals there that look like keys but are none.
#ifndef ZARVOK_GAME_CONFIG_KEYS_H
#define ZARVOK_GAME_CONFIG_KEYS_H

#include <set>
#include <string>

struct lua_State;

// Every key the game reads, required and optional. A new key is added here
// and read in LoadGameConfig; nothing else needs to know of it.
const std::set<std::string>& KnownConfigKeys();

// The names of the global variables of `L` that look like configuration
// keys: "k" and then a capital letter ("kWidth", "kBulletSpeeed"). Empty when
// the interpreter cannot list them.
std::set<std::string> KeyLikeGlobals(lua_State* L);

// Names, once each, every global of `after` that was not in `before` and is no
// known key, with the nearest known key when it looks like a slip:
//   configuration key kBulletSpeeed is not one the game reads (did you mean
//   kBulletSpeed?); it is ignored
void TellUnknownKeys(const std::set<std::string>& before, const std::set<std::string>& after);

#endif  // ZARVOK_GAME_CONFIG_KEYS_H
