/*
 * Implements the round's script functions in two stages. Each entry point first checks the
 * argument's type and reads the table against a fixed rule list into TableValues. It then converts
 * and range-checks the values into plain BulletLaunch, PatternLaunch, PacketLook or planned-list
 * structs, using only plain data in these frames. Only after that does a …Now helper look up
 * RoundScript::Active, build strings and report any refusal through Tell. Wave and packet lists go
 * to the round plan instead of a live round, and kRoundLib exports everything.
 */
#include "game/round/round_lua.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/resources/image_mgr.h"
#include "engine/script/table_reader.h"
#include "game/round/round.h"
#include "game/round/round_plan.h"
#include "game/round/round_script.h"
#include "game/round/round_tuning_lua.h"
#include "util/lua_base.h"
#include "util/report.h"

// The longjmp rule: script values are read (which may raise a script error)
// with only plain data in the frames, into fixed structs and a fixed buffer
// for the reason of a refusal. Strings are built only in the helpers that
// tell and act, which make no call that can raise.

namespace {

// A count of bullets: a whole number from 0 to the round's most.
bool CheckCount(double value, TableProblem& problem) {
    // A NaN fails the floor comparison and is refused too. For example, 2.5 is refused because
    // floor gives 2, and -1 is refused by the lower bound.
    if (value < 0.0 || value > Round::kMaxBullets || value != std::floor(value)) {
        Say(problem, "count must be a whole number from 0 to %d, got %.14g", Round::kMaxBullets,
            value);
        return false;
    }
    return true;
}

const Picture* FindImageNamed(const char* name) {
    return ImageManager::GetInstance().FindImage(name);
}

// The image of a bullet or pattern: null for the game's "bullet" (or no
// image given); false with `problem` for a name no image was loaded under.
bool ReadImage(const char* name, const Picture*& image, TableProblem& problem) {
    // The image is cleared first, so the default "bullet" name and an absent name both leave it
    // null.
    image = nullptr;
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
    // The message has the form "Game.SpawnBullet: <problem>; no bullet made".
    util::ReportOnce(L, std::string(function) + ": " + problem + "; " + outcome);
}

// Refuses: tells why and answers false (or nil).
int Refuse(lua_State* L, const char* function, const TableProblem& problem, const char* outcome,
           bool nil = false) {
    Tell(L, function, problem.text, outcome);
    // In this file only SpawnPattern asks for nil; the other functions answer false.
    if (nil) {
        lua_pushnil(L);
    } else {
        lua_pushboolean(L, 0);
    }
    return 1;
}

// This is the starting message of each …Now helper. It stays when no round is active; otherwise
// the round's own call may overwrite it.
const char kNoRound[] = "the game has made no round yet";

// ---- Bullets

enum BulletField { kBulletX, kBulletY, kBulletVx, kBulletVy, kBulletImage };
// The entries must stay in BulletField order because values are indexed by that enum. The
// behaviour keys follow, starting at kBulletImage + 1.
const TableKey kBulletRules[] = {
    {"x", KeyKind::Number, true},  {"y", KeyKind::Number, true},    {"vx", KeyKind::Number, true},
    {"vy", KeyKind::Number, true}, {"image", KeyKind::Text, false}, ZARVOK_BEHAVIOUR_KEYS,
};
// The count includes the behaviour keys that the macro expands to.
constexpr int kBulletRuleCount = sizeof kBulletRules / sizeof kBulletRules[0];

bool SpawnBulletNow(lua_State* L, const BulletLaunch& bullet) {
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    if (round != nullptr && round->SpawnBullet(bullet, problem)) {
        return true;
    }
    Tell(L, "Game.SpawnBullet", problem.c_str(), "no bullet made");
    return false;
}

int SpawnBullet(lua_State* L) {
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SpawnBullet", "bullet", "a table");
    }
    TableValues fields;
    TableProblem problem;
    BulletLaunch bullet;
    // The checks short-circuit, so `problem` holds the first failure only.
    if (!ReadTable(L, 1, kBulletRules, kBulletRuleCount, fields, problem) ||
        !ReadImage(fields.text[kBulletImage], bullet.image, problem) ||
        !ReadBehaviour(L, 1, fields, kBulletImage + 1, bullet.behaviour, problem)) {
        return Refuse(L, "Game.SpawnBullet", problem, "no bullet made");
    }
    // Coordinates are set only after every check passes, and the doubles are narrowed to float
    // here.
    bullet.x = static_cast<float>(fields.number[kBulletX]);
    bullet.y = static_cast<float>(fields.number[kBulletY]);
    bullet.vx = static_cast<float>(fields.number[kBulletVx]);
    bullet.vy = static_cast<float>(fields.number[kBulletVy]);
    // The round call and its std::string are kept in SpawnBulletNow, away from the frame that read
    // script values.
    lua_pushboolean(L, SpawnBulletNow(L, bullet) ? 1 : 0);
    return 1;
}

