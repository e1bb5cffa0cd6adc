// The game's events and its own functions of the table "Game", declared and
// added before any test runs, as the game's main does before its first
// script.
#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "game/records/records_lua.h"
#include "game/round/round_lua.h"
#include "game/round/round_score_lua.h"
#include "game/round/round_tuning_lua.h"
#include "game/screens/script_events.h"
#include "game/screens/world_lua.h"
#include "game/settings/config_lua.h"

namespace {

class GameLibraries : public testing::Environment {
public:
    void SetUp() override {
        DeclareScriptEvents();
        ScriptManager::AddLibrary("Game", kConfigLib);
        ScriptManager::AddLibrary("Game", kRecordsLib);
        ScriptManager::AddLibrary("Game", kRoundLib);
        ScriptManager::AddLibrary("Game", kRoundScoreLib);
        ScriptManager::AddLibrary("Game", kRoundTuningLib);
        ScriptManager::AddLibrary("Game", kWorldLib);
    }
};

// The test framework owns and deletes the environments it is given.
testing::Environment* const kGameLibraries = testing::AddGlobalTestEnvironment(new GameLibraries);

}  // namespace
