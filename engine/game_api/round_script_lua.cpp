/*
 * Script functions of the table "Game" that act on the round: spawning bullets, patterns and
 * packets now, planning the waves and packets of later rounds, reading or moving the player,
 * pausing and ending. Each reads its table argument through ReadFields by a rule list into a plain
 * Fields struct, turns it into a spec (MakePattern, ReadWave, ReadPlannedPacket), then hands the
 * spec to the installed RoundScripting or RoundControl, or to the round plan. A refused value is
 * told through util::ReportOnce and answered with false, or nil from SpawnPattern and GetPlayer.
 * An argument of the wrong type goes to util::ArgError or util::CheckNumberArg instead.
 */
#include "engine/game_api/round_script_lua.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/game_api/game_control.h"
#include "engine/game_api/round_plan.h"
#include "engine/resources/image_mgr.h"
#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

// The longjmp rule: script values are read (which may raise a script error)
// with only plain data in the frames, into fixed structs and a fixed buffer
// for the reason of a refusal. Strings are built only in the helpers that
// tell and act, which make no call that can raise.

namespace {

// Whether a rule's value must be a Lua number or a Lua string; ReadFields checks lua_type and
// converts neither into the other.
enum class FieldKind { Number, Text };

// One key a table may hold. A rule's index in its list is also its index into Fields and into the
// matching field enum, so each list must follow the order of BulletField, PatternField or
// PacketField.
struct FieldRule {
    const char* name;
    FieldKind kind;
    bool required;
};

// The size of each Fields array; the longest rule list, kWaveRules, uses nine.
constexpr int kMaxFields = 10;

// The values a table gave, by the index of their rule.
struct Fields {
    // present[i] is set only for keys the table gave; number[] and text[] otherwise stay 0 and
    // null, which MakePattern and the spawn calls take as defaults.
    bool present[kMaxFields] = {};
    double number[kMaxFields] = {};
    const char* text[kMaxFields] = {};
};

// Why a script value is refused; trivially destructible.
struct Problem {
    // A fixed buffer, so leaving this frame by longjmp has nothing to destroy; snprintf cuts a
    // longer message to fit.
    char text[320] = "";
};

template <typename... Args>
void Say(Problem& problem, const char* format, Args... args) {
    // Writes the message, cut to the buffer's size.
    std::snprintf(problem.text, sizeof problem.text, format, args...);
}

// "unknown key "cout" (did you mean count?)" for the key at the top but one
// of the stack. Reads a string key without converting (nothing allocates in
// the interpreter).
void SayUnknownKey(lua_State* L, const FieldRule* rules, int count, Problem& problem) {
    // A number key is an entry given in list position, such as {1, 2, 3, 4} for a bullet.
    if (lua_type(L, -2) == LUA_TNUMBER) {
        Say(problem, "unexpected entry [%.14g]", lua_tonumber(L, -2));
        return;
    }
    if (lua_type(L, -2) != LUA_TSTRING) {
        Say(problem, "unexpected %s key", luaL_typename(L, -2));
        return;
    }
    // The key is known to be a string here, so lua_tostring changes nothing in the table.
    const std::string key = lua_tostring(L, -2);
    std::vector<std::string> known;
    std::string list;
    for (int i = 0; i < count; ++i) {
        known.emplace_back(rules[i].name);
        list += std::string(list.empty() ? "" : ", ") + rules[i].name;
    }
    // When NearestName gives nothing, the message lists every key instead, e.g. "unknown key "zz"
    // (the keys are x, y, vx, vy, image)".
    const std::string nearest = util::NearestName(key, known);
    if (!nearest.empty()) {
        Say(problem, "unknown key \"%s\" (did you mean %s?)", key.c_str(), nearest.c_str());
    } else {
        Say(problem, "unknown key \"%s\" (the keys are %s)", key.c_str(), list.c_str());
    }
}

// Reads the table at the absolute stack index `index` by `rules`, raw; false
// with `problem` for an unknown key, a value of the wrong kind, a number that
// is not finite or a required key left out. Needs 2 free stack slots.
bool ReadFields(lua_State* L, int index, const FieldRule* rules, int count, Fields& fields,
                Problem& problem) {
    // lua_next walks the table in no set order, so which bad key is told first depends on the
    // table. Each pass leaves key and value on the stack; popping only the value keeps the key for
    // the next lua_next.
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        int found = -1;
        // Only string keys can match a rule; any other key falls through to SayUnknownKey.
        if (lua_type(L, -2) == LUA_TSTRING) {
            const char* key = lua_tostring(L, -2);
            for (int i = 0; i < count && found < 0; ++i) {
                if (std::strcmp(key, rules[i].name) == 0) {
                    found = i;
                }
            }
        }
        // Key and value are both popped so the stack is left as it was found.
        if (found < 0) {
            SayUnknownKey(L, rules, count, problem);
            lua_pop(L, 2);
            return false;
        }
        const FieldRule& rule = rules[found];
        if (rule.kind == FieldKind::Number) {
            // A string such as "5" is refused, since the type is checked rather than converted.
            if (lua_type(L, -1) != LUA_TNUMBER) {
                Say(problem, "%s must be a number, got %s", rule.name, luaL_typename(L, -1));
                lua_pop(L, 2);
                return false;
            }
            fields.number[found] = lua_tonumber(L, -1);
            // NaN and infinities are refused here, so the range checks after ReadFields only ever
            // see finite numbers.
            if (!std::isfinite(fields.number[found])) {
                Say(problem, "%s must be a finite number, got %.14g", rule.name,
                    fields.number[found]);
                lua_pop(L, 2);
                return false;
            }
        } else {
            if (lua_type(L, -1) != LUA_TSTRING) {
                Say(problem, "%s must be a string, got %s", rule.name, luaL_typename(L, -1));
                lua_pop(L, 2);
                return false;
            }
            // The interpreter's pointer is kept, not copied.
            fields.text[found] = lua_tostring(L, -1);
        }
        fields.present[found] = true;
        lua_pop(L, 1);
    }
    // Required keys are checked only after every key was accepted, so an unknown key is told
    // before a missing one.
    for (int i = 0; i < count; ++i) {
        if (rules[i].required && !fields.present[i]) {
            Say(problem, "%s is missing", rules[i].name);
            return false;
        }
    }
    return true;
}

