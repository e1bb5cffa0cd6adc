/*
 * Checks how ChooseGamePaths turns PathFacts into the resource folder, log file, data folder and
 * player configuration, and how SaveFileFor and MakeLogFolder behave. The facts are plain values
 * built by hand, so most cases are pure tables that ignore the real environment; only the last but
 * one test reads the running process through ReadPathFacts. The fixture lays out a temporary
 * install prefix so that an executable named under its bin folder finds installed data beside it.
 */
#include "game/app/paths.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// An install prefix laid out as cmake --install lays it out.
class GamePathsTest : public testing::Test {
protected:
    void SetUp() override {
        // The share/zarvok/res_zarvok folder is what marks an executable in bin as installed; the
        // build/debug executable has no such folder and falls back to a relative res_zarvok/.
        std::filesystem::create_directories(prefix_.Path() / "bin");
        std::filesystem::create_directories(prefix_.Path() / "share/zarvok/res_zarvok/scripts");
    }
    std::string Prefix() const { return prefix_.Path().string(); }

    // Created anew for each test, since gtest builds a fresh fixture per test.
    TempDir prefix_;
};

// Facts as ReadPathFacts gives them, without XDG_DATA_HOME or --res.
PathFacts Facts(bool local, const std::string& executable, const std::string& stateHome,
                const std::string& home) {
    // resOption, dataHome and configHome stay at PathFacts' defaults; the tests that need them set
    // them afterwards.
    PathFacts facts;
    facts.localResources = local;
    facts.executable = executable;
    facts.stateHome = stateHome;
    facts.home = home;
    return facts;
}

// `facts` with $XDG_CONFIG_HOME set to `configHome`.
PathFacts WithConfig(PathFacts facts, const std::string& configHome) {
    facts.configHome = configHome;
    return facts;
}

TEST_F(GamePathsTest, ResourcesAndLogFollowWhereTheGameRunsFrom) {
    const std::string installed = Prefix() + "/bin/zarvok";
    const std::string data = Prefix() + "/share/zarvok/";
    // A null resourceFolder means the expected folder is resourceBase followed by res_zarvok/, so
    // an installed run expects Prefix()/share/zarvok/res_zarvok/.
    const struct {
        const char* name;
        PathFacts facts;
        const char* resourceFolder;
        std::string resourceBase;
        std::string logFile;
    } cases[] = {
        {"own res_zarvok/ in the working directory wins",
         Facts(true, installed, "/state", "/home/u"), "res_zarvok/", "", "zarvok.log"},
        {"installed, state folder from XDG_STATE_HOME",
         Facts(false, installed, "/state", "/home/u"), nullptr, data, "/state/zarvok/zarvok.log"},
        {"installed, default state folder", Facts(false, installed, "", "/home/u"), nullptr, data,
         "/home/u/.local/state/zarvok/zarvok.log"},
        {"a relative XDG_STATE_HOME is ignored", Facts(false, installed, "state", "/home/u"),
         nullptr, data, "/home/u/.local/state/zarvok/zarvok.log"},
        {"no home folder: the log stays in the working directory", Facts(false, installed, "", ""),
         nullptr, data, "zarvok.log"},
        {"an executable with no installed data: res_zarvok/, missing",
         Facts(false, Prefix() + "/build/debug/zarvok", "", "/home/u"), "res_zarvok/", "",
         "/home/u/.local/state/zarvok/zarvok.log"},
        {"executable unknown", Facts(false, "", "/state", ""), "res_zarvok/", "",
         "/state/zarvok/zarvok.log"},
    };
    // The rows show the order of the rules: a local res_zarvok/ wins and logs to the working
    // directory, installed data comes next, and otherwise the folder is a missing relative
    // res_zarvok/. A relative XDG_STATE_HOME is treated as unset, and with neither home nor state
    // folder the log stays in the working directory.
    for (const auto& c : cases) {
        const GamePaths got = ChooseGamePaths(c.facts);
        const std::string folder =
            c.resourceFolder != nullptr ? c.resourceFolder : c.resourceBase + "res_zarvok/";
        EXPECT_EQ(got.resourceFolder, folder) << c.name;
        EXPECT_EQ(got.resourceBase, c.resourceBase) << c.name;
        EXPECT_EQ(got.logFile, c.logFile) << c.name;
        // No row sets resOption, so the folder is never marked as given.
        EXPECT_FALSE(got.resourceGiven) << c.name;
    }
}

