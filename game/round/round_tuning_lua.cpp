/*
 * Script functions for groups of tagged bullets and for tuning the player's hitbox, speed and the
 * time scale, listed in kRoundTuningLib. Each validates its arguments first: a wrong type raises
 * the usual argument error, while an out-of-range value is reported with Tell and answered with
 * nil. Checked plain values then go to the active RoundScript through a small helper; with no
 * RoundScript, counts and changes answer 0, reads answer an empty list and tuning answers nil.
 * ReadBehaviour, also exported, checks the optional behaviour keys of a bullet table already read
 * by ReadTable, starting at an offset the caller gives into its arrays.
 */
#include "game/round/round_tuning_lua.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/round/bullet_groups.h"
#include "game/round/round.h"
#include "game/round/round_script.h"
#include "util/lua_base.h"
#include "util/report.h"

// The longjmp rule, as in round_lua.cpp: script values are read with only
// plain data in the frames; strings are built only in the helpers that tell
// and act, which make no call that can raise.

namespace {

// Offsets from `first` into the caller's read fields; the order must match the caller's key list,
// since ReadBehaviour indexes present, number and text by first plus these values.
enum BehaviourField { kAccel, kTurn, kLife, kTag, kRadius, kFace, kColor, kScale };

// The reason TuneNow keeps when no RoundScript exists; a refusal from InPlay overwrites it.
const char kNoRound[] = "the game has made no round yet";

// The largest magnitudes scripts may pass; each is checked before the value is narrowed to float.
constexpr double kMostAccel = 1e6;    // pixels a second squared
constexpr double kMostTurn = 36000;   // degrees a second
constexpr double kLongestLife = 1e6;  // seconds
constexpr double kLargestRadius = 1000;
constexpr double kLargestScale = 100;
constexpr double kFastest = 1e6;  // pixels a second, as a pattern's speed
constexpr double kFastestPlayer = 10000;
// Round::kSlowestTime and kFastestTime, as told.
constexpr double kSlowestTime = 0.05;
constexpr double kFastestTime = 4.0;
// GetBullets may ask for at most the round's bullet capacity; kDefaultRead is used when max is
// omitted.
constexpr int kMostRead = Round::kMaxBullets;
constexpr int kDefaultRead = 1000;

void Tell(lua_State* L, const char* function, const char* problem, const char* outcome) {
    // For example "Game.SetBullets: speed must be from 0 to 1000000 pixels a second, got -3; no
    // bullet changed".
    util::ReportOnce(L, std::string(function) + ": " + problem + "; " + outcome);
}

bool InRange(double value, double low, double high, const char* what, const char* unit,
             TableProblem& problem) {
    // Inclusive at both ends; %.14g prints 1e6 as 1000000 in the message.
    if (value < low || value > high) {
        Say(problem, "%s must be from %.14g to %.14g%s, got %.14g", what, low, high, unit, value);
        return false;
    }
    return true;
}

// Reads {r, g, b [, a]} at the top of the stack into `color`.
bool ReadColorAtTop(lua_State* L, unsigned char color[4], TableProblem& problem) {
    const int at = lua_gettop(L);
    const std::size_t length = lua_objlen(L, at);
    // Only three or four entries that IsPlainList accepts are read below; anything else is refused
    // with the entry count.
    if ((length != 3 && length != 4) || !IsPlainList(L, at, length, problem)) {
        Say(problem,
            "color must be a list {r, g, b [, a]} of numbers from 0 to 255, got %lu entries",
            static_cast<unsigned long>(length));
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        lua_rawgeti(L, at, static_cast<int>(i + 1));
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        // A non-number becomes -1 so it fails the range test too; the pop comes before any early
        // return, so the stack is back to the color table.
        const double value = number ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        // The negated in-range test also refuses a NaN entry.
        if (!number || !(value >= 0.0 && value <= 255.0)) {
            if (number) {
                Say(problem, "color entry %lu must be from 0 to 255, got %.14g",
                    static_cast<unsigned long>(i + 1), value);
            } else {
                Say(problem, "color entry %lu must be a number from 0 to 255",
                    static_cast<unsigned long>(i + 1));
            }
            return false;
        }
        // Rounds to nearest, half away from zero, so 127.5 becomes 128.
        color[i] = static_cast<unsigned char>(std::lround(value));
    }
    if (length == 3) {
        // Three entries mean fully opaque.
        color[3] = 255;
    }
    return true;
}

bool ReadColor(lua_State* L, int index, unsigned char color[4], TableProblem& problem) {
    // A raw get, so metamethods on the table are not run; the pop restores the stack whether or
    // not the read succeeded.
    lua_pushliteral(L, "color");
    lua_rawget(L, index);
    const bool read = ReadColorAtTop(L, color, problem);
    lua_pop(L, 1);
    return read;
}

// "spin" or "flight" into `flight`.
bool ReadFace(const char* face, bool& flight, TableProblem& problem) {
    if (std::strcmp(face, "spin") == 0 || std::strcmp(face, "flight") == 0) {
        // Only the two exact strings get here, so the first letter tells them apart.
        flight = face[0] == 'f';
        return true;
    }
    // %.64s echoes at most 64 bytes of the given text.
    Say(problem, "face must be \"spin\" or \"flight\", got \"%.64s\"", face);
    return false;
}

}  // namespace