// A count of bullets: a whole number from 0 to the round's most.
bool CheckCount(double value, Problem& problem) {
    // The floor test refuses fractions: 2.5 and -1 are refused, while 12 passes as long as it is
    // within kMaxBullets.
    if (value < 0.0 || value > RoundScripting::kMaxBullets || value != std::floor(value)) {
        Say(problem, "count must be a whole number from 0 to %d, got %.14g",
            RoundScripting::kMaxBullets, value);
        return false;
    }
    return true;
}

const sf::Texture* FindImageNamed(const char* name) {
    return ImageManager::GetInstance().FindImage(name);
}

// The image of a bullet or pattern: null for the game's "bullet" (or no
// image given); false with `problem` for a name no image was loaded under.
bool ReadImage(const char* name, const sf::Texture*& image, Problem& problem) {
    image = nullptr;
    // An absent image (null text) and the name "bullet" both mean the game's own bullet image,
    // kept as null.
    if (name == nullptr || std::strcmp(name, "bullet") == 0) {
        return true;
    }
    image = FindImageNamed(name);
    if (image == nullptr) {
        Say(problem, "no image named \"%s\" was loaded (ImageManager.LoadImage)", name);
        return false;
    }
    return true;
}

// Tells `function`'s refusal with the script's position.
void Tell(lua_State* L, const char* function, const char* problem, const char* outcome) {
    // The message is the function, the problem and the outcome, e.g. "Game.SpawnBullet: x is
    // missing; no bullet made".
    util::ReportOnce(L, std::string(function) + ": " + problem + "; " + outcome);
}

// Refuses: tells why and answers false (or nil).
int Refuse(lua_State* L, const char* function, const Problem& problem, const char* outcome,
           bool nil = false) {
    // nil is asked for by SpawnPattern, so that its failure is nil while a success is a number,
    // even 0.
    Tell(L, function, problem.text, outcome);
    if (nil) {
        lua_pushnil(L);
    } else {
        lua_pushboolean(L, 0);
    }
    return 1;
}

// Each helper that acts starts its problem text with this, for when nothing is installed; a round
// that refuses writes its own reason over it.
const char kNoRound[] = "the game has made no round yet";

// ---- Bullets

