// Where the game finds its resource folder and writes its log, answered once
// at start-up.
#ifndef ZARVOK_GAME_PATHS_H
#define ZARVOK_GAME_PATHS_H

#include <string>

struct GamePaths {
    // The folder holding scripts/cfg.lua, ending in "/": "res_zarvok/" in the
    // working directory, or the installed one (an absolute path).
    std::string resourceFolder;
    // The folder a relative kResDir from cfg.lua is taken in, ending in "/";
    // "" for the working directory.
    std::string resourceBase;
    // The log file: "zarvok.log" in the working directory, or one in the
    // user's state folder.
    std::string logFile;
    // The user's data folder for the game, ending in "/":
    // $XDG_DATA_HOME/zarvok/ (by default ~/.local/share/zarvok/); "" without
    // a home folder.
    std::string dataFolder;
    // True when the resource folder was named with --res.
    bool resourceGiven = false;
    // The player's own configuration script, run after the resource folder's
    // when it exists: $XDG_CONFIG_HOME/zarvok/cfg.lua, by default
    // ~/.config/zarvok/cfg.lua; "" without a home folder.
    std::string userConfig;
};

// The facts the choice rests on, read from the process and its environment by
// ReadPathFacts; tests make their own.
struct PathFacts {
    // res_zarvok/ is a folder in the working directory.
    bool localResources = false;
    // The running executable's path ("" when unknown).
    std::string executable;
    // $XDG_STATE_HOME, $HOME and $XDG_CONFIG_HOME ("" when unset).
    std::string stateHome;
    std::string home;
    std::string configHome;
    // $XDG_DATA_HOME ("" when unset).
    std::string dataHome;
    // The folder named with --res ("" without it).
    std::string resOption;
};

PathFacts ReadPathFacts();

// With --res DIR, DIR is the resource folder whatever the working directory
// holds, a relative kResDir is taken in the folder holding DIR, and the log
// goes to the user's state folder. Otherwise res_zarvok/ in the working
// directory comes first, with zarvok.log beside
// it. Otherwise the installed resource folder (the data folder of the install
// prefix, found from the executable's own folder) when it exists, and the log
// in $XDG_STATE_HOME/zarvok/ (by default ~/.local/state/zarvok/); a relative
// $XDG_STATE_HOME is ignored. Without either resource folder the game starts
// with "res_zarvok/", which is missing, and says so. Without a home folder the
// log stays in the working directory. The player's configuration is
// $XDG_CONFIG_HOME/zarvok/cfg.lua (by default ~/.config/zarvok/cfg.lua)
// wherever the resources are; a relative $XDG_CONFIG_HOME is ignored.
GamePaths ChooseGamePaths(const PathFacts& facts);

// Creates the folder the log file goes in, when it is not there yet. Returns
// false (after telling why on standard error) when that fails; the logger
// then reports the file itself.
bool MakeLogFolder(const GamePaths& paths);

// The file every message of a run is also written to (util::SetMessageFile):
// messages.txt beside the log file.
std::string MessageFileFor(const GamePaths& paths);
// The file holding the saved data of the resource folder `resourceFolder`,
// inside `dataFolder` (as GamePaths gives it): "saves/<name>-<hash>.save",
// where the hash is taken of the folder's absolute path with symbolic links
// resolved, so every resource folder has a store of its own, and <name> is
// the folder's own name with anything but letters, digits, "-" and "_"
// replaced, so no folder name reaches outside "saves/". "" when
// `dataFolder` is "".
std::string SaveFileFor(const std::string& dataFolder, const std::string& resourceFolder);
// The folder the replays of the resource folder's rounds are kept in, beside
// its saved data: "saves/<name>-<hash>.replays/", ending in "/". "" when
// `dataFolder` is "".
std::string ReplayFolderFor(const std::string& dataFolder, const std::string& resourceFolder);

#endif  // ZARVOK_GAME_PATHS_H
