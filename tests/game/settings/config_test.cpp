#include "game/settings/config.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/interpreter/script_mgr.h"
#include "engine/script/script_deadline.h"
#include "game/round/bullet_area.h"
#include "support/assert_capture.h"
#include "support/temp_dir.h"
#include "util/logger.h"

namespace {

// Runs LoadGameConfig on a cfg.lua of the test's own, after clearing the keys
// an earlier script may have left in the shared interpreter.
class GameConfigTest : public testing::Test {
protected:
    void SetUp() override {
        util::Logger::GetInstance().SetLogFile(dir_.File("config.log"));
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(),
                      "kWidth, kHeight, kTitle, kResDir, kPlayerSpeed, kBulletSpeed, "
                      "kBaseBulletNumber, kVerticalSync, kFrameLimit, kFullscreen, kDonateUrl, "
                      "kLanguage = nil");
    }
    void TearDown() override { ResetGameConfig(); }

    // Loads `script` as the configuration; returns what went to standard error.
    std::string Load(const std::string& script, const std::string& resourceBase = "",
                     const std::string& givenFolder = "") {
        dir_.Write("scripts/cfg.lua", script);
        kResDir = dir_.Path().string() + "/";
        testing::internal::CaptureStderr();
        LoadGameConfig(resourceBase, givenFolder);
        return testing::internal::GetCapturedStderr();
    }

    TempDir dir_;
};

TEST_F(GameConfigTest, ReadsEveryKey) {
    AssertCapture capture;
    const std::string err = Load(
        "kWidth = 800.7; kHeight = '600'; kTitle = 'Test'; kResDir = 'elsewhere/'\n"
        "kPlayerSpeed = 200; kBulletSpeed = 10; kBaseBulletNumber = '4'\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(capture.Empty());
    EXPECT_FLOAT_EQ(kWidth, 800.7f);
    EXPECT_FLOAT_EQ(kHeight, 600.0f);
    EXPECT_EQ(kTitle, "Test");
    EXPECT_EQ(kResDir, "elsewhere/");
    EXPECT_FLOAT_EQ(kPlayerSpeed, 200.0f);
    EXPECT_FLOAT_EQ(kBulletSpeed, 10.0f);
    EXPECT_EQ(kBaseBulletNumber, 4);
    // The bullet area follows the configured size.
    EXPECT_FLOAT_EQ(BulletAreaMin(), 800.7f * -0.5f);
    EXPECT_FLOAT_EQ(BulletAreaMax(), 800.7f * 1.5f);
}

// A configuration that takes kWidth away and gives the table of globals an
// __index that never returns: the first read is stopped by the handler's
// time limit and told, every later one is raw, the defaults stand and the
// game starts without waiting for each key in turn.
TEST_F(GameConfigTest, AGlobalsMetamethodThatNeverReturnsIsStoppedOnce) {
    const double began = ScriptClockNow();
    const std::string err = Load(
        "kHeight = 400\n"
        "setmetatable(_G, {__index = function() while true do end end})\n");
    const double took = ScriptClockNow() - began;
    luaL_dostring(ScriptManager::GetInstance().GetState(), "setmetatable(_G, nil)");
    ScriptManager::GetInstance().ReadGlobalsThroughMetamethods();
    EXPECT_LT(took, 2.0);
    EXPECT_FLOAT_EQ(kWidth, 760.0f);
    EXPECT_FLOAT_EQ(kHeight, 400.0f);
    EXPECT_NE(err.find("zarvok: reading global kWidth failed: "), std::string::npos) << err;
    EXPECT_NE(err.find("stopped: ran longer than the time limit of 0.25 s"), std::string::npos)
        << err;
    EXPECT_NE(err.find("zarvok: reading global kWidth ran longer than the time limit; the table "
                       "of globals' metamethods are left out of every later read"),
              std::string::npos)
        << err;
}

TEST_F(GameConfigTest, MissingWrongOrOutOfRangeKeysKeepTheirDefaultsAndAreNamed) {
    AssertCapture capture;
    const std::string err = Load(
        "kWidth = 'wide'; kHeight = {}; kTitle = {}; kPlayerSpeed = true\n"
        "kBulletSpeed = 'fast'; kBaseBulletNumber = 1e12\n");
    const std::string folder = kResDir;
    EXPECT_FLOAT_EQ(kWidth, 760.0f);
    EXPECT_FLOAT_EQ(kHeight, 520.0f);
    EXPECT_EQ(kTitle, "Zarvok");
    EXPECT_EQ(kResDir, folder);  // missing: stays what located cfg.lua
    EXPECT_FLOAT_EQ(kPlayerSpeed, 180.0f);
    EXPECT_FLOAT_EQ(kBulletSpeed, 14.0f);
    EXPECT_EQ(kBaseBulletNumber, 0);
    for (const char* key : {"kWidth", "kHeight", "kTitle", "kResDir", "kPlayerSpeed",
                            "kBulletSpeed", "kBaseBulletNumber"}) {
        EXPECT_NE(err.find(key), std::string::npos) << key << " not named in: " << err;
    }
    EXPECT_TRUE(capture.Empty());
}

// A missing resource folder is named once, in plain words, before the
// scripts in it fail; the configured folder is checked again for the
// resource script.
TEST_F(GameConfigTest, AMissingResourceFolderIsNamed) {
    kResDir = dir_.File("gone") + "/";
    testing::internal::CaptureStderr();
    LoadGameConfig();
    const std::string configErr = testing::internal::GetCapturedStderr();
    const std::string message =
        "zarvok: the resource folder " + dir_.File("gone") + "/ is missing; the game starts";
    EXPECT_NE(configErr.find(message), std::string::npos) << configErr;

    kResDir = dir_.File("also gone") + "/";
    testing::internal::CaptureStderr();
    LoadGameResources();
    const std::string resourceErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(resourceErr.find("zarvok: the resource folder " + kResDir + " is missing"),
              std::string::npos)
        << resourceErr;

    kResDir = dir_.Path().string() + "/";
    testing::internal::CaptureStderr();
    LoadGameResources();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("resource folder"), std::string::npos);
}