TEST_F(GamePathsTest, ResOptionNamesTheFolderWhateverTheWorkingDirectoryHolds) {
    const std::string installed = Prefix() + "/bin/zarvok";
    const struct {
        const char* name;
        bool local;
        const char* option;
        const char* folder;
        const char* base;
    } cases[] = {
        {"a folder in the working directory", true, "mymod", "mymod/", ""},
        {"with its final slash", false, "mymod/", "mymod/", ""},
        {"a relative path", true, "mods/night", "mods/night/", "mods/"},
        {"an absolute path", false, "/opt/mods/night/", "/opt/mods/night/", "/opt/mods/"},
        {"the root folder's child", false, "/night", "/night/", "/"},
    };
    // The base is the option's parent with a final slash: mods/night gives mods/, /night gives /,
    // and a bare mymod gives an empty base. The local flag alternates between rows to show the
    // option wins either way.
    for (const auto& c : cases) {
        PathFacts facts = Facts(c.local, installed, "", "/home/u");
        facts.resOption = c.option;
        const GamePaths got = ChooseGamePaths(facts);
        EXPECT_EQ(got.resourceFolder, c.folder) << c.name;
        EXPECT_EQ(got.resourceBase, c.base) << c.name;
        EXPECT_TRUE(got.resourceGiven) << c.name;
        // The log goes to the user's state folder, as for the installed game.
        EXPECT_EQ(got.logFile, "/home/u/.local/state/zarvok/zarvok.log") << c.name;
    }
}

TEST_F(GamePathsTest, DataFolderFromXdgDataHomeOrHome) {
    const struct {
        const char* name;
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"XDG_DATA_HOME", "/data", "/home/u", "/data/zarvok/"},
        {"default under the home folder", "", "/home/u", "/home/u/.local/share/zarvok/"},
        {"a relative XDG_DATA_HOME is ignored", "data", "/home/u", "/home/u/.local/share/zarvok/"},
        {"XDG_DATA_HOME without a home folder", "/data", "", "/data/zarvok/"},
        {"neither: no data folder", "", "", ""},
    };
    for (const auto& c : cases) {
        // The data folder depends only on dataHome and home here, so the local flag and the empty
        // executable play no part.
        PathFacts facts = Facts(true, "", "", c.home);
        facts.dataHome = c.dataHome;
        EXPECT_EQ(ChooseGamePaths(facts).dataFolder, c.expected) << c.name;
    }
}

TEST_F(GamePathsTest, EachResourceFolderHasASaveFileOfItsOwn) {
    namespace fs = std::filesystem;
    fs::create_directories(prefix_.Path() / "a/res_zarvok");
    fs::create_directories(prefix_.Path() / "b/res_zarvok");
    // This creates Prefix()/evil name, a name with a space in it, beside a and b.
    fs::create_directories(prefix_.Path() / "b/../evil name");
    // A link to a's folder, so that reaching it through the link must give a's save file.
    fs::create_symlink(prefix_.Path() / "a/res_zarvok", prefix_.Path() / "link");
    const std::string a = SaveFileFor("/data/zarvok/", Prefix() + "/a/res_zarvok/");
    const std::string b = SaveFileFor("/data/zarvok/", Prefix() + "/b/res_zarvok");
    // The file sits in the data folder's saves/ and starts with the folder's last name followed by
    // a hyphen.
    EXPECT_EQ(a.rfind("/data/zarvok/saves/res_zarvok-", 0), 0u) << a;
    EXPECT_EQ(a.substr(a.size() - 5), ".save") << a;
    EXPECT_NE(a, b);
    // The same folder by another spelling or through a link: the same store.
    EXPECT_EQ(SaveFileFor("/data/zarvok/", Prefix() + "/b/../a/res_zarvok"), a);
    EXPECT_EQ(SaveFileFor("/data/zarvok/", Prefix() + "/link/"), a);
    // A data folder without its final slash gives the same file.
    EXPECT_EQ(SaveFileFor("/data/zarvok", Prefix() + "/a/res_zarvok"), a);
    // Folder names never reach outside saves/.
    for (const std::string& folder :
         {std::string(".."), std::string("/"), Prefix() + "/evil name", std::string("..\\x")}) {
        const std::string file = SaveFileFor("/data/zarvok/", folder);
        // Assumes the file starts with the saves/ prefix; the checks below then fail if any part
        // of the name would climb out.
        const std::string name = file.substr(std::string("/data/zarvok/saves/").size());
        EXPECT_EQ(name.find('/'), std::string::npos) << folder << " -> " << file;
        EXPECT_EQ(name.find(".."), std::string::npos) << folder << " -> " << file;
        EXPECT_EQ(fs::path(file).lexically_normal().parent_path(), "/data/zarvok/saves") << folder;
    }
    // With no data folder there is no save file, whatever the resource folder.
    EXPECT_EQ(SaveFileFor("", Prefix() + "/a/res_zarvok"), "");
}