// ---- Patterns, alone and in waves

enum PatternField {
    // Both pattern rule tables index their values by this order. kPatternAt exists only in
    // kWaveRules.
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
// SpawnPattern reads the first eight and the behaviour's; a wave reads all
// nine and the behaviour's, with only "at" and "count" required.
const TableKey kPatternRules[] = {
    {"kind", KeyKind::Text, true},
    {"x", KeyKind::Number, true},
    {"y", KeyKind::Number, true},
    {"count", KeyKind::Number, true},
    {"speed", KeyKind::Number, true},
    {"angle", KeyKind::Number, false},
    {"spread", KeyKind::Number, false},
    {"image", KeyKind::Text, false},
    ZARVOK_BEHAVIOUR_KEYS,
};
// SpawnPattern requires kind, x, y, count and speed.
constexpr int kPatternRuleCount = sizeof kPatternRules / sizeof kPatternRules[0];
// Waves require only count and at. The behaviour keys start after "at", at kPatternAt + 1.
const TableKey kWaveRules[] = {
    {"kind", KeyKind::Text, false},     {"x", KeyKind::Number, false},
    {"y", KeyKind::Number, false},      {"count", KeyKind::Number, true},
    {"speed", KeyKind::Number, false},  {"angle", KeyKind::Number, false},
    {"spread", KeyKind::Number, false}, {"image", KeyKind::Text, false},
    {"at", KeyKind::Number, true},      ZARVOK_BEHAVIOUR_KEYS,
};
constexpr int kWaveRuleCount = sizeof kWaveRules / sizeof kWaveRules[0];

// Fills `pattern` from fields read by kPatternRules or kWaveRules; false with
// `problem` for a value out of range. `edge` allows the kind "edge", the
// default of a wave.
bool MakePattern(const TableValues& fields, bool wave, PatternLaunch& pattern,
                 TableProblem& problem) {
    // A null kind can only come from a wave, since SpawnPattern requires kind, and it falls to
    // Edge.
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
    // Edge is parsed first and refused here for SpawnPattern, so the message can point to waves.
    if (pattern.kind == PatternKind::Edge && !wave) {
        Say(problem, "kind must be \"ring\" or \"aimed\", got \"edge\" (a kind of wave)");
        return false;
    }
    // x and y must be given together or not at all. SpawnPattern requires both, so only a wave can
    // fail here.
    if (fields.present[kPatternX] != fields.present[kPatternY]) {
        Say(problem, "x and y come together; only %s is given",
            fields.present[kPatternX] ? "x" : "y");
        return false;
    }
    // When placed is false, x and y still get whatever values the fields hold, and `placed` tells
    // the round to ignore them.
    pattern.placed = fields.present[kPatternX];
    pattern.x = static_cast<float>(fields.number[kPatternX]);
    pattern.y = static_cast<float>(fields.number[kPatternY]);
    if (!CheckCount(fields.number[kPatternCount], problem)) {
        return false;
    }
    pattern.count = static_cast<int>(fields.number[kPatternCount]);
    // Without a speed the game's own speed is used, so the range check below applies only to a
    // given speed.
    pattern.gameSpeed = !fields.present[kPatternSpeed];
    const double speed = fields.number[kPatternSpeed];
    if (fields.present[kPatternSpeed] && (speed < 0.0 || speed > 1e6)) {
        Say(problem, "speed must be from 0 to 1000000 pixels a second, got %.14g", speed);
        return false;
    }
    pattern.speed = static_cast<float>(speed);
    const double angle = fields.present[kPatternAngle] ? fields.number[kPatternAngle] : 0.0;
    // fmod keeps the sign: 725 becomes 5 and -450 becomes -90.
    pattern.angle = static_cast<float>(std::fmod(angle, 360.0));
    // The spread defaults to 30 degrees, and both 0 and a full 360 are accepted.
    const double spread = fields.present[kPatternSpread] ? fields.number[kPatternSpread] : 30.0;
    if (spread < 0.0 || spread > 360.0) {
        Say(problem, "spread must be from 0 to 360 degrees, got %.14g", spread);
        return false;
    }
    pattern.spread = static_cast<float>(spread);
    // The image is read last, so a value out of range is reported before an unknown image name.
    return ReadImage(fields.text[kPatternImage], pattern.image, problem);
}

// How many bullets the pattern made, or -1 after telling why none.
int SpawnPatternNow(lua_State* L, const PatternLaunch& pattern) {
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    // Without a round the answer is -1, and the message stays kNoRound.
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
    TableValues fields;
    TableProblem problem;
    PatternLaunch pattern;
    if (!ReadTable(L, 1, kPatternRules, kPatternRuleCount, fields, problem) ||
        !MakePattern(fields, false, pattern, problem) ||
        !ReadBehaviour(L, 1, fields, kPatternImage + 1, pattern.behaviour, problem)) {
        // Refusals of SpawnPattern answer nil, not false, matching a failure to make any bullet.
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

// Without a round this answers 0 and tells nothing, unlike the other helpers.
int ClearBulletsNow(const char* tag) {
    RoundScript* round = RoundScript::Active();
    if (round == nullptr) {
        return 0;
    }
    // With no tag every bullet goes; otherwise only those carrying the tag.
    return tag == nullptr ? round->ClearBullets() : round->ClearBullets(tag);
}

int ClearBullets(lua_State* L) {
    const char* tag = nullptr;
    if (!lua_isnoneornil(L, 1)) {
        // lua_type is checked instead of converting, so a number tag raises the argument error
        // rather than becoming a string.
        if (lua_type(L, 1) != LUA_TSTRING) {
            return util::ArgError(L, 1, "Game.ClearBullets", "tag", "a string or nil");
        }
        tag = lua_tostring(L, 1);
    }
    lua_pushnumber(L, ClearBulletsNow(tag));
    return 1;
}

// Reads the table at the stack's top, where the list reader's current entry sits. The behaviour
// keys follow "at" in kWaveRules.
bool ReadWave(lua_State* L, PlannedWave& wave, TableProblem& problem) {
    TableValues fields;
    if (!ReadTable(L, lua_gettop(L), kWaveRules, kWaveRuleCount, fields, problem) ||
        !MakePattern(fields, true, wave.pattern, problem) ||
        !ReadBehaviour(L, lua_gettop(L), fields, kPatternAt + 1, wave.pattern.behaviour, problem)) {
        return false;
    }
    wave.at = fields.number[kPatternAt];
    if (wave.at < 0.0) {
        Say(problem, "at must be 0 or more seconds, got %.14g", wave.at);
        return false;
    }
    // An edge wave may still set count, speed, image and behaviour, but any of x, y, angle or
    // spread refuses it.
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
    // No argument or nil brings back the built-in waves for later rounds.
    if (lua_isnoneornil(L, 1)) {
        RestoreBuiltInWaves();
        lua_pushboolean(L, 1);
        return 1;
    }
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SetWaves", "waves", "a table or nil");
    }
    int count = 0;
    TableProblem problem;
    const PlannedWave* waves =
        ReadList<PlannedWave>(L, 1, kMaxPlannedWaves, count, problem, ReadWave);
    if (waves == nullptr) {
        return Refuse(L, "Game.SetWaves", problem, "the waves are unchanged");
    }
    // The total is summed over every wave in a double and checked against kMaxPlannedBullets,
    // which is separate from each wave's own count check.
    double bullets = 0.0;
    for (int i = 0; i < count; ++i) {
        bullets += waves[i].pattern.count;
    }
    if (bullets > kMaxPlannedBullets) {
        Say(problem, "the waves hold %.0f bullets together; at most %d are taken", bullets,
            kMaxPlannedBullets);
        return Refuse(L, "Game.SetWaves", problem, "the waves are unchanged");
    }
    // The plan is replaced only after every check has passed, so a refusal keeps the earlier
    // waves.
    PlanWaves(waves, count);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- Packets

enum PacketField { kPacketX, kPacketY, kPacketKind, kPacketImage, kPacketAt };
// kPacketRules has no "at". kPlannedPacketRules adds it at kPacketAt, and both tables are indexed
// by PacketField.
const TableKey kPacketRules[] = {
    {"x", KeyKind::Number, true},
    {"y", KeyKind::Number, true},
    {"kind", KeyKind::Text, false},
    {"image", KeyKind::Text, false},
};
const TableKey kPlannedPacketRules[] = {
    {"x", KeyKind::Number, false},   {"y", KeyKind::Number, false}, {"kind", KeyKind::Text, false},
    {"image", KeyKind::Text, false}, {"at", KeyKind::Number, true},
};

// The kind and image of a packet from its fields: a kind of at most
// kMaxPacketKind bytes, the name of a loaded image ("packet" is the game's).
bool ReadPacketLook(lua_State* L, int index, const TableValues& fields, PacketLook& look,
                    TableProblem& problem) {
    // The kind is fetched again raw to learn its byte length, which the C string in `fields`
    // cannot give.
    if (fields.present[kPacketKind]) {
        std::size_t length = 0;
        lua_pushstring(L, "kind");
        lua_rawget(L, index);
        const char* kind = lua_tolstring(L, -1, &length);
        // For example, a 65-byte kind is refused, while 64 bytes fit look.kind with its
        // terminator.
        if (length > static_cast<std::size_t>(kMaxPacketKind)) {
            lua_pop(L, 1);
            Say(problem, "kind must be at most %d bytes long, got %lu", kMaxPacketKind,
                static_cast<unsigned long>(length));
            return false;
        }
        // A kind holding a zero byte, such as "a\0b" (length 3), is refused because it would be
        // cut short as a C string.
        if (std::memchr(kind, '\0', length) != nullptr) {
            lua_pop(L, 1);
            Say(problem, "kind must not hold a zero byte");
            return false;
        }
        std::memcpy(look.kind, kind, length);
        look.kind[length] = '\0';
        look.hasKind = true;
        // Each path pops the fetched value, keeping the stack as ReadTable left it.
        lua_pop(L, 1);
    }
    const char* image = fields.text[kPacketImage];
    look.image = nullptr;
    // The default "packet" name and an absent name both leave the image null.
    if (image == nullptr || std::strcmp(image, "packet") == 0) {
        return true;
    }
    look.image = FindImageNamed(image);
    if (look.image == nullptr) {
        Say(problem, "no image named \"%s\" was loaded (ImageManager.LoadImage)", image);
        return false;
    }
    return true;
}

bool SpawnPacketNow(lua_State* L, float x, float y, const PacketLook& look) {
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    if (round != nullptr && round->SpawnPacket(x, y, look, problem)) {
        return true;
    }
    Tell(L, "Game.SpawnPacket", problem.c_str(), "no packet made");
    return false;
}

int SpawnPacket(lua_State* L) {
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SpawnPacket", "packet", "a table");
    }
    TableValues fields;
    TableProblem problem;
    PacketLook look;
    // The 4 is the entry count of kPacketRules.
    if (!ReadTable(L, 1, kPacketRules, 4, fields, problem) ||
        !ReadPacketLook(L, 1, fields, look, problem)) {
        return Refuse(L, "Game.SpawnPacket", problem, "no packet made");
    }
    const bool made = SpawnPacketNow(L, static_cast<float>(fields.number[kPacketX]),
                                     static_cast<float>(fields.number[kPacketY]), look);
    lua_pushboolean(L, made ? 1 : 0);
    return 1;
}

bool ReadPlannedPacket(lua_State* L, PlannedPacket& packet, TableProblem& problem) {
    TableValues fields;
    // The 5 is the entry count of kPlannedPacketRules.
    if (!ReadTable(L, lua_gettop(L), kPlannedPacketRules, 5, fields, problem) ||
        !ReadPacketLook(L, lua_gettop(L), fields, packet.look, problem)) {
        return false;
    }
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
    // A packet is placed only when both x and y were given; otherwise it takes a random place.
    packet.placed = fields.present[kPacketX];
    packet.x = static_cast<float>(fields.number[kPacketX]);
    packet.y = static_cast<float>(fields.number[kPacketY]);
    return true;
}

int SetPackets(lua_State* L) {
    // No argument or nil brings back the built-in packets. Packets have no total limit beyond the
    // list length.
    if (lua_isnoneornil(L, 1)) {
        RestoreBuiltInPackets();
        lua_pushboolean(L, 1);
        return 1;
    }
    if (!lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.SetPackets", "packets", "a table or nil");
    }
    int count = 0;
    TableProblem problem;
    const PlannedPacket* packets =
        ReadList<PlannedPacket>(L, 1, kMaxPlannedPackets, count, problem, ReadPlannedPacket);
    if (packets == nullptr) {
        return Refuse(L, "Game.SetPackets", problem, "the packets are unchanged");
    }
    PlanPackets(packets, count);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- The player

int GetPlayer(lua_State* L) {
    const RoundScript* round = RoundScript::Active();
    if (round == nullptr) {
        Tell(L, "Game.GetPlayer", kNoRound, "nil returned");
        lua_pushnil(L);
        return 1;
    }
    const PlayerFacts player = round->GetPlayer();
    // A table is preallocated for the three fields x, y and life.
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
    // Infinities and NaN are refused before a round is asked. Finite values are then narrowed to
    // float.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        problem = "x and y must be finite numbers";
    } else if (RoundScript* round = RoundScript::Active()) {
        if (round->SetPlayerPosition(static_cast<float>(x), static_cast<float>(y), problem)) {
            return true;
        }
    }
    Tell(L, "Game.SetPlayerPosition", problem.c_str(), "the player stays");
    return false;
}

int SetPlayerPosition(lua_State* L) {
    // A non-number raises the usual argument error here, while a non-finite number reaches
    // PlacePlayer and is refused there.
    const lua_Number x = util::CheckNumberArg(L, 1, "Game.SetPlayerPosition", "x");
    const lua_Number y = util::CheckNumberArg(L, 2, "Game.SetPlayerPosition", "y");
    lua_pushboolean(L, PlacePlayer(L, x, y) ? 1 : 0);
    return 1;
}

// ---- Ending and pausing

bool EndRoundNow(lua_State* L, bool cleared) {
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    if (round != nullptr && round->EndRound(problem, cleared)) {
        return true;
    }
    Tell(L, "Game.EndRound", problem.c_str(), "nothing changed");
    return false;
}

const TableKey kEndRules[] = {
    {"cleared", KeyKind::Boolean, false},
};

// Game.EndRound() or Game.EndRound{cleared = true}: without a table, or
// with cleared false, the round ends as a hit ends it.
int EndRound(lua_State* L) {
    // Accepts no argument, nil or a table. Anything else raises.
    if (!lua_isnoneornil(L, 1) && !lua_istable(L, 1)) {
        return util::ArgError(L, 1, "Game.EndRound", "how", "a table or nil");
    }
    bool cleared = false;
    if (lua_istable(L, 1)) {
        TableValues fields;
        TableProblem problem;
        // ReadTable checks the type of "cleared" and refuses unknown keys; the value itself is
        // then fetched raw.
        if (!ReadTable(L, 1, kEndRules, 1, fields, problem)) {
            return Refuse(L, "Game.EndRound", problem, "nothing changed");
        }
        lua_pushstring(L, "cleared");
        lua_rawget(L, 1);
        // An absent "cleared" reads as nil and so as false, ending the round as a hit does.
        cleared = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
    }
    lua_pushboolean(L, EndRoundNow(L, cleared) ? 1 : 0);
    return 1;
}

// The function name is a parameter so Pause and Resume can share this helper and its refusal text.
bool SetPausedNow(lua_State* L, bool paused, const char* function) {
    std::string problem = kNoRound;
    RoundScript* round = RoundScript::Active();
    if (round != nullptr && round->SetPaused(paused, problem)) {
        return true;
    }
    Tell(L, function, problem.c_str(), "nothing changed");
    return false;
}

int PauseRound(lua_State* L) {
    lua_pushboolean(L, SetPausedNow(L, true, "Game.Pause") ? 1 : 0);
    return 1;
}

int ResumeRound(lua_State* L) {
    lua_pushboolean(L, SetPausedNow(L, false, "Game.Resume") ? 1 : 0);
    return 1;
}

}  // namespace

// Ends with the {nullptr, nullptr} sentinel that Lua's registration lists require.
const luaL_Reg kRoundLib[] = {
    {"SpawnBullet", SpawnBullet},   {"SpawnPattern", SpawnPattern},
    {"ClearBullets", ClearBullets}, {"SetWaves", SetWaves},
    {"SpawnPacket", SpawnPacket},   {"SetPackets", SetPackets},
    {"GetPlayer", GetPlayer},       {"SetPlayerPosition", SetPlayerPosition},
    {"EndRound", EndRound},         {"Pause", PauseRound},
    {"Resume", ResumeRound},        {nullptr, nullptr},
};