// Values the game cannot play with keep the default, with a message that
// gives the value; a folder without its final "/" gets one, with a note.
TEST_F(GameConfigTest, SpeedsBulletCountAndFolderRules) {
    const std::string folder = dir_.Path().string();
    const struct {
        std::string line;
        std::string told;  // "" when nothing is told about this key
        float playerSpeed;
        float bulletSpeed;
        int bulletNumber;
        std::string resDir;  // "" for the folder the test's cfg.lua is in
    } cases[] = {
        {"kPlayerSpeed = -50",
         "configuration key kPlayerSpeed is -50, not positive; using the default 180", 180, 14, 0,
         ""},
        {"kPlayerSpeed = 0.25", "", 0.25f, 14, 0, ""},
        {"kBulletSpeed = 0",
         "configuration key kBulletSpeed is 0, not positive; using the default 14", 180, 14, 0, ""},
        {"kBulletSpeed = '-0.5'",
         "configuration key kBulletSpeed is -0.5, not positive; using the default 14", 180, 14, 0,
         ""},
        {"kBaseBulletNumber = 2.5",
         "configuration key kBaseBulletNumber is 2.5, not a whole number; using the default 0", 180,
         14, 0, ""},
        {"kBaseBulletNumber = '7.25'",
         "configuration key kBaseBulletNumber is 7.25, not a whole number; using the default 0",
         180, 14, 0, ""},
        {"kBaseBulletNumber = -3", "", 180, 14, -3, ""},
        {"kResDir = '" + folder + "/mods'",
         "configuration key kResDir \"" + folder + "/mods\" does not end with \"/\"; using \"" +
             folder + "/mods/\"",
         180, 14, 0, folder + "/mods/"},
        {"kResDir = ''", "", 180, 14, 0, "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(),
                      "kPlayerSpeed, kBulletSpeed, kBaseBulletNumber, kResDir = nil");
        const std::string err = Load(c.line + "\n");
        if (!c.told.empty()) {
            EXPECT_NE(err.find("zarvok: " + c.told + "\n"), std::string::npos) << err;
        }
        EXPECT_FLOAT_EQ(kPlayerSpeed, c.playerSpeed);
        EXPECT_FLOAT_EQ(kBulletSpeed, c.bulletSpeed);
        EXPECT_EQ(kBaseBulletNumber, c.bulletNumber);
        if (c.resDir == ".") {
            EXPECT_EQ(kResDir, "");  // the working folder: no "/" added
        } else if (!c.resDir.empty()) {
            EXPECT_EQ(kResDir, c.resDir);
        }
    }
}