TEST_F(GamePathsTest, LogFolderIsMadeWhenMissing) {
    GamePaths paths;
    paths.logFile = Prefix() + "/state/zarvok/zarvok.log";
    EXPECT_TRUE(MakeLogFolder(paths));
    EXPECT_TRUE(std::filesystem::is_directory(Prefix() + "/state/zarvok"));
    EXPECT_TRUE(MakeLogFolder(paths));  // already there
    paths.logFile = "zarvok.log";
    // A bare file name needs no folder and still counts as success.
    EXPECT_TRUE(MakeLogFolder(paths));  // the working directory
    // A file where the folder should be: told, and false.
    prefix_.Write("blocked", "x");
    paths.logFile = Prefix() + "/blocked/zarvok/zarvok.log";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MakeLogFolder(paths));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zarvok: the log folder " + Prefix() + "/blocked/zarvok cannot be made"),
              std::string::npos)
        << err;
}

TEST_F(GamePathsTest, FactsComeFromTheProcess) {
    const PathFacts facts = ReadPathFacts();
    // The executable comes from the running test binary, so its path must contain zarvok for this
    // check to pass.
    EXPECT_TRUE(std::filesystem::path(facts.executable).is_absolute()) << facts.executable;
    EXPECT_NE(facts.executable.find("zarvok"), std::string::npos) << facts.executable;
}

TEST_F(GamePathsTest, ThePlayersConfigurationComesFromTheUsersConfigFolder) {
    const std::string installed = Prefix() + "/bin/zarvok";
    const struct {
        const char* name;
        PathFacts facts;
        std::string expected;
    } cases[] = {
        {"XDG_CONFIG_HOME", WithConfig(Facts(false, installed, "", "/home/u"), "/conf"),
         "/conf/zarvok/cfg.lua"},
        {"default folder", WithConfig(Facts(false, installed, "", "/home/u"), ""),
         "/home/u/.config/zarvok/cfg.lua"},
        {"a relative XDG_CONFIG_HOME is ignored",
         WithConfig(Facts(false, installed, "", "/home/u"), "conf"),
         "/home/u/.config/zarvok/cfg.lua"},
        {"also beside a res_zarvok/ of the working directory",
         WithConfig(Facts(true, installed, "/state", "/home/u"), "/conf"), "/conf/zarvok/cfg.lua"},
        {"no home folder and no XDG_CONFIG_HOME: none",
         WithConfig(Facts(false, installed, "", ""), ""), ""},
        {"no home folder, an absolute XDG_CONFIG_HOME",
         WithConfig(Facts(false, installed, "", ""), "/conf/"), "/conf/zarvok/cfg.lua"},
    };
    for (const auto& c : cases) {
        // A relative XDG_CONFIG_HOME is treated as unset; the configuration falls under home's
        // .config, and with neither folder it is empty. A local res_zarvok/ does not move the
        // configuration.
        EXPECT_EQ(ChooseGamePaths(c.facts).userConfig, c.expected) << c.name;
    }
}

}  // namespace