enum BulletField { kBulletX, kBulletY, kBulletVx, kBulletVy, kBulletImage };
// The order must match BulletField: x, y, vx, vy, then the optional image.
const FieldRule kBulletRules[] = {
    {"x", FieldKind::Number, true},    {"y", FieldKind::Number, true},
    {"vx", FieldKind::Number, true},   {"vy", FieldKind::Number, true},
    {"image", FieldKind::Text, false},
};
constexpr int kBulletRuleCount = sizeof kBulletRules / sizeof kBulletRules[0];

bool SpawnBulletNow(lua_State* L, const BulletSpec& bullet) {
    std::string problem = kNoRound;
    // A null round is told with the kNoRound text.
    RoundScripting* round = InstalledRoundScripting();
    if (round != nullptr && round->SpawnBullet(bullet, problem)) {
        return true;
    }
    Tell(L, "Game.SpawnBullet", problem.c_str(), "no bullet made");
    return false;
}

int SpawnBullet(lua_State* L) {
    // A non-table goes to util::ArgError rather than being refused with false.
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SpawnBullet", "bullet", "a table");
    }
    Fields fields;
    Problem problem;
    BulletSpec bullet;
    // Reading stops at the first problem, so the image is looked up only after all four numbers
    // were read.
    if (!ReadFields(L, 1, kBulletRules, kBulletRuleCount, fields, problem) ||
        !ReadImage(fields.text[kBulletImage], bullet.image, problem)) {
        return Refuse(L, "Game.SpawnBullet", problem, "no bullet made");
    }
    // The numbers are narrowed to float only after ReadFields found them finite.
    bullet.x = static_cast<float>(fields.number[kBulletX]);
    bullet.y = static_cast<float>(fields.number[kBulletY]);
    bullet.vx = static_cast<float>(fields.number[kBulletVx]);
    bullet.vy = static_cast<float>(fields.number[kBulletVy]);
    lua_pushboolean(L, SpawnBulletNow(L, bullet) ? 1 : 0);
    return 1;
}

// ---- Patterns, alone and in waves

enum PatternField {
    // Shared by kPatternRules and kWaveRules; kPatternAt, index 8, exists only in the wave rules.
    kPatternKind,
    kPatternX,
    kPatternY,
    kPatternCount,
    kPatternSpeed,
    kPatternAngle,
    kPatternSpread,
    kPatternImage,
    kPatternAt,
};
// SpawnPattern reads the first eight; a wave reads all nine, with only "at"
// and "count" required.
const FieldRule kPatternRules[] = {
    {"kind", FieldKind::Text, true},      {"x", FieldKind::Number, true},
    {"y", FieldKind::Number, true},       {"count", FieldKind::Number, true},
    {"speed", FieldKind::Number, true},   {"angle", FieldKind::Number, false},
    {"spread", FieldKind::Number, false}, {"image", FieldKind::Text, false},
};
constexpr int kPatternRuleCount = sizeof kPatternRules / sizeof kPatternRules[0];
// Every key but count and at is optional in a wave; a left-out kind makes it an edge wave in
// MakePattern.
const FieldRule kWaveRules[] = {
    {"kind", FieldKind::Text, false},     {"x", FieldKind::Number, false},
    {"y", FieldKind::Number, false},      {"count", FieldKind::Number, true},
    {"speed", FieldKind::Number, false},  {"angle", FieldKind::Number, false},
    {"spread", FieldKind::Number, false}, {"image", FieldKind::Text, false},
    {"at", FieldKind::Number, true},
};
constexpr int kWaveRuleCount = sizeof kWaveRules / sizeof kWaveRules[0];

