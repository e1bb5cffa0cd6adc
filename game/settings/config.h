// The game's configuration values and the loading of the two start-up scripts.
#ifndef ZARVOK_GAME_CONFIG_H
#define ZARVOK_GAME_CONFIG_H

#include <string>

// Configuration values, each at its built-in default until LoadGameConfig.
extern float kWidth;         // window and playfield width, pixels
extern float kHeight;        // window and playfield height, pixels
extern std::string kTitle;   // window title
extern std::string kResDir;  // resource folder, a prefix ending in "/"
// Pixels the player moves per second in each movement step it takes: one
// step a frame on the title screen, two a frame in a round (game/round.h), so
// in a round it covers twice kPlayerSpeed pixels a second.
extern float kPlayerSpeed;
extern float kBulletSpeed;     // bullet speed factor (squared: pixels per second)
extern int kBaseBulletNumber;  // bullets in the first wave
// Optional keys for frame pacing, both off by default: the game runs as fast
// as it can.
extern bool kVerticalSync;  // wait for the display's refresh after each frame
extern int kFrameLimit;     // at most this many frames a second; 0 for no limit
// Optional, off by default: the game starts in full screen (F11 still
// switches).
extern bool kFullscreen;
// Optional key: the donation page the donate button opens, an http:// or
// https:// address; "" hides the button.
extern std::string kDonateUrl;
// Optional key: the most memory scripts may hold together, in MiB (16 to
// 1024, by default 1024); past it an allocation fails with "not enough
// memory" and the game goes on.
extern int kScriptMemory;

// Optional key: the language of the shipped texts, "zh" or "en". Without it
// the player's locale chooses (game/settings/language.h); with no locale, "zh". After
// the configuration scripts it holds the language in use.
extern std::string kLanguage;

// The log file, in the working directory.
extern const char* const kLogFileName;

// Restores every configuration value to its built-in default.
void ResetGameConfig();

// Both loaders declare the game's screens (game/app/screen.h) before the script
// runs, so it can attach interfaces to them.
//
// Runs kResDir + "scripts/cfg.lua" and reads the seven keys, then the five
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
// begins. This puts them in force (the
// world calls it as a round begins, and once as it is made, for values set by
// the start-up scripts) and forgets them; true when kBaseBulletNumber changed,
// so a round already made must fill its bullet schedule anew.
bool ApplyScriptConfig();

#endif  // ZARVOK_GAME_CONFIG_H
