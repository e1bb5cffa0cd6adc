// The loading of the two start-up scripts and the configuration values they
// set (the values and their table of keys: game/settings/config_keys.h).
#ifndef ZARVOK_GAME_CONFIG_H
#define ZARVOK_GAME_CONFIG_H

#include <string>

#include "game/settings/config_keys.h"

// The log file, in the working directory.
extern const char* const kLogFileName;

// Restores every configuration value to its built-in default.
void ResetGameConfig();

// The game declares its screens (game/app/screen.h) before either loader
// runs, so the scripts can attach interfaces to them.
//
// Runs kResDir + "scripts/cfg.lua" and reads the seven keys, then the six
// optional ones. A key that is missing, of the wrong type or out of range
// keeps its default and is named on standard error; so do speeds that are not
// positive and a bullet count that is not a whole number. An optional key is
// named only when it is set to something wrong. A kResDir without its final
// "/" gets one, with a note. A relative kResDir is taken in `resourceBase` (a
// folder ending in "/"; "" for the working directory), and the script global
// kResDir then holds the same path, for the resource script. With
// `givenFolder` (the folder named with --res, ending in "/"), a kResDir that
// names the default folder "res_zarvok/" is that folder, so an unchanged copy
// of the shipped folder plays under any name.
//
// Afterwards every key's global holds the value the game uses, defaults put
// in for missing or refused keys, so the resource script sees the real window
// size.
void LoadGameConfig(const std::string& resourceBase = "", const std::string& givenFolder = "");

// Runs the player's own configuration script at `path` after the resource
// folder's (LoadGameConfig), in the same interpreter, and reads the same keys
// with the same checks: what it sets replaces what cfg.lua set, and a key it
// sets wrongly keeps the value before. A kResDir it changes is taken in
// `resourceBase` as LoadGameConfig does, and the globals hold the values in
// use afterwards. Without a file at `path` (or with
// an empty path) nothing runs and the result is false; otherwise true, even
// when the script failed.
bool LoadUserConfig(const std::string& path, const std::string& resourceBase = "");

// Runs kResDir + "scripts/load_res.lua".
void LoadGameResources();

// Game.SetConfig's check (game/settings/config_lua): checks `given` for the
// key `key` with the checks cfg.lua's values get, and keeps it for the next
// round that begins; false with `problem` telling why when the key is not one
// a script may set (kPlayerSpeed, kBulletSpeed, kBaseBulletNumber) or the
// value is refused. With a null `given` only the key is checked and nothing
// is kept: true when a script may set it.
bool SetConfigFromScript(const char* key, const double* given, std::string& problem);

// The values scripts set with Game.SetConfig wait until the next round
// begins. This puts them in force (the world calls it as a round begins, and
// once as it is made, for values set by the start-up scripts) and forgets
// them; true when kBaseBulletNumber changed, so a round already made must
// fill its bullet schedule anew.
bool ApplyScriptConfig();

#endif  // ZARVOK_GAME_CONFIG_H
