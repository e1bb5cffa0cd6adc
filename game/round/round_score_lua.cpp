#include "game/round/round_score_lua.h"

#include <cmath>
#include <optional>
#include <string>

#include "game/round/round_score.h"
#include "game/round/round_script.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// Tells the refusal with the script's position; strings are built here, not
// in the frame of the native function, whose destructors a script error
// would skip.
void TellRefusal(lua_State* L, const char* problem) {
    util::ReportOnce(L, std::string("Game.SetScore: ") + problem + "; the score is unchanged");
}

// Whether a round is in play; tells why not.
bool RoundInPlay(lua_State* L) {
    std::string problem = "the game has made no round yet";
    const RoundScript* round = RoundScript::Active();
    if (round != nullptr && round->InPlay(problem)) {
        return true;
    }
    TellRefusal(L, problem.c_str());
    return false;
}

bool SetScoreNow(lua_State* L, lua_Number score) {
    if (!std::isfinite(score)) {
        TellRefusal(L, "the score must be a finite number");
        return false;
    }
    return RoundInPlay(L) && SetRoundScore(score);
}

int SetScore(lua_State* L) {
    const lua_Number score = util::CheckNumberArg(L, 1, "Game.SetScore", "score");
    lua_pushboolean(L, SetScoreNow(L, score) ? 1 : 0);
    return 1;
}

int GetScore(lua_State* L) {
    const std::optional<double> score = RoundScore();
    if (score.has_value()) {
        lua_pushnumber(L, *score);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

}  // namespace

const luaL_Reg kRoundScoreLib[] = {
    {"SetScore", SetScore},
    {"GetScore", GetScore},
    {nullptr, nullptr},
};
