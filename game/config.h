// The game's configuration values and the loading of the two start-up scripts.
#ifndef ZARVOK_GAME_CONFIG_H
#define ZARVOK_GAME_CONFIG_H

#include <string>

// Configuration values, each at its built-in default until LoadGameConfig.
extern float kWidth;           // window and playfield width, pixels
extern float kHeight;          // window and playfield height, pixels
extern std::string kTitle;     // window title
extern std::string kResDir;    // resource folder, a prefix ending in "/"
extern float kPlayerSpeed;     // player speed, pixels per second
extern float kBulletSpeed;     // bullet speed factor (squared: pixels per second)
extern int kBaseBulletNumber;  // bullets in the first wave

// The square in which bullets live, on both axes; computed from the built-in
// default width and not changed by the configuration.
extern const float kBulletAreaMin;
extern const float kBulletAreaMax;

// The log file, in the working directory.
extern const char* const kLogFileName;

// Restores every configuration value to its built-in default.
void ResetGameConfig();

// Runs kResDir + "scripts/cfg.lua" and reads the seven keys. A key that is
// missing, of the wrong type or out of range keeps its default and is named on
// standard error; so do speeds that are not positive and a bullet count that
// is not a whole number. A kResDir without its final "/" gets one, with a note.
void LoadGameConfig();

// Runs kResDir + "scripts/load_res.lua".
void LoadGameResources();

#endif  // ZARVOK_GAME_CONFIG_H
