/*
 * Chooses where the game reads resources and writes its configuration, log, saves and replays.
 * ReadPathFacts gathers the inputs: whether a local res_zarvok folder exists, the executable's
 * path from /proc/self/exe, and the XDG and HOME variables. ChooseGamePaths turns those facts into
 * paths; checking the installed resource folder is its only filesystem access. For the resource
 * folder, an explicit folder in resOption wins, then a local folder, then the installed data
 * folder beside the executable. Save and replay names derive from the resource folder's resolved
 * path, so each resource folder keeps its own saves.
 */
#include "game/app/paths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "util/hash.h"
#include "util/report.h"

#ifndef ZARVOK_DATA_FROM_BIN
// The installed game's data folder seen from the folder of its executable.
#define ZARVOK_DATA_FROM_BIN "../share/zarvok"
#endif

namespace fs = std::filesystem;

namespace {

const char* const kLocalFolder = "res_zarvok/";
const char* const kLogName = "zarvok.log";

// An unset variable and an empty one both give "".
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// With the error_code overload, an unreadable path counts as no folder instead of throwing.
bool IsFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// Callers append file names straight onto these folders, so each one must end in a slash.
std::string WithSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

// $XDG_<x>_HOME when absolute, else ~/<fallback>; empty without either.
fs::path UserFolder(const std::string& xdg, const std::string& home, const char* fallback) {
    // A relative XDG value is ignored, as the XDG base directory rules require.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) {
        return xdg;
    }
    if (!home.empty()) {
        return fs::path(home) / fallback;
    }
    return {};
}

}  // namespace

PathFacts ReadPathFacts() {
    PathFacts facts;
    facts.localResources = IsFolder(kLocalFolder);
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        facts.executable = self.string();
    }
    facts.stateHome = Environment("XDG_STATE_HOME");
    facts.configHome = Environment("XDG_CONFIG_HOME");
    facts.home = Environment("HOME");
    facts.dataHome = Environment("XDG_DATA_HOME");
    return facts;
}

GamePaths ChooseGamePaths(const PathFacts& facts) {
    GamePaths paths;
    const fs::path config = UserFolder(facts.configHome, facts.home, ".config");
    if (!config.empty()) {
        paths.userConfig = (config / "zarvok" / "cfg.lua").string();
    }
    const fs::path data = UserFolder(facts.dataHome, facts.home, ".local/share");
    paths.dataFolder = data.empty() ? "" : WithSlash(data / "zarvok");
    const fs::path state = UserFolder(facts.stateHome, facts.home, ".local/state");
    // With neither XDG nor HOME set, the log goes by its bare name into the working folder.
    const std::string userLog = state.empty() ? kLogName : (state / "zarvok" / kLogName).string();
    if (!facts.resOption.empty()) {
        paths.resourceGiven = true;
        paths.resourceFolder = WithSlash(facts.resOption);
        // The folder holding DIR: the parent of "DIR" without its final "/".
        const fs::path parent =
            fs::path(paths.resourceFolder.substr(0, paths.resourceFolder.size() - 1)).parent_path();
        paths.resourceBase = parent.empty() ? "" : WithSlash(parent);
        paths.logFile = userLog;
        return paths;
    }
    if (facts.localResources) {
        paths.resourceFolder = kLocalFolder;
        paths.logFile = kLogName;
        return paths;
    }
    paths.resourceFolder = kLocalFolder;
    if (!facts.executable.empty()) {
        const fs::path installed =
            (fs::path(facts.executable).parent_path() / ZARVOK_DATA_FROM_BIN).lexically_normal();
        if (IsFolder(installed / kLocalFolder)) {
            paths.resourceBase = WithSlash(installed);
            paths.resourceFolder = paths.resourceBase + kLocalFolder;
        }
    }
    paths.logFile = userLog;
    return paths;
}

bool MakeLogFolder(const GamePaths& paths) {
    const fs::path folder = fs::path(paths.logFile).parent_path();
    // A bare log name has no parent folder: the log goes to the working folder, which needs no
    // making.
    if (folder.empty()) {
        return true;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        util::ReportOnce("the log folder " + folder.string() + " cannot be made (" +
                         error.message() + ")");
        return false;
    }
    return true;
}

std::string MessageFileFor(const GamePaths& paths) {
    // A bare log name yields a bare "messages.txt" in the working folder.
    return (fs::path(paths.logFile).parent_path() / "messages.txt").string();
}

std::string SaveFileFor(const std::string& dataFolder, const std::string& resourceFolder) {
    if (dataFolder.empty()) {
        return "";
    }
    std::error_code error;
    // This resolves the existing part of the path through links. If that fails, it falls back to
    // lexical normalisation of the absolute path.
    fs::path folder = fs::weakly_canonical(fs::absolute(resourceFolder, error), error);
    if (error) {
        folder = fs::absolute(resourceFolder, error).lexically_normal();
    }
    std::string text = folder.string();
    // Trailing slashes go so that filename() is the last folder's name. The size check keeps "/",
    // whose empty name becomes "root".
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    std::string name = fs::path(text).filename().string();
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) {
            c = '_';
        }
    }
    // The 16 hex digits of the full path's hash keep folders apart that share a name or its first
    // 40 characters.
    if (name.size() > 40) {
        name.resize(40);
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(util::Fnv1a(text)));
    return WithSlash(dataFolder) + "saves/" + (name.empty() ? "root" : name) + "-" + hash + ".save";
}

std::string ReplayFolderFor(const std::string& dataFolder, const std::string& resourceFolder) {
    std::string store = SaveFileFor(dataFolder, resourceFolder);
    if (store.empty()) {
        return "";
    }
    // This swaps ".save" for ".replays/", so ".../saves/res_zarvok-<hash>.save" gives
    // ".../saves/res_zarvok-<hash>.replays/".
    store.resize(store.size() - std::string(".save").size());
    return store + ".replays/";
}
