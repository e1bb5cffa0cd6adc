// The configuration keys the game reads from cfg.lua: their values, and the
// one table that says of each its name, kind, default, checks and whether
// scripts may set it (Game.SetConfig). Reading, resetting, publishing to
// scripts, the known keys and Game.SetConfig (game/settings/config.h) all
// go by the table; a new key is one more value and one more row.
#ifndef ZARVOK_GAME_CONFIG_KEYS_H
#define ZARVOK_GAME_CONFIG_KEYS_H

#include <set>
#include <string>
#include <variant>

struct lua_State;

// Configuration values, each at its built-in default until LoadGameConfig.
extern float kWidth;         // window and playfield width, pixels
extern float kHeight;        // window and playfield height, pixels
extern std::string kTitle;   // window title
extern std::string kResDir;  // resource folder, a prefix ending in "/"
// Pixels the player moves per second in each movement step it takes: one
// step a frame on the title screen, two a frame in a round
// (game/round/round.h), so in a round it covers twice kPlayerSpeed pixels a
// second.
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
// the player's locale chooses (game/settings/language.h); with no locale,
// "zh". After the configuration scripts it holds the language in use.
extern std::string kLanguage;

// The name of the default resource folder.
extern const char* const kDefaultResDir;

// How a key's value is read and checked.
enum class ConfigKind {
    Number,    // a number within [low, high] (and above 0 when `positive`)
    Integer,   // a whole number within [low, high]
    Boolean,   // true or false
    Text,      // a string, then `adjust`ed
    Address,   // an http:// or https:// address, or "" for none
    Language,  // "zh" or "en"; left out (or refused), the locale's
};

// One key. `value` points at its variable: float for Number (int for a
// whole number kept as such), int for Integer, bool for Boolean, a string for
// the others.
struct ConfigKey {
    const char* name;
    ConfigKind kind;
    std::variant<float*, int*, bool*, std::string*> value;
    double number = 0.0;    // the default of a number or boolean (0 or 1)
    const char* text = "";  // the default of a string
    double low = 0.0;       // the range of a number
    double high = 0.0;
    bool positive = false;        // 0 and below are refused too
    bool optional = false;        // nil keeps the value without a word
    bool scriptSettable = false;  // Game.SetConfig may set it for the next round
    bool published = true;        // its global holds the value in use after loading
    // A change set by a script means a round already made must fill its
    // bullet schedule anew.
    bool refillsSchedule = false;
    // For Text: makes the value read fit (with a message when it changes it).
    void (*adjust)(std::string& value) = nullptr;
};

// Every key, in the order the game reads them (and names their problems).
const ConfigKey* ConfigKeys();
int ConfigKeyCount();
// The key called `name`, or null.
const ConfigKey* FindConfigKey(const std::string& name);

// Every key the game reads, required and optional.
const std::set<std::string>& KnownConfigKeys();

// Puts every key's variable back to its default.
void ResetConfigValues();

// "5", "0.1", "inf", "not a number": a number as messages show it.
std::string ConfigNumberText(double value);
// Why `read` is refused for `key` (a Number or Integer key), or "" when it
// is taken: "is 0, not positive", "is 2.5, not a whole number", "is 1e+40,
// outside the range ...". Checked as given, before any narrowing.
std::string ConfigNumberProblem(const ConfigKey& key, double read);
// Why `url` is refused as an address, or "" when it is taken.
std::string AddressProblem(const std::string& url);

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