TEST_F(GameConfigTest, WindowSidesMustBePositive) {
    Load("kWidth = 0; kHeight = -5\n");
    EXPECT_FLOAT_EQ(kWidth, 760.0f);
    EXPECT_FLOAT_EQ(kHeight, 520.0f);
}

TEST_F(GameConfigTest, FramePacingKeysAreOptionalAndWrongValuesKeepTheDefault) {
    const std::string all =
        "kWidth = 760; kHeight = 520; kTitle = 'Zarvok'; kResDir = 'res_zarvok/'\n"
        "kPlayerSpeed = 180; kBulletSpeed = 14; kBaseBulletNumber = 0\n";
    const struct {
        const char* keys;
        bool vsync;
        int limit;
        const char* message;  // "" for none
    } cases[] = {
        {"", false, 0, ""},
        {"kVerticalSync = true; kFrameLimit = 60", true, 60, ""},
        {"kVerticalSync = false; kFrameLimit = 0", false, 0, ""},
        {"kFrameLimit = '144'", false, 144, ""},
        {"kVerticalSync = 1", false, 0,
         "configuration key kVerticalSync is 1, not true or false; using the default false"},
        {"kVerticalSync = 'yes'", false, 0,
         "configuration key kVerticalSync is \"yes\", not true or false; using the default false"},
        {"kVerticalSync = {}", false, 0,
         "configuration key kVerticalSync is table, not true or false; using the default false"},
        {"kFrameLimit = -1", false, 0,
         "configuration key kFrameLimit is -1, outside the range 0 to 10000; using the default 0"},
        {"kFrameLimit = 59.5", false, 0,
         "configuration key kFrameLimit is 59.5, not a whole number; using the default 0"},
        {"kFrameLimit = true", false, 0,
         "configuration key kFrameLimit is missing or not a number; using the default 0"},
    };
    for (const auto& c : cases) {
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(), "kVerticalSync, kFrameLimit = nil");
        const std::string err = Load(all + c.keys + "\n");
        EXPECT_EQ(kVerticalSync, c.vsync) << c.keys;
        EXPECT_EQ(kFrameLimit, c.limit) << c.keys;
        if (*c.message == '\0') {
            EXPECT_EQ(err, "") << c.keys;
        } else {
            EXPECT_NE(err.find(c.message), std::string::npos) << c.keys << ": " << err;
        }
    }
}

