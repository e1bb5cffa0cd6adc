/*
 * Works out where the game finds its resources and where it writes its config and log.
 * ReadPathFacts gathers the inputs once: whether res_zarvok/ exists in the working folder, the
 * executable's path from /proc/self/exe, and the XDG and HOME variables. ChooseGamePaths depends
 * only on those facts, so it can be tested without a real environment. MakeLogFolder then creates
 * whatever folder the chosen log file needs.
 */
#include "game/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "util/report.h"

#ifndef ZARVOK_DATA_FROM_BIN
// The installed game's data folder seen from the folder of its executable.
#define ZARVOK_DATA_FROM_BIN "../share/zarvok"
#endif

namespace fs = std::filesystem;

namespace {

const char* const kLocalFolder = "res_zarvok/";
const char* const kLogName = "zarvok.log";

// An unset variable and an empty one both come back as an empty string, which the callers treat as
// absent.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A missing path or denied access reads as not a folder instead of throwing.
bool IsFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// Adds the trailing slash so that plain string concatenation with kLocalFolder forms a path; e.g.
// "/usr/share/zarvok" becomes "/usr/share/zarvok/".
std::string WithSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

}  // namespace

PathFacts ReadPathFacts() {
    PathFacts facts;
    // The path is relative, so it is tested against the current working folder.
    facts.localResources = IsFolder(kLocalFolder);
    std::error_code error;
    // This works on Linux only; on failure executable stays empty and ChooseGamePaths skips the
    // installed-data lookup.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        facts.executable = self.string();
    }
    facts.stateHome = Environment("XDG_STATE_HOME");
    facts.configHome = Environment("XDG_CONFIG_HOME");
    facts.home = Environment("HOME");
    return facts;
}

namespace {

// $XDG_<kind>_HOME when it is an absolute path, otherwise $HOME/<fallback>;
// empty without either.
fs::path UserFolder(const std::string& xdgValue, const std::string& home, const char* fallback) {
    // A relative XDG value is ignored; e.g. XDG_CONFIG_HOME="cfg" with HOME="/home/u" gives
    // /home/u/.config.
    if (!xdgValue.empty() && fs::path(xdgValue).is_absolute()) {
        return xdgValue;
    }
    if (!home.empty()) {
        return fs::path(home) / fallback;
    }
    return fs::path();
}

}  // namespace

GamePaths ChooseGamePaths(const PathFacts& facts) {
    GamePaths paths;
    const fs::path config = UserFolder(facts.configHome, facts.home, ".config");
    if (!config.empty()) {
        paths.userConfig = (config / "zarvok" / "cfg.lua").string();
    }
    // With local resources the log stays in the working folder and resourceBase stays empty.
    if (facts.localResources) {
        paths.resourceFolder = kLocalFolder;
        paths.logFile = kLogName;
        return paths;
    }
    // Stays the relative folder unless the installed data folder below is found.
    paths.resourceFolder = kLocalFolder;
    if (!facts.executable.empty()) {
        // E.g. an executable at /usr/bin/zarvok gives /usr/bin/../share/zarvok, normalized to
        // /usr/share/zarvok.
        const fs::path data =
            (fs::path(facts.executable).parent_path() / ZARVOK_DATA_FROM_BIN).lexically_normal();
        // The data folder counts only when it holds res_zarvok/ itself.
        if (IsFolder(data / kLocalFolder)) {
            paths.resourceBase = WithSlash(data);
            paths.resourceFolder = paths.resourceBase + kLocalFolder;
        }
    }
    const fs::path state = UserFolder(facts.stateHome, facts.home, ".local/state");
    // Without XDG_STATE_HOME or HOME the log falls back to the working folder.
    paths.logFile = state.empty() ? kLogName : (state / "zarvok" / kLogName).string();
    return paths;
}

bool MakeLogFolder(const GamePaths& paths) {
    const fs::path folder = fs::path(paths.logFile).parent_path();
    // A bare file name such as zarvok.log has no parent, so there is nothing to create.
    if (folder.empty()) {
        return true;
    }
    std::error_code error;
    // A folder that already exists is not an error; a real failure is reported and returns false.
    fs::create_directories(folder, error);
    if (error) {
        util::ReportOnce("the log folder " + folder.string() + " cannot be made (" +
                         error.message() + ")");
        return false;
    }
    return true;
}
