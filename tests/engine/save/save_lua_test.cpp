/*
 * Runs Lua chunks through RunLua that call Game.Save, Game.Load and Game.Keys on the process-wide
 * GameSaveStore(). Opening that store again on the same file stands for the next run. Messages
 * captures what the functions tell, prefixed with the chunk name and line. Each test ends by
 * opening the store with an empty path and a reason, which leaves it refusing every change, so
 * later tests cannot write into this test's folder.
 */
#include "engine/save/save_lua.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/save/save_store.h"
#include "engine/script_widget_test_support.h"
#include "support/temp_dir.h"

using scripttest::Messages;
using scripttest::RunLua;

namespace {

// Game.Save keeps strings, numbers and booleans under string keys in the
// game's store; Game.Load gives them back, also after the store is read
// again as in the next run.
TEST(SaveLuaTest, SaveAndLoadKeepValuesInTheStore) {
    TempDir dir;
    const std::string file = dir.File("saves/mod.save");
    // The store is shared by all tests, so each one first points it at its own temporary file.
    ASSERT_TRUE(GameSaveStore().Open(file));
    // RunLua returns an empty string when the chunk ran cleanly, so a failed assert shows up as
    // the compared text. The first "name" holds a NUL byte and is then replaced by "Grace".
    ASSERT_EQ(RunLua(R"(
        results = {
            Game.Save("name", "Ada\0Lovelace"),
            Game.Save("best", 41.25),
            Game.Save("muted", false),
            Game.Save("name", "Grace"),
        }
        assert(results[1] and results[2] and results[3] and results[4])
        assert(Game.Load("name") == "Grace")
        assert(Game.Load("best") == 41.25)
        assert(Game.Load("muted") == false)
        assert(Game.Load("absent") == nil)
    )"),
              "");
    // Opening again rereads the file, so these asserts pass only if the earlier saves reached it.
    ASSERT_TRUE(GameSaveStore().Open(file));
    ASSERT_EQ(RunLua(R"(
        assert(Game.Load("name") == "Grace")
        assert(Game.Load("best") == 41.25)
        assert(Game.Load("muted") == false)
    )"),
              "");
    GameSaveStore().Open("", "no store in tests");
}

// Other keys and values are refused with false and a message naming the
// script's position; nothing changes.
TEST(SaveLuaTest, SaveRefusesOtherValuesWithAMessage) {
    TempDir dir;
    ASSERT_TRUE(GameSaveStore().Open(dir.File("mod.save")));
    // Each case pairs a call with the exact message it must tell.
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Game.Save(1, 'x')", "Game.Save: argument 1 (key) must be a string, got number"},
        {"Game.Save(nil, 'x')", "Game.Save: argument 1 (key) must be a string, got nil"},
        {"Game.Save('k', print)",
         "Game.Save: argument 2 (value) must be a string, number, boolean, table or nil, got "
         "function; not saved"},
        {"Game.Save('k', {[true] = 1})",
         "Game.Save: a table key must be a string or a number, got boolean; not saved"},
        {"Game.Save('k', {a = {print}})",
         "Game.Save: a value in a table must be a string, number, boolean or table, got "
         "function; not saved"},
        {"(function() local t = {} t.inner = {t} return Game.Save('k', t) end)()",
         "Game.Save: a table must not contain itself (a cycle); not saved"},
        {"(function() local t = {} for i = 1, 16 do t = {t} end return Game.Save('k', t) end)()",
         "Game.Save: a table must be nested at most 16 deep; not saved"},
        {"Game.Save('k', {string.rep('x', 65537)})",
         "Game.Save: a string must be at most 65536 bytes long, got 65537; not saved"},
        {"Game.Save('k', {[0/0 == 0/0 and 1 or 2] = 0/0})",
         "Game.Save: a number must not be NaN; not saved"},
        {"Game.Save('k', 0/0)", "Game.Save: a number must not be NaN; not saved"},
        {"Game.Save('', 1)", "Game.Save: a key must be 1 to 256 bytes long, got 0; not saved"},
        {"Game.Save('k', string.rep('x', 65537))",
         "Game.Save: a string must be at most 65536 bytes long, got 65537; not saved"},
        {"Game.Load(7)", "Game.Load: argument 1 (key) must be a string, got number"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Messages messages;
        const std::string chunk = "save_" + std::to_string(++line) + ".lua";
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@" + chunk), "");
        // Game.Save refuses with false, while Game.Load(7) leaves nil, so either one counts as
        // refused.
        lua_getglobal(scripttest::State(), "result");
        const bool isNil = lua_isnil(scripttest::State(), -1);
        const bool isFalse =
            lua_isboolean(scripttest::State(), -1) && !lua_toboolean(scripttest::State(), -1);
        lua_pop(scripttest::State(), 1);
        EXPECT_TRUE(isNil || isFalse);
        EXPECT_TRUE(messages.ToldOnceAt(chunk + ":2", c.message));
    }
    // No refused call left a key behind. In the NaN key case, `0/0 == 0/0` is false because NaN
    // differs from itself, so the key is 2 and only the NaN value is refused.
    EXPECT_EQ(GameSaveStore().Size(), 0u);
    GameSaveStore().Open("", "no store in tests");
}

// Tables are kept nested and come back as new tables, also in the next run;
// nil deletes; Game.Keys lists the script's keys without the game's own.
TEST(SaveLuaTest, SaveKeepsTablesDeletesWithNilAndListsKeys) {
    TempDir dir;
    const std::string file = dir.File("saves/mod.save");
    ASSERT_TRUE(GameSaveStore().Open(file));
    std::string problem;
    // This key is set from C++, not from the script, and Game.Keys must leave it out of the three
    // keys it lists.
    ASSERT_TRUE(GameSaveStore().Set("zarvok.rounds", 3.0, problem));
    // Run once in the same run and once after reopening. "deep" is {"bottom"} wrapped fifteen
    // times, so fifteen steps into [1] reach the innermost table.
    const char* const check = R"(
        local b = Game.Load("board")
        assert(b[1].name == "Ada" and b[1].score == 12 and b[2].name == "Bo")
        assert(b.title == "Top" and b[2.5] == true and #b == 2)
        local d = Game.Load("deep")
        for i = 1, 15 do d = d[1] end
        assert(d[1] == "bottom")
        local keys = Game.Keys()
        assert(#keys == 3 and keys[1] == "board" and keys[2] == "dag" and keys[3] == "deep",
               table.concat(keys, ","))
        assert(Game.Load("gone") == nil)
    )";
    // Load returns a new table, so changing the copy leaves the saved value alone. "dag" reaches
    // one table twice, which is allowed because it is not a cycle. A nil value, or no value at
    // all, deletes the key, and deleting an absent key still succeeds.
    ASSERT_EQ(RunLua(std::string(R"(
        assert(Game.Save("board", {{name = "Ada", score = 12}, {name = "Bo", score = 3},
                                   title = "Top", [2.5] = true}))
        local copy = Game.Load("board")
        copy[1].name = "changed"
        assert(Game.Load("board")[1].name == "Ada")
        local shared = {1}
        assert(Game.Save("dag", {a = shared, b = shared}))
        local deep = {"bottom"}
        for i = 1, 15 do deep = {deep} end
        assert(Game.Save("deep", deep))
        assert(Game.Save("gone", 1))
        assert(Game.Save("gone", nil))
        assert(Game.Save("never there", nil))
        assert(Game.Save("gone", 2) and Game.Save("gone"))
    )") + check),
              "");
    // As in the next run.
    ASSERT_TRUE(GameSaveStore().Open(file));
    ASSERT_EQ(RunLua(check), "");
    GameSaveStore().Open("", "no store in tests");
}

// Without a data folder every save says why and returns false.
TEST(SaveLuaTest, SaveWithoutADataFolderIsRefused) {
    // An empty path with a reason leaves a store without a file, and that reason becomes the text
    // of every refusal.
    GameSaveStore().Open("", "saved data has no folder (neither XDG_DATA_HOME nor HOME is set)");
    Messages messages;
    ASSERT_EQ(RunLua("\nok = Game.Save('best', 1)", "@nofolder.lua"), "");
    EXPECT_FALSE(scripttest::Bool("ok"));
    // The message joins the chunk position, the function name, the reason from Open, and "; not
    // saved".
    EXPECT_TRUE(
        messages.Has("nofolder.lua:2: Game.Save: saved data has no folder (neither "
                     "XDG_DATA_HOME nor HOME is set); not saved"))
        << messages.All();
}

}  // namespace
