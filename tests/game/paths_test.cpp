/*
 * Tests how ChooseGamePaths turns a PathFacts record into a GamePaths, how MakeLogFolder makes the
 * folder of the log file, and that ReadPathFacts reports the running test's own executable. The
 * fixture builds a temporary install prefix so that prefix/bin/zarvok has installed data beside
 * it. The facts are given in the order: a res_zarvok/ in the working directory, executable,
 * XDG_STATE_HOME, home folder, XDG_CONFIG_HOME. The choosing cases sit in tables run in one loop,
 * and each failure is labelled with its case name.
 */
#include "game/paths.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// An install prefix laid out as cmake --install lays it out.
class GamePathsTest : public testing::Test {
protected:
    // Only folders are made, not an executable file. The installed cases expect
    // share/zarvok/res_zarvok/ beside bin/ to be found for prefix/bin/zarvok, but not for
    // prefix/build/debug/zarvok, which has no such tree above it.
    void SetUp() override {
        std::filesystem::create_directories(prefix_.Path() / "bin");
        std::filesystem::create_directories(prefix_.Path() / "share/zarvok/res_zarvok/scripts");
    }
    std::string Prefix() const { return prefix_.Path().string(); }

    TempDir prefix_;
};

// The log goes to XDG_STATE_HOME/zarvok/ only when that path is absolute, and otherwise to
// home/.local/state/zarvok/. For example, {false, installed, "", "/home/u", ""} gives
// "/home/u/.local/state/zarvok/zarvok.log". With no home folder, the bare "zarvok.log" is used. A
// res_zarvok/ in the working directory keeps both the resources and the log relative.
TEST_F(GamePathsTest, ResourcesAndLogFollowWhereTheGameRunsFrom) {
    const std::string installed = Prefix() + "/bin/zarvok";
    const std::string data = Prefix() + "/share/zarvok/";
    const struct {
        const char* name;
        PathFacts facts;
        GamePaths expected;
    } cases[] = {
        {"own res_zarvok/ in the working directory wins",
         {true, installed, "/state", "/home/u", ""},
         {"res_zarvok/", "", "zarvok.log", ""}},
        {"installed, state folder from XDG_STATE_HOME",
         {false, installed, "/state", "/home/u", ""},
         {data + "res_zarvok/", data, "/state/zarvok/zarvok.log", ""}},
        {"installed, default state folder",
         {false, installed, "", "/home/u", ""},
         {data + "res_zarvok/", data, "/home/u/.local/state/zarvok/zarvok.log", ""}},
        {"a relative XDG_STATE_HOME is ignored",
         {false, installed, "state", "/home/u", ""},
         {data + "res_zarvok/", data, "/home/u/.local/state/zarvok/zarvok.log", ""}},
        {"no home folder: the log stays in the working directory",
         {false, installed, "", "", ""},
         {data + "res_zarvok/", data, "zarvok.log", ""}},
        {"an executable with no installed data: res_zarvok/, missing",
         {false, Prefix() + "/build/debug/zarvok", "", "/home/u", ""},
         {"res_zarvok/", "", "/home/u/.local/state/zarvok/zarvok.log", ""}},
        {"executable unknown",
         {false, "", "/state", "", ""},
         {"res_zarvok/", "", "/state/zarvok/zarvok.log", ""}},
    };
    // The fourth expected field, userConfig, is left unchecked here; its own test below covers it.
    for (const auto& c : cases) {
        const GamePaths got = ChooseGamePaths(c.facts);
        EXPECT_EQ(got.resourceFolder, c.expected.resourceFolder) << c.name;
        EXPECT_EQ(got.resourceBase, c.expected.resourceBase) << c.name;
        EXPECT_EQ(got.logFile, c.expected.logFile) << c.name;
    }
}

// MakeLogFolder is expected to return true when the folder is made, when it already exists, or
// when the log has no folder part. A plain file named blocked stops the folder from being made.
TEST_F(GamePathsTest, LogFolderIsMadeWhenMissing) {
    GamePaths paths;
    paths.logFile = Prefix() + "/state/zarvok/zarvok.log";
    EXPECT_TRUE(MakeLogFolder(paths));
    EXPECT_TRUE(std::filesystem::is_directory(Prefix() + "/state/zarvok"));
    EXPECT_TRUE(MakeLogFolder(paths));  // already there
    paths.logFile = "zarvok.log";
    EXPECT_TRUE(MakeLogFolder(paths));  // the working directory
    // A file where the folder should be: told, and false.
    prefix_.Write("blocked", "x");
    paths.logFile = Prefix() + "/blocked/zarvok/zarvok.log";
    // Capture has to start before the call so that the printed reason is caught and can be
    // matched.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MakeLogFolder(paths));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zarvok: the log folder " + Prefix() + "/blocked/zarvok cannot be made"),
              std::string::npos)
        << err;
}

// The executable is the test binary itself, so its absolute path is expected to contain "zarvok".
TEST_F(GamePathsTest, FactsComeFromTheProcess) {
    const PathFacts facts = ReadPathFacts();
    EXPECT_TRUE(std::filesystem::path(facts.executable).is_absolute()) << facts.executable;
    EXPECT_NE(facts.executable.find("zarvok"), std::string::npos) << facts.executable;
}

// The configuration path is taken from an absolute XDG_CONFIG_HOME, then from home/.config, and
// otherwise is empty. A res_zarvok/ in the working directory does not change it. "/conf/" still
// gives "/conf/zarvok/cfg.lua" with no doubled slash.
TEST_F(GamePathsTest, ThePlayersConfigurationComesFromTheUsersConfigFolder) {
    const std::string installed = Prefix() + "/bin/zarvok";
    const struct {
        const char* name;
        PathFacts facts;
        std::string expected;
    } cases[] = {
        {"XDG_CONFIG_HOME", {false, installed, "", "/home/u", "/conf"}, "/conf/zarvok/cfg.lua"},
        {"default folder", {false, installed, "", "/home/u", ""}, "/home/u/.config/zarvok/cfg.lua"},
        {"a relative XDG_CONFIG_HOME is ignored",
         {false, installed, "", "/home/u", "conf"},
         "/home/u/.config/zarvok/cfg.lua"},
        {"also beside a res_zarvok/ of the working directory",
         {true, installed, "/state", "/home/u", "/conf"},
         "/conf/zarvok/cfg.lua"},
        {"no home folder and no XDG_CONFIG_HOME: none", {false, installed, "", "", ""}, ""},
        {"no home folder, an absolute XDG_CONFIG_HOME",
         {false, installed, "", "", "/conf/"},
         "/conf/zarvok/cfg.lua"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseGamePaths(c.facts).userConfig, c.expected) << c.name;
    }
}

}  // namespace