// Fills `pattern` from fields read by kPatternRules or kWaveRules; false with
// `problem` for a value out of range. `edge` allows the kind "edge", the
// default of a wave.
bool MakePattern(const Fields& fields, bool wave, PatternSpec& pattern, Problem& problem) {
    // kind can be null only for a wave, since SpawnPattern's rules require it; null means "edge".
    const char* kind = fields.text[kPatternKind];
    if (kind == nullptr || std::strcmp(kind, "edge") == 0) {
        pattern.kind = PatternKind::Edge;
    } else if (std::strcmp(kind, "ring") == 0) {
        pattern.kind = PatternKind::Ring;
    } else if (std::strcmp(kind, "aimed") == 0) {
        pattern.kind = PatternKind::Aimed;
    } else {
        Say(problem,
            wave ? "kind must be \"edge\", \"ring\" or \"aimed\", got \"%s\""
                 : "kind must be \"ring\" or \"aimed\", got \"%s\"",
            kind);
        return false;
    }
    // SpawnPattern refuses "edge", which is only a kind of wave.
    if (pattern.kind == PatternKind::Edge && !wave) {
        Say(problem, "kind must be \"ring\" or \"aimed\", got \"edge\" (a kind of wave)");
        return false;
    }
    // x and y are both given or both left out; {x = 10} alone is refused.
    if (fields.present[kPatternX] != fields.present[kPatternY]) {
        Say(problem, "x and y come together; only %s is given",
            fields.present[kPatternX] ? "x" : "y");
        return false;
    }
    // Without x and y, placed is false and x and y stay 0 from Fields.
    pattern.placed = fields.present[kPatternX];
    pattern.x = static_cast<float>(fields.number[kPatternX]);
    pattern.y = static_cast<float>(fields.number[kPatternY]);
    // count is required by both rule lists, so it is always present here.
    if (!CheckCount(fields.number[kPatternCount], problem)) {
        return false;
    }
    pattern.count = static_cast<int>(fields.number[kPatternCount]);
    // A left-out speed means gameSpeed; speed then stays 0 and is not range-checked.
    pattern.gameSpeed = !fields.present[kPatternSpeed];
    const double speed = fields.number[kPatternSpeed];
    if (fields.present[kPatternSpeed] && (speed < 0.0 || speed > 1e6)) {
        Say(problem, "speed must be from 0 to 1000000 pixels a second, got %.14g", speed);
        return false;
    }
    pattern.speed = static_cast<float>(speed);
    const double angle = fields.present[kPatternAngle] ? fields.number[kPatternAngle] : 0.0;
    // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
    pattern.angle = static_cast<float>(std::fmod(angle, 360.0));
    // The spread defaults to 30 degrees; both 0 and 360 are allowed.
    const double spread = fields.present[kPatternSpread] ? fields.number[kPatternSpread] : 30.0;
    if (spread < 0.0 || spread > 360.0) {
        Say(problem, "spread must be from 0 to 360 degrees, got %.14g", spread);
        return false;
    }
    pattern.spread = static_cast<float>(spread);
    // The image is looked up last, after every range check has passed.
    return ReadImage(fields.text[kPatternImage], pattern.image, problem);
}

// How many bullets the pattern made, or -1 after telling why none.
int SpawnPatternNow(lua_State* L, const PatternSpec& pattern) {
    std::string problem = kNoRound;
    RoundScripting* round = InstalledRoundScripting();
    // A negative result, from a missing round or from the round itself, means no bullet was made.
    const int made = round != nullptr ? round->SpawnPattern(pattern, problem) : -1;
    if (made < 0) {
        Tell(L, "Game.SpawnPattern", problem.c_str(), "no bullet made");
    } else if (made < pattern.count) {
        Tell(L, "Game.SpawnPattern", problem.c_str(), "fewer bullets were made than asked");
    }
    return made;
}

int SpawnPattern(lua_State* L) {
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SpawnPattern", "pattern", "a table");
    }
    Fields fields;
    Problem problem;
    PatternSpec pattern;
    if (!ReadFields(L, 1, kPatternRules, kPatternRuleCount, fields, problem) ||
        !MakePattern(fields, false, pattern, problem)) {
        // The true argument makes a refused pattern answer nil.
        return Refuse(L, "Game.SpawnPattern", problem, "no bullet made", true);
    }
    const int made = SpawnPatternNow(L, pattern);
    if (made < 0) {
        lua_pushnil(L);
    } else {
        lua_pushnumber(L, made);
    }
    return 1;
}

int ClearBullets(lua_State* L) {
    RoundScripting* round = InstalledRoundScripting();
    // Without a round nothing is cleared and 0 is answered.
    lua_pushnumber(L, round != nullptr ? round->ClearBullets() : 0);
    return 1;
}

