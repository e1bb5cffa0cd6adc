// Game.SetConfig over the configuration and the engine's one interpreter.
#include "game/settings/config_lua.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/script_widget_test_support.h"
#include "game/settings/config.h"

namespace {

using scripttest::Messages;
using scripttest::Number;
using scripttest::RunLua;

class ConfigLuaTest : public testing::Test {
protected:
    void SetUp() override { ResetGameConfig(); }
    void TearDown() override { ResetGameConfig(); }
};

// Game.SetConfig: the three keys with cfg.lua's checks; a value set during a
// round holds from the next round, the global at once.
TEST_F(ConfigLuaTest, SetConfigChecksLikeTheConfigurationScript) {
    // taken is what Game.SetConfig returns to the script. Refused calls include a wrong key type,
    // a NaN or infinite value, a fraction for the bullet count, and an out-of-range value.
    const struct {
        const char* call;
        bool taken;
        const char* message;  // "" when taken
    } cases[] = {
        {"Game.SetConfig('kPlayerSpeed', 250)", true, ""},
        {"Game.SetConfig('kBulletSpeed', '20')", true, ""},
        {"Game.SetConfig('kBaseBulletNumber', -3)", true, ""},
        {"Game.SetConfig('kPlayerSpeed', 0)", false,
         "Game.SetConfig: kPlayerSpeed is 0, not positive; not set"},
        {"Game.SetConfig('kBulletSpeed', 1/0)", false,
         "Game.SetConfig: kBulletSpeed is inf, outside the range -1e+30 to 1e+30; not set"},
        {"Game.SetConfig('kBaseBulletNumber', 2.5)", false,
         "Game.SetConfig: kBaseBulletNumber is 2.5, not a whole number; not set"},
        {"Game.SetConfig('kBaseBulletNumber', 10001)", false,
         "Game.SetConfig: kBaseBulletNumber is 10001, outside the range -10000 to 10000; not set"},
        {"Game.SetConfig('kWidth', 800)", false,
         "Game.SetConfig: key \"kWidth\" cannot be set; the keys are kPlayerSpeed, kBulletSpeed "
         "and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kPlayerSpeed', 'fast')", false,
         "Game.SetConfig: kPlayerSpeed must be a number, got string; not set"},
        // The key is looked at before the value: a key that cannot be set is
        // told so whatever its value.
        {"Game.SetConfig('kTitle', 'x')", false,
         "Game.SetConfig: key \"kTitle\" cannot be set; the keys are kPlayerSpeed, kBulletSpeed "
         "and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kBulletSpeeed', 20)", false,
         "Game.SetConfig: key \"kBulletSpeeed\" cannot be set (did you mean kBulletSpeed?); the "
         "keys are kPlayerSpeed, kBulletSpeed and kBaseBulletNumber; not set"},
        {"Game.SetConfig('kPlayerSpeed', 0/0)", false,
         "Game.SetConfig: kPlayerSpeed is not a number; not set"},
        {"Game.SetConfig('kBaseBulletNumber', -(0/0))", false,
         "Game.SetConfig: kBaseBulletNumber is not a number; not set"},
        {"Game.SetConfig(3, 3)", false,
         "Game.SetConfig: argument 1 (key) must be a string, got number"},
        {"Game.SetConfig('kBaseBulletNumber\\0junk', 7)", false,
         "Game.SetConfig: the key holds a NUL byte; not set"},
    };
    // All cases run in the one interpreter, so each taken call changes the globals that the checks
    // after the loop read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh Messages for each case, so Told() holds only what this one call reported.
        Messages messages;
        ASSERT_EQ(RunLua(std::string("\nresult = ") + c.call, "@cfg_calls.lua"), "");
        EXPECT_EQ(scripttest::Bool("result"), c.taken);
        if (c.taken) {
            EXPECT_TRUE(messages.Told().empty()) << messages.All();
        } else {
            // Each refusal reports exactly one message.
            ASSERT_EQ(messages.Told().size(), 1u) << messages.All();
            EXPECT_EQ(messages.Told()[0], std::string("cfg_calls.lua:2: ") + c.message);
        }
    }
    // Nothing applies before a round begins; the globals already tell.
    EXPECT_EQ(kPlayerSpeed, 180.0f);
    // The globals keep the last value taken. The refused kPlayerSpeed 0 and NaN calls leave the
    // 250, and the refused 10001 leaves -3.
    EXPECT_EQ(Number("kPlayerSpeed"), 250);
    EXPECT_EQ(Number("kBulletSpeed"), 20);
    EXPECT_EQ(Number("kBaseBulletNumber"), -3);
    // Applying copies the pending values into the C++ settings and returns true.
    EXPECT_TRUE(ApplyScriptConfig());
    EXPECT_EQ(kPlayerSpeed, 250.0f);
    EXPECT_EQ(kBulletSpeed, 20.0f);
    EXPECT_EQ(kBaseBulletNumber, -3);
    // Nothing is left pending after the first apply, so a second call returns false.
    EXPECT_FALSE(ApplyScriptConfig());
}

}  // namespace