// The donation address: optional, http:// or https:// only, "" for no donate
// button; anything else keeps the default with a message naming the key.
TEST_F(GameConfigTest, DonateUrlTakesOnlyWebAddressesOrNothing) {
    const std::string all =
        "kWidth = 760; kHeight = 520; kTitle = 'Zarvok'; kResDir = 'res_zarvok/'\n"
        "kPlayerSpeed = 180; kBulletSpeed = 14; kBaseBulletNumber = 0\n";
    const std::string standard = "https://zarvok.example.org/donate";
    const struct {
        const char* key;
        const char* used;     // null for the default
        const char* message;  // "" for none
    } cases[] = {
        {"", nullptr, ""},
        {"kDonateUrl = 'https://example.net/give?x=1'", "https://example.net/give?x=1", ""},
        {"kDonateUrl = 'http://example.net/'", "http://example.net/", ""},
        {"kDonateUrl = 'HTTPS://example.net/'", "HTTPS://example.net/", ""},
        {"kDonateUrl = ''", "", ""},
        {"kDonateUrl = 'ftp://example.net/'", nullptr,
         "configuration key kDonateUrl is \"ftp://example.net/\", not an http:// or https:// "
         "address; using the default \"https://zarvok.example.org/donate\""},
        {"kDonateUrl = 'file:///etc/passwd'", nullptr, "configuration key kDonateUrl is"},
        {"kDonateUrl = 'https://'", nullptr, "not an http:// or https:// address"},
        {"kDonateUrl = '--help'", nullptr, "not an http:// or https:// address"},
        {"kDonateUrl = 'https://a b'", nullptr,
         "configuration key kDonateUrl holds a space or a control character; using the default"},
        {"kDonateUrl = 42", nullptr, "configuration key kDonateUrl is 42, not a string; using"},
        {"kDonateUrl = true", nullptr,
         "configuration key kDonateUrl is boolean, not a string; using"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(), "kDonateUrl = nil");
        const std::string err = Load(all + c.key + "\n");
        const std::string used = c.used != nullptr ? c.used : standard;
        EXPECT_EQ(kDonateUrl, used);
        // The global tells the address in use.
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kDonateUrl"), used);
        if (*c.message == '\0') {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
    }
}

TEST_F(GameConfigTest, RelativeResourceFolderIsTakenInTheBaseFolderForBothScripts) {
    const struct {
        const char* resDir;
        const char* base;
        const char* expected;
    } cases[] = {
        // From the working directory: as written.
        {"res_zarvok/", "", "res_zarvok/"},
        // From an installed folder: relative paths are taken there.
        {"res_zarvok/", "/usr/share/zarvok/", "/usr/share/zarvok/res_zarvok/"},
        {"mods/mine/", "/opt/z/share/zarvok/", "/opt/z/share/zarvok/mods/mine/"},
        // An absolute folder stays.
        {"/srv/zarvok/", "/usr/share/zarvok/", "/srv/zarvok/"},
    };
    for (const auto& c : cases) {
        ResetGameConfig();
        Load(std::string("kResDir = '") + c.resDir + "'\n", c.base);
        EXPECT_EQ(kResDir, c.expected) << c.resDir;
        // The resource script sees the same folder.
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kResDir"), c.expected);
    }
}

// With --res, a kResDir naming the default folder is the folder given, so an
// unchanged copy of the shipped folder plays under any name; other relative
// folders are taken beside it.
TEST_F(GameConfigTest, DefaultFolderNameIsTheFolderGivenWithRes) {
    const struct {
        const char* resDir;
        const char* base;
        const char* given;
        const char* expected;
    } cases[] = {
        {"res_zarvok/", "mods/", "mods/night/", "mods/night/"},
        {"res_zarvok", "mods/", "mods/night/", "mods/night/"},
        {"./res_zarvok/", "", "night/", "night/"},
        {"res_zarvok/", "/opt/", "/opt/night/", "/opt/night/"},
        {"art/", "mods/", "mods/night/", "mods/art/"},
        {"night/res_zarvok/", "mods/", "mods/night/", "mods/night/res_zarvok/"},
        {"/srv/zarvok/", "mods/", "mods/night/", "/srv/zarvok/"},
    };
    for (const auto& c : cases) {
        ResetGameConfig();
        Load(std::string("kResDir = '") + c.resDir + "'\n", c.base, c.given);
        EXPECT_EQ(kResDir, c.expected) << c.resDir;
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kResDir"), c.expected);
    }
}

// The shipped script and then the player's own, in one interpreter.
class UserConfigTest : public GameConfigTest {
protected:
    // Loads `shipped` as cfg.lua, then `mine` as the player's script (none
    // when null); returns what went to standard error during the second.
    std::string LoadBoth(const std::string& shipped, const char* mine,
                         const std::string& base = "") {
        Load(shipped, base);
        const std::string path = (dir_.Path() / "config/zarvok/cfg.lua").string();
        if (mine != nullptr) {
            dir_.Write("config/zarvok/cfg.lua", mine);
        }
        testing::internal::CaptureStderr();
        ran_ = LoadUserConfig(path, base);
        return testing::internal::GetCapturedStderr();
    }
    bool ran_ = false;
};

const char* const kShipped =
    "kWidth = 800; kHeight = 600; kTitle = 'Shipped'; kResDir = 'res_zarvok/'\n"
    "kPlayerSpeed = 200; kBulletSpeed = 12; kBaseBulletNumber = 3; kFrameLimit = 60\n";

TEST_F(UserConfigTest, ThePlayersScriptRunsOnTopOfTheShippedOneWithTheSameChecks) {
    const struct {
        const char* name;
        const char* mine;  // null: no file
        bool ran;
        float width;
        std::string title;
        float speed;
        int limit;
        bool fullscreen;
        const char* message;  // "" for none
    } cases[] = {
        {"no file: the shipped values", nullptr, false, 800, "Shipped", 200, 60, false, ""},
        {"an empty file changes nothing", "", true, 800, "Shipped", 200, 60, false, ""},
        {"what it sets wins", "kTitle = 'Mine'; kWidth = 1024; kFrameLimit = 0", true, 1024, "Mine",
         200, 0, false, ""},
        {"full screen", "kFullscreen = true", true, 800, "Shipped", 200, 60, true, ""},
        {"a wrong value keeps the shipped one", "kPlayerSpeed = 'fast'", true, 800, "Shipped", 200,
         60, false,
         "configuration key kPlayerSpeed is missing or not a number; using the default 200"},
        {"out of range", "kPlayerSpeed = -5; kFrameLimit = -1", true, 800, "Shipped", 200, 60,
         false,
         "configuration key kFrameLimit is -1, outside the range 0 to 10000; using the default 60"},
        {"a wrong full screen value", "kFullscreen = 'yes'", true, 800, "Shipped", 200, 60, false,
         "configuration key kFullscreen is \"yes\", not true or false; using the default false"},
        {"a failing script keeps what it set before the error", "kTitle = 'Half'; error('stop')",
         true, 800, "Half", 200, 60, false, "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(),
                      "kVerticalSync, kFrameLimit, kFullscreen = nil");
        dir_.Write("config/zarvok/cfg.lua", "");
        std::filesystem::remove(dir_.Path() / "config/zarvok/cfg.lua");
        const std::string err = LoadBoth(kShipped, c.mine);
        EXPECT_EQ(ran_, c.ran);
        EXPECT_FLOAT_EQ(kWidth, c.width);
        EXPECT_FLOAT_EQ(kHeight, 600.0f);
        EXPECT_EQ(kTitle, c.title);
        EXPECT_FLOAT_EQ(kPlayerSpeed, c.speed);
        EXPECT_EQ(kFrameLimit, c.limit);
        EXPECT_EQ(kFullscreen, c.fullscreen);
        if (*c.message == '\0') {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
    }
}

// Globals that look like keys but are none are named, with the key they were
// most likely meant to be; other globals, and keys set before cfg.lua ran,
// are not.
TEST_F(GameConfigTest, UnknownKeysAreNamedWithTheNearestKnownOne) {
    const std::string err = Load(
        "kWidth = 760; kHeight = 520; kTitle = 'Zarvok'; kResDir = 'res_zarvok/'\n"
        "kPlayerSpeed = 180; kBulletSpeed = 14; kBaseBulletNumber = 0\n"
        "kBulletSpeeed = 20; kFramelimit = 30; kQuiteUnknownKey = 1\n"
        "localHelper = 1; kx = 2\n");
    luaL_dostring(ScriptManager::GetInstance().GetState(),
                  "kBulletSpeeed, kFramelimit, kQuiteUnknownKey, localHelper, kx = nil");
    EXPECT_FLOAT_EQ(kBulletSpeed, 14.0f);
    EXPECT_EQ(err,
              "zarvok: configuration key kBulletSpeeed is not one the game reads (did you mean "
              "kBulletSpeed?); it is ignored\n"
              "zarvok: configuration key kFramelimit is not one the game reads (did you mean "
              "kFrameLimit?); it is ignored\n"
              "zarvok: configuration key kQuiteUnknownKey is not one the game reads; it is "
              "ignored\n");
}

// A title of megabytes would end the program in the window system: it is cut
// to 256 bytes, never inside a two-byte character.
TEST_F(GameConfigTest, ALongTitleIsCutWithAMessage) {
    const std::string keys =
        "kWidth = 760; kHeight = 520; kResDir = 'res_zarvok/'\n"
        "kPlayerSpeed = 180; kBulletSpeed = 14; kBaseBulletNumber = 0\n";
    const struct {
        const char* title;
        std::size_t bytes;
        std::size_t kept;
    } cases[] = {
        {"string.rep('Zarvok', 5e6)", 30000000, 256},
        {"string.rep('\\214\\208', 200)", 400, 256},
        {"'a' .. string.rep('\\214\\208', 200)", 401, 255},
        {"string.rep('x', 256)", 256, 256},
    };
    for (const auto& c : cases) {
        ResetGameConfig();
        const std::string err = Load(keys + "kTitle = " + c.title + "\n");
        EXPECT_EQ(kTitle.size(), c.kept) << c.title;
        if (c.bytes == c.kept) {
            EXPECT_EQ(err, "") << c.title;
        } else {
            EXPECT_EQ(err, "zarvok: configuration key kTitle is " + std::to_string(c.bytes) +
                               " bytes long, more than the 256 a title may have; using its first " +
                               std::to_string(c.kept) + " bytes\n")
                << c.title;
        }
    }
}

TEST_F(UserConfigTest, AResourceFolderItSetsIsTakenInTheBaseFolder) {
    const struct {
        const char* name;
        const char* mine;
        std::string expected;
    } cases[] = {
        {"left alone", "kTitle = 'Mine'", "/opt/z/share/zarvok/res_zarvok/"},
        {"relative", "kResDir = 'mods/mine/'", "/opt/z/share/zarvok/mods/mine/"},
        {"absolute", "kResDir = '/srv/zarvok/'", "/srv/zarvok/"},
        {"not a string: the one before", "kResDir = {}", "/opt/z/share/zarvok/res_zarvok/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameConfig();
        LoadBoth(kShipped, c.mine, "/opt/z/share/zarvok/");
        EXPECT_EQ(kResDir, c.expected);
        // The resource script sees the same folder.
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kResDir"), c.expected);
    }
}

// After cfg.lua the globals hold the values the game uses: defaults for
// missing or refused keys, the script's own numbers where they were taken.
TEST_F(GameConfigTest, ScriptsSeeTheValuesInUse) {
    const struct {
        const char* script;
        const char* check;  // Lua that must run without error afterwards
    } cases[] = {
        {"",
         "assert(kWidth == 760 and kHeight == 520 and kTitle == 'Zarvok')\n"
         "assert(kPlayerSpeed == 180 and kBulletSpeed == 14 and kBaseBulletNumber == 0)\n"
         "assert(kVerticalSync == false and kFrameLimit == 0)"},
        {"kWidth = -5; kHeight = 'tall'; kTitle = {}; kPlayerSpeed = 0",
         "assert(kWidth == 760 and kHeight == 520 and kTitle == 'Zarvok' and kPlayerSpeed == 180)"},
        {"kBaseBulletNumber = 2.5; kVerticalSync = 'yes'; kFrameLimit = -1",
         "assert(kBaseBulletNumber == 0 and kVerticalSync == false and kFrameLimit == 0)"},
        {"kWidth = 800.7; kHeight = '600'; kBulletSpeed = 0.1; kFrameLimit = 60",
         "assert(kWidth == 800.7 and kHeight == 600 and type(kHeight) == 'number')\n"
         "assert(kBulletSpeed == 0.1 and kFrameLimit == 60)"},
        {"kWidth = 1e9", "assert(kWidth == 760)"},
    };
    for (const auto& c : cases) {
        ResetGameConfig();
        Load(std::string("kResDir = 'res_zarvok/'\n") + c.script);
        lua_State* L = ScriptManager::GetInstance().GetState();
        const int failed = luaL_dostring(L, c.check);
        EXPECT_EQ(failed, 0) << c.script << ": " << (failed ? lua_tostring(L, -1) : "");
        lua_settop(L, 0);
    }
}

TEST_F(UserConfigTest, NoPathNoScript) {
    Load(kShipped);
    EXPECT_FALSE(LoadUserConfig(""));
    EXPECT_EQ(kTitle, "Shipped");
}

}  // namespace

namespace {

// Sets (or with null unsets) an environment variable for a test's lifetime.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        Set(value);
    }
    ~EnvironmentValue() { Set(had_ ? old_.c_str() : nullptr); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void Set(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A NaN in cfg.lua is told as "not a number", never as the C library's
// "-nan".
TEST_F(GameConfigTest, NotANumberIsToldInWords) {
    const std::string err = Load(
        "kWidth = 800; kHeight = 600; kTitle = 'T'; kResDir = 'x/'\n"
        "kPlayerSpeed = 0/0; kBulletSpeed = -(0/0); kBaseBulletNumber = 0/0\n");
    for (const char* key : {"kPlayerSpeed", "kBulletSpeed", "kBaseBulletNumber"}) {
        EXPECT_NE(err.find(std::string("configuration key ") + key + " is not a number; using"),
                  std::string::npos)
            << key << " in: " << err;
    }
    EXPECT_EQ(err.find("nan"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(kPlayerSpeed, 180.0f);
    EXPECT_EQ(kBaseBulletNumber, 0);
}

// kLanguage chooses the language; without it the locale does, and with no
// locale the game keeps its first language, Chinese. A wrong value is named
// and leaves the choice to the locale. Scripts read the language in use.
TEST_F(GameConfigTest, LanguageFromTheKeyOrElseTheLocale) {
    const struct {
        const char* script;
        const char* lcAll;  // null: unset
        const char* lang;
        const char* language;
        const char* told;  // "" for nothing
    } cases[] = {
        {"", nullptr, nullptr, "zh", ""},
        {"", "C", "en_GB.UTF-8", "zh", ""},
        {"", nullptr, "en_GB.UTF-8", "en", ""},
        {"", nullptr, "zh_CN.UTF-8", "zh", ""},
        {"", "de_DE.UTF-8", "zh_CN.UTF-8", "en", ""},
        {"kLanguage = 'en'", nullptr, nullptr, "en", ""},
        {"kLanguage = 'zh'", nullptr, "fr_FR.UTF-8", "zh", ""},
        {"kLanguage = 'fr'", nullptr, "en_US.UTF-8", "en",
         "configuration key kLanguage is \"fr\", not \"zh\" or \"en\"; using the default of the "
         "locale, \"en\""},
        {"kLanguage = 3", nullptr, nullptr, "zh",
         "configuration key kLanguage is 3, not \"zh\" or \"en\"; using the default of the locale, "
         "\"zh\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " LC_ALL=" + (c.lcAll ? c.lcAll : "(unset)") +
                     " LANG=" + (c.lang ? c.lang : "(unset)"));
        SetUp();
        const EnvironmentValue all("LC_ALL", c.lcAll);
        const EnvironmentValue messages("LC_MESSAGES", nullptr);
        const EnvironmentValue lang("LANG", c.lang);
        const std::string err = Load(c.script);
        EXPECT_EQ(kLanguage, c.language);
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kLanguage"), c.language);
        if (c.told[0] == '\0') {
            EXPECT_EQ(err.find("kLanguage"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(c.told), std::string::npos) << err;
        }
    }
}

// A folder given with --res whose cfg.lua sets no kResDir (or the default
// name) is played as given, relative to the working folder, not taken again
// inside the folder around it ("mods/mods/x/").
TEST_F(GameConfigTest, AGivenFolderWithoutKResDirIsPlayedAsGiven) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.Path() / "mods/x/scripts");
    std::filesystem::current_path(dir_.Path());
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"no kResDir", "kTitle = 'mod'\n"},
        {"the default name", "kResDir = 'res_zarvok/'\n"},
        {"the given folder again", "kResDir = 'mods/x/'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameConfig();
        luaL_dostring(ScriptManager::GetInstance().GetState(), "kResDir = nil");
        dir_.Write("mods/x/scripts/cfg.lua", c.script);
        kResDir = "mods/x/";
        testing::internal::CaptureStderr();
        LoadGameConfig("mods/", "mods/x/");
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(kResDir, "mods/x/");
        EXPECT_EQ(ScriptManager::GetInstance().GetGlobal<std::string>("kResDir"), "mods/x/");
    }
    std::filesystem::current_path(before);
}

}  // namespace
