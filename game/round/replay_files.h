// Where a resource folder's replays are kept (game/round/replay.h), and how
// they are written and read.
#ifndef ZARVOK_GAME_REPLAY_FILES_H
#define ZARVOK_GAME_REPLAY_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "game/records/records.h"
#include "game/round/replay.h"

// The name the last round's replay is kept under.
extern const char* const kLastReplayName;

// The folder replays are kept in, ending in "/" ("" keeps none). The game
// sets it once at start-up (ReplayFolderFor in game/app/paths.h).
void SetReplayFolder(const std::string& folder);
const std::string& GetReplayFolder();

// Writes `replay` as `name` in the replay folder, made when missing, replacing
// the file whole. False when it could not be written: told once a run on
// standard error, with the reason, and nothing else is lost.
bool KeepReplay(const Replay& replay, const std::string& name = kLastReplayName);

// The name the replay of a row of the table of best rounds is kept under:
// "top-<16 hex digits>.zreplay", from the row's time, packets, most bullets
// and date, so it follows the row wherever the row moves in the table.
std::string TopReplayName(const TopResult& row);
// Keeps `replay` as the replay of `row` (when not null), then removes the
// kept replays of rows no longer in `top`: a row pushed out of the table
// takes its replay with it. Failures are told as KeepReplay tells them.
void KeepTopReplays(const Replay& replay, const TopResult* row, const std::vector<TopResult>& top);
// The file of the replay kept for `row`, or "" when none is kept.
std::string TopReplayFile(const TopResult& row);

// Reads the replay at `path`: false with `problem` telling why in a few words.
bool ReadReplayFile(const std::string& path, Replay& replay, std::string& problem);

// Which scripts a resource folder holds: a hash of every ".lua" file under
// `resourceFolder` (the resource script and what it runs), each by its path
// inside the folder and its content, except scripts/cfg.lua, whose values that
// shape a round a replay keeps as values.
std::uint64_t ScriptsIdentity(const std::string& resourceFolder);

#endif  // ZARVOK_GAME_REPLAY_FILES_H