// Each present key is checked and written to `behaviour` in turn; the first failure returns false
// with earlier keys already written, so on false `behaviour` may mix new and old values.
bool ReadBehaviour(lua_State* L, int index, const TableValues& fields, int first,
                   BulletBehaviour& behaviour, TableProblem& problem) {
    const bool* present = fields.present + first;
    const double* number = fields.number + first;
    const char* const* text = fields.text + first;
    if (present[kAccel]) {
        if (!InRange(number[kAccel], -kMostAccel, kMostAccel, "accel", " pixels a second squared",
                     problem)) {
            return false;
        }
        behaviour.accel = static_cast<float>(number[kAccel]);
    }
    if (present[kTurn]) {
        if (!InRange(number[kTurn], -kMostTurn, kMostTurn, "turn", " degrees a second", problem)) {
            return false;
        }
        behaviour.turn = static_cast<float>(number[kTurn]);
    }
    if (present[kLife]) {
        // The negated test refuses 0, negatives and NaN; life must be above 0 and at most
        // kLongestLife.
        if (!(number[kLife] > 0.0) || number[kLife] > kLongestLife) {
            Say(problem, "life must be more than 0 and at most %.14g seconds, got %.14g",
                kLongestLife, number[kLife]);
            return false;
        }
        behaviour.life = static_cast<float>(number[kLife]);
    }
    if (present[kTag]) {
        // The length comes from the Lua string itself; strlen stops at the first NUL, so "ab\0c"
        // (4 bytes, strlen 2) is refused.
        lua_pushliteral(L, "tag");
        lua_rawget(L, index);
        const std::size_t length = lua_objlen(L, -1);
        lua_pop(L, 1);
        if (length == 0 || length > static_cast<std::size_t>(kMaxBulletTag) ||
            std::strlen(text[kTag]) != length) {
            Say(problem, "tag must be a string of 1 to %d bytes without NUL, got %lu bytes",
                kMaxBulletTag, static_cast<unsigned long>(length));
            return false;
        }
        // Copies the terminator too, length + 1 bytes with length at most kMaxBulletTag.
        std::memcpy(behaviour.tag, text[kTag], length + 1);
    }
    if (present[kRadius]) {
        if (!InRange(number[kRadius], 0.0, kLargestRadius, "radius", " pixels", problem)) {
            return false;
        }
        behaviour.radius = static_cast<float>(number[kRadius]);
    }
    if (present[kFace] && !ReadFace(text[kFace], behaviour.faceFlight, problem)) {
        return false;
    }
    if (present[kColor]) {
        if (!ReadColor(L, index, behaviour.color, problem)) {
            return false;
        }
        // Records that a color was given, alongside the color bytes themselves.
        behaviour.colored = true;
    }
    if (present[kScale]) {
        if (!InRange(number[kScale], 0.0, kLargestScale, "scale", "", problem)) {
            return false;
        }
        behaviour.scale = static_cast<float>(number[kScale]);
    }
    return true;
}