// Checks that the table at index 1 is a list of `length` entries and nothing
// else; false with `problem` naming a key beyond the list.
bool IsPlainList(lua_State* L, std::size_t length, Problem& problem) {
    // Counts the keys that are whole numbers from 1 to length; any other key stops the walk at
    // once with its own message.
    std::size_t keys = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        // A key such as 0, 2.5 or one above length is not in the list.
        const bool inList = lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1 &&
                            lua_tonumber(L, -2) <= static_cast<lua_Number>(length) &&
                            lua_tonumber(L, -2) == std::floor(lua_tonumber(L, -2));
        if (!inList) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                Say(problem, "the list holds the key \"%s\"; entries go in a list, {{...}, {...}}",
                    lua_tostring(L, -2));
            } else if (lua_type(L, -2) == LUA_TNUMBER) {
                // Any other number key, such as 0, 2.5 or one past a nil, is told as a gap.
                Say(problem, "the list has a gap before entry [%.14g]", lua_tonumber(L, -2));
            } else {
                Say(problem, "the list holds a %s key", luaL_typename(L, -2));
            }
            lua_pop(L, 2);
            return false;
        }
        ++keys;
        lua_pop(L, 1);
    }
    // With every key in range, keys equals length unless the list has holes below the length
    // lua_objlen gave.
    return keys == length;
}

// Reads the list at index 1 into a block the interpreter owns (so nothing
// here needs freeing if a script error leaves): `read` fills entry i from the
// table at the top of the stack. Returns the entries, or null with `problem`.
template <typename Entry>
Entry* ReadList(lua_State* L, int most, int& count, Problem& problem,
                bool (*read)(lua_State* L, Entry& entry, Problem& problem)) {
    // The length is lua_objlen's border; a list longer than `most` is refused before any entry is
    // read, e.g. 10001 waves against kMaxPlannedWaves.
    const std::size_t length = lua_objlen(L, 1);
    if (length > static_cast<std::size_t>(most)) {
        Say(problem, "the list has %lu entries; at most %d are taken",
            static_cast<unsigned long>(length), most);
        return nullptr;
    }
    if (!IsPlainList(L, length, problem)) {
        return nullptr;
    }
    count = static_cast<int>(length);
    // The block is userdata that the interpreter frees. It stays on the stack until the calling
    // script function returns, and PlanWaves or PlanPackets copies the entries out before then.
    auto* entries = static_cast<Entry*>(lua_newuserdata(L, sizeof(Entry) * (length + 1)));
    for (int i = 0; i < count; ++i) {
        // Each entry is built before it is read, so its defaults (at 0, not placed) hold for the
        // fields left out.
        new (&entries[i]) Entry();
        // Pushes entry i + 1, which `read` finds at the top of the stack.
        lua_rawgeti(L, 1, i + 1);
        Problem inner;
        if (!lua_istable(L, -1)) {
            Say(problem, "entry %d must be a table, got %s", i + 1, luaL_typename(L, -1));
            return nullptr;
        }
        // The entry's own reason gets its position in front, e.g. "entry 3: count is missing".
        if (!read(L, entries[i], inner)) {
            Say(problem, "entry %d: %s", i + 1, inner.text);
            return nullptr;
        }
        lua_pop(L, 1);
    }
    return entries;
}

bool ReadWave(lua_State* L, WaveSpec& wave, Problem& problem) {
    Fields fields;
    // lua_gettop is the absolute index of the entry ReadList pushed, as ReadFields needs.
    if (!ReadFields(L, lua_gettop(L), kWaveRules, kWaveRuleCount, fields, problem) ||
        !MakePattern(fields, true, wave.pattern, problem)) {
        return false;
    }
    wave.at = fields.number[kPatternAt];
    // at is already finite from ReadFields, so only negatives are refused; there is no upper
    // bound.
    if (wave.at < 0.0) {
        Say(problem, "at must be 0 or more seconds, got %.14g", wave.at);
        return false;
    }
    // Because kind defaults to edge, a wave {at = 1, count = 5, x = 10, y = 20} is refused until
    // it names "ring" or "aimed".
    if (wave.pattern.kind == PatternKind::Edge &&
        (wave.pattern.placed || fields.present[kPatternAngle] || fields.present[kPatternSpread])) {
        Say(problem,
            "an edge wave comes from round the window: x, y, angle and spread are "
            "for rings and aimed waves");
        return false;
    }
    return true;
}

int SetWaves(lua_State* L) {
    // nil or no argument brings back the built-in waves from the next round and always answers
    // true.
    if (lua_isnoneornil(L, 1)) {
        RestoreBuiltInWaves();
        lua_pushboolean(L, 1);
        return 1;
    }
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SetWaves", "waves", "a table or nil");
    }
    int count = 0;
    Problem problem;
    const WaveSpec* waves = ReadList<WaveSpec>(L, kMaxPlannedWaves, count, problem, ReadWave);
    if (waves == nullptr) {
        return Refuse(L, "Game.SetWaves", problem, "the waves are unchanged");
    }
    // Summed in a double so that up to 10000 counts cannot overflow an int; e.g. three waves of
    // 400000 make 1200000, over kMaxPlannedBullets, and the whole list is refused.
    double bullets = 0.0;
    for (int i = 0; i < count; ++i) {
        bullets += waves[i].pattern.count;
    }
    if (bullets > kMaxPlannedBullets) {
        Say(problem, "the waves hold %.0f bullets together; at most %d are taken", bullets,
            kMaxPlannedBullets);
        return Refuse(L, "Game.SetWaves", problem, "the waves are unchanged");
    }
    // Only a fully valid list reaches the plan; any refusal leaves the previous plan in effect.
    PlanWaves(waves, count);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- Packets

enum PacketField { kPacketX, kPacketY, kPacketAt };
// The indices match PacketField; SpawnPacket reads only these two, and both are required.
const FieldRule kPacketRules[] = {
    {"x", FieldKind::Number, true},
    {"y", FieldKind::Number, true},
};
// For a planned packet, x and y are optional together and at is required.
const FieldRule kPlannedPacketRules[] = {
    {"x", FieldKind::Number, false},
    {"y", FieldKind::Number, false},
    {"at", FieldKind::Number, true},
};

bool SpawnPacketNow(lua_State* L, float x, float y) {
    std::string problem = kNoRound;
    RoundScripting* round = InstalledRoundScripting();
    if (round != nullptr && round->SpawnPacket(x, y, problem)) {
        return true;
    }
    Tell(L, "Game.SpawnPacket", problem.c_str(), "no packet made");
    return false;
}

int SpawnPacket(lua_State* L) {
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SpawnPacket", "packet", "a table");
    }
    Fields fields;
    Problem problem;
    // 2 is the size of kPacketRules, so an "at" key is refused here as unknown.
    if (!ReadFields(L, 1, kPacketRules, 2, fields, problem)) {
        return Refuse(L, "Game.SpawnPacket", problem, "no packet made");
    }
    const bool made = SpawnPacketNow(L, static_cast<float>(fields.number[kPacketX]),
                                     static_cast<float>(fields.number[kPacketY]));
    lua_pushboolean(L, made ? 1 : 0);
    return 1;
}

bool ReadPlannedPacket(lua_State* L, PacketSpec& packet, Problem& problem) {
    Fields fields;
    // 3 rules: x, y and at, matching kPacketAt.
    if (!ReadFields(L, lua_gettop(L), kPlannedPacketRules, 3, fields, problem)) {
        return false;
    }
    // A packet with neither x nor y is left unplaced, to be put at a random place; giving only one
    // of them is refused.
    if (fields.present[kPacketX] != fields.present[kPacketY]) {
        Say(problem, "x and y come together; only %s is given",
            fields.present[kPacketX] ? "x" : "y");
        return false;
    }
    packet.at = fields.number[kPacketAt];
    if (packet.at < 0.0) {
        Say(problem, "at must be 0 or more seconds, got %.14g", packet.at);
        return false;
    }
    packet.placed = fields.present[kPacketX];
    packet.x = static_cast<float>(fields.number[kPacketX]);
    packet.y = static_cast<float>(fields.number[kPacketY]);
    return true;
}

int SetPackets(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        RestoreBuiltInPackets();
        lua_pushboolean(L, 1);
        return 1;
    }
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SetPackets", "packets", "a table or nil");
    }
    int count = 0;
    Problem problem;
    const PacketSpec* packets =
        ReadList<PacketSpec>(L, kMaxPlannedPackets, count, problem, ReadPlannedPacket);
    if (packets == nullptr) {
        return Refuse(L, "Game.SetPackets", problem, "the packets are unchanged");
    }
    PlanPackets(packets, count);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- The player