namespace {

// ---- Groups

// The tag at argument `arg`: a string, or nil/none when `optional`. Raises
// the argument error for anything else.
const char* TagArg(lua_State* L, int arg, const char* function, bool optional) {
    // On optional calls a missing or nil tag means all bullets, passed on as "".
    if (optional && lua_isnoneornil(L, arg)) {
        return "";
    }
    // Only a string passes, so a number is refused here even though Lua could turn it into a
    // string.
    if (lua_type(L, arg) != LUA_TSTRING) {
        util::ArgError(L, arg, function, "tag", optional ? "a string or nil" : "a string");
        return nullptr;
    }
    return lua_tostring(L, arg);
}

// No round script means no bullets: 0.
int CountBulletsNow(const char* tag) {
    const RoundScript* round = RoundScript::Active();
    return round != nullptr ? round->CountBullets(tag) : 0;
}

int CountBullets(lua_State* L) {
    const char* tag = TagArg(L, 1, "Game.CountBullets", true);
    lua_pushnumber(L, CountBulletsNow(tag));
    return 1;
}

enum ChangeField {
    kChangeSpeed,
    kChangeAngle,
    kChangeVx,
    kChangeVy,
    kChangeAccel,
    kChangeTurn,
    kChangeColor,
    kChangeFace,
    kChangeAim,
};
// Order must match ChangeField, since MakeChanges indexes the read fields by those values.
const TableKey kChangeRules[] = {
    {"speed", KeyKind::Number}, {"angle", KeyKind::Number}, {"vx", KeyKind::Number},
    {"vy", KeyKind::Number},    {"accel", KeyKind::Number}, {"turn", KeyKind::Number},
    {"color", KeyKind::Table},  {"face", KeyKind::Text},    {"aim", KeyKind::Boolean},
};
constexpr int kChangeRuleCount = sizeof kChangeRules / sizeof kChangeRules[0];

bool MakeChanges(lua_State* L, const TableValues& fields, BulletChanges& changes,
                 TableProblem& problem) {
    const bool* present = fields.present;
    const double* number = fields.number;
    // vx/vy and speed/angle are two ways to set the velocity; mixing them is refused before any
    // range check.
    if ((present[kChangeVx] || present[kChangeVy]) &&
        (present[kChangeSpeed] || present[kChangeAngle])) {
        Say(problem, "vx and vy set the velocity whole; speed and angle go without them");
        return false;
    }
    if (present[kChangeSpeed]) {
        if (!InRange(number[kChangeSpeed], 0.0, kFastest, "speed", " pixels a second", problem)) {
            return false;
        }
        changes.hasSpeed = true;
        changes.speed = static_cast<float>(number[kChangeSpeed]);
    }
    if (present[kChangeAngle]) {
        changes.hasAngle = true;
        // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
        changes.angle = static_cast<float>(std::fmod(number[kChangeAngle], 360.0));
    }
    const double fastest = kFastest;
    if (present[kChangeVx]) {
        if (!InRange(number[kChangeVx], -fastest, fastest, "vx", " pixels a second", problem)) {
            return false;
        }
        changes.hasVx = true;
        changes.vx = static_cast<float>(number[kChangeVx]);
    }
    if (present[kChangeVy]) {
        if (!InRange(number[kChangeVy], -fastest, fastest, "vy", " pixels a second", problem)) {
            return false;
        }
        changes.hasVy = true;
        changes.vy = static_cast<float>(number[kChangeVy]);
    }
    if (present[kChangeAccel]) {
        if (!InRange(number[kChangeAccel], -kMostAccel, kMostAccel, "accel",
                     " pixels a second squared", problem)) {
            return false;
        }
        changes.hasAccel = true;
        changes.accel = static_cast<float>(number[kChangeAccel]);
    }
    if (present[kChangeTurn]) {
        if (!InRange(number[kChangeTurn], -kMostTurn, kMostTurn, "turn", " degrees a second",
                     problem)) {
            return false;
        }
        changes.hasTurn = true;
        changes.turn = static_cast<float>(number[kChangeTurn]);
    }
    if (present[kChangeFace]) {
        if (!ReadFace(fields.text[kChangeFace], changes.faceFlight, problem)) {
            return false;
        }
        changes.hasFace = true;
    }
    if (present[kChangeColor]) {
        lua_pushliteral(L, "color");
        // The changes table is always argument 2 here, as MakeChanges is called only from
        // SetBullets.
        lua_rawget(L, 2);
        const bool read = ReadColorAtTop(L, changes.color, problem);
        lua_pop(L, 1);
        if (!read) {
            return false;
        }
        changes.hasColor = true;
    }
    if (present[kChangeAim]) {
        lua_pushliteral(L, "aim");
        lua_rawget(L, 2);
        // Read again from the table with Lua truthiness, so aim = false is accepted alongside
        // angle, vx or vy and only a true aim conflicts with them.
        changes.aim = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        if (changes.aim && (present[kChangeAngle] || present[kChangeVx] || present[kChangeVy])) {
            Say(problem, "aim turns the bullets toward the player; angle, vx and vy go without it");
            return false;
        }
    }
    return true;
}

int ChangeBulletsNow(const char* tag, const BulletChanges& changes) {
    RoundScript* round = RoundScript::Active();
    return round != nullptr ? round->ChangeBullets(tag, changes) : 0;
}

// A bad tag or a non-table raises; a bad entry is reported and answered with nil, and every check
// ends before ChangeBulletsNow, so no bullet is changed then.
int SetBullets(lua_State* L) {
    const char* tag = TagArg(L, 1, "Game.SetBullets", false);
    if (!lua_istable(L, 2)) {
        return util::ArgError(L, 2, "Game.SetBullets", "changes", "a table");
    }
    TableValues fields;
    TableProblem problem;
    BulletChanges changes;
    if (!ReadTable(L, 2, kChangeRules, kChangeRuleCount, fields, problem) ||
        !MakeChanges(L, fields, changes, problem)) {
        Tell(L, "Game.SetBullets", problem.text, "no bullet changed");
        lua_pushnil(L);
        return 1;
    }
    lua_pushnumber(L, ChangeBulletsNow(tag, changes));
    return 1;
}

// The bullets Game.GetBullets read last; kept out of the call's frame, which
// may be left by a memory error while the list is made.
std::vector<BulletState>& ReadBuffer() {
    // Reused across calls and cleared at the start of each read, so it keeps its capacity after a
    // large read.
    static std::vector<BulletState> buffer;
    return buffer;
}

std::size_t ReadBulletsNow(const char* tag, int most) {
    std::vector<BulletState>& buffer = ReadBuffer();
    buffer.clear();
    if (const RoundScript* round = RoundScript::Active()) {
        // By this point `most` is a whole number from 0 to kMostRead, so the cast is exact.
        round->ReadBullets(tag, static_cast<std::size_t>(most), buffer);
    }
    return buffer.size();
}

void SetNumber(lua_State* L, const char* key, float value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

int GetBullets(lua_State* L) {
    const char* tag = TagArg(L, 1, "Game.GetBullets", false);
    double most = kDefaultRead;
    if (!lua_isnoneornil(L, 2)) {
        most = util::CheckNumberArg(L, 2, "Game.GetBullets", "max");
        // Refuses negatives, values above kMostRead, NaN and fractions; 2.5 fails the floor test.
        if (!(most >= 0.0 && most <= kMostRead) || most != std::floor(most)) {
            TableProblem problem;
            Say(problem, "max must be a whole number from 0 to %d, got %.14g", kMostRead, most);
            Tell(L, "Game.GetBullets", problem.text, "nil returned");
            lua_pushnil(L);
            return 1;
        }
    }
    const std::size_t count = ReadBulletsNow(tag, static_cast<int>(most));
    // The buffer is not touched again until the next read, so the loop below can read it while it
    // builds tables.
    const BulletState* bullets = ReadBuffer().data();
    lua_createtable(L, static_cast<int>(count), 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is {x, y, vx, vy}, stored at 1-based index i + 1 of the outer list.
        lua_createtable(L, 0, 4);
        SetNumber(L, "x", bullets[i].x);
        SetNumber(L, "y", bullets[i].y);
        SetNumber(L, "vx", bullets[i].vx);
        SetNumber(L, "vy", bullets[i].vy);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// ---- The player and time

enum class Tuning { Hitbox, Speed, TimeScale };

bool TuneNow(lua_State* L, Tuning tuning, float value, float& inEffect, const char* function) {
    // Starts as the no-round reason so the report reads correctly when no RoundScript exists.
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    if (round != nullptr) {
        const bool done =
            tuning == Tuning::Hitbox  ? round->SetPlayerHitbox(value, inEffect, problem)
            : tuning == Tuning::Speed ? round->SetPlayerSpeed(value, inEffect, problem)
                                      : round->SetTimeScale(value, inEffect, problem);
        if (done) {
            return true;
        }
    }
    Tell(L, function, problem.c_str(), "nothing changed");
    return false;
}

// A call of one optional number from `low` to `high`; none for the default.
int Tune(lua_State* L, Tuning tuning, const char* function, const char* name, double low,
         double high, const char* unit) {
    // -1 asks for the default, as a value below 0 does in RoundScript's tuning calls; a given
    // number is range-checked first, so -1 only reaches it when the argument is absent.
    double value = -1.0;
    if (!lua_isnoneornil(L, 1)) {
        value = util::CheckNumberArg(L, 1, function, name);
        // The negated test also refuses NaN.
        if (!(value >= low && value <= high)) {
            TableProblem problem;
            Say(problem, "%s must be from %.14g to %.14g%s, got %.14g", name, low, high, unit,
                value);
            Tell(L, function, problem.text, "nothing changed");
            lua_pushnil(L);
            return 1;
        }
    }
    float inEffect = 0.0f;
    if (!TuneNow(L, tuning, static_cast<float>(value), inEffect, function)) {
        lua_pushnil(L);
        return 1;
    }
    // Answers the value in effect after the call, which can differ from the one asked: with no
    // argument it is the default.
    lua_pushnumber(L, inEffect);
    return 1;
}

int SetPlayerHitbox(lua_State* L) {
    return Tune(L, Tuning::Hitbox, "Game.SetPlayerHitbox", "radius", 0.0, kLargestRadius,
                " pixels");
}

int SetPlayerSpeed(lua_State* L) {
    return Tune(L, Tuning::Speed, "Game.SetPlayerSpeed", "pixelsPerSecond", 0.0, kFastestPlayer,
                " pixels a second");
}

int SetTimeScale(lua_State* L) {
    // These bounds copy the round's slowest and fastest time scales, as kSlowestTime and
    // kFastestTime above say.
    return Tune(L, Tuning::TimeScale, "Game.SetTimeScale", "scale", kSlowestTime, kFastestTime, "");
}

}  // namespace

// The list ends with a null pair, as luaL_Reg lists require.
const luaL_Reg kRoundTuningLib[] = {
    {"CountBullets", CountBullets},
    {"SetBullets", SetBullets},
    {"GetBullets", GetBullets},
    {"SetPlayerHitbox", SetPlayerHitbox},
    {"SetPlayerSpeed", SetPlayerSpeed},
    {"SetTimeScale", SetTimeScale},
    {nullptr, nullptr},
};