int GetPlayer(lua_State* L) {
    const RoundScripting* round = InstalledRoundScripting();
    // Without a round the problem is told and nil is answered, not a table of zeros.
    if (round == nullptr) {
        Tell(L, "Game.GetPlayer", kNoRound, "nil returned");
        lua_pushnil(L);
        return 1;
    }
    const PlayerFacts player = round->GetPlayer();
    // The table has three keys: x, y, and life pushed as a string.
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, player.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, player.y);
    lua_setfield(L, -2, "y");
    lua_pushstring(L, player.life);
    lua_setfield(L, -2, "life");
    return 1;
}

bool PlacePlayer(lua_State* L, lua_Number x, lua_Number y) {
    std::string problem = kNoRound;
    // Finiteness is checked first, so NaN or infinity is told even when no round exists.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        problem = "x and y must be finite numbers";
    } else if (RoundScripting* round = InstalledRoundScripting()) {
        // The round may refuse and write its own reason into problem.
        if (round->SetPlayerPosition(static_cast<float>(x), static_cast<float>(y), problem)) {
            return true;
        }
    }
    Tell(L, "Game.SetPlayerPosition", problem.c_str(), "the player stays");
    return false;
}

int SetPlayerPosition(lua_State* L) {
    // A non-number is handled by util::CheckNumberArg before anything else runs.
    const lua_Number x = util::CheckNumberArg(L, 1, "Game.SetPlayerPosition", "x");
    const lua_Number y = util::CheckNumberArg(L, 2, "Game.SetPlayerPosition", "y");
    lua_pushboolean(L, PlacePlayer(L, x, y) ? 1 : 0);
    return 1;
}

// ---- The screens' flow

bool EndRoundNow(lua_State* L) {
    std::string problem = kNoRound;
    RoundScripting* round = InstalledRoundScripting();
    if (round != nullptr && round->EndRound(problem)) {
        return true;
    }
    Tell(L, "Game.EndRound", problem.c_str(), "nothing changed");
    return false;
}

int EndRound(lua_State* L) {
    lua_pushboolean(L, EndRoundNow(L) ? 1 : 0);
    return 1;
}

bool ShowTitleNow(lua_State* L) {
    RoundControl* control = InstalledRoundControl();
    // On refusal the message says the title screen follows only the fail screen and names the
    // current screen from GetRoundFacts.
    if (control != nullptr && control->RequestTitle()) {
        return true;
    }
    // Without a control, a default RoundFacts supplies the screen name.
    const RoundFacts facts = control != nullptr ? control->GetRoundFacts() : RoundFacts();
    Tell(L, "Game.ShowTitle",
         (std::string("the title screen follows the fail screen only, and this is the ") +
          facts.screen + " screen")
             .c_str(),
         "nothing changed");
    return false;
}

int ShowTitle(lua_State* L) {
    lua_pushboolean(L, ShowTitleNow(L) ? 1 : 0);
    return 1;
}

// Shared by Pause and Resume; `function` names the caller in the message.
bool SetPausedNow(lua_State* L, bool paused, const char* function) {
    std::string problem = kNoRound;
    RoundScripting* round = InstalledRoundScripting();
    if (round != nullptr && round->SetPaused(paused, problem)) {
        return true;
    }
    Tell(L, function, problem.c_str(), "nothing changed");
    return false;
}

int Pause(lua_State* L) {
    lua_pushboolean(L, SetPausedNow(L, true, "Game.Pause") ? 1 : 0);
    return 1;
}

int Resume(lua_State* L) {
    lua_pushboolean(L, SetPausedNow(L, false, "Game.Resume") ? 1 : 0);
    return 1;
}

}  // namespace

const luaL_Reg kRoundScriptLib[] = {
    {"SpawnBullet", SpawnBullet},
    {"SpawnPattern", SpawnPattern},
    {"ClearBullets", ClearBullets},
    {"SetWaves", SetWaves},
    {"SpawnPacket", SpawnPacket},
    {"SetPackets", SetPackets},
    {"GetPlayer", GetPlayer},
    {"SetPlayerPosition", SetPlayerPosition},
    {"EndRound", EndRound},
    {"ShowTitle", ShowTitle},
    {"Pause", Pause},
    {"Resume", Resume},
    {nullptr, nullptr},
};
