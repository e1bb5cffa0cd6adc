// The player's records, kept in the saved-data store of the resource folder
// (engine/save/save_store.h) beside what scripts save, and read by
// scripts through Game.GetRecords (game/records/records_lua).
//
// Entries under reserved keys, which Game.Save refuses and Game.Load reads
// like any other (IsReservedKey):
//   "zarvok.bestTime"     the longest time survived in a round, in seconds
//   "zarvok.mostPackets"  the most packets collected in one round
//   "zarvok.rounds"       how many rounds have ended (with a hit or cleared)
//   "zarvok.cleared"      how many of them were cleared (Game.EndRound{cleared
//                         = true}); written once one was
//   "zarvok.scored"       true once a round of the folder's scripts had a
//                         score (Game.SetScore); written once one had
//   "zarvok.top"          the ten best rounds, best first: a list of tables
//                         {time = s, packets = n, maxBullets = n, date = "..."},
//                         with cleared = true for a cleared round and score = n
//                         for a round with a score
// A value that is missing counts as no record (0, false, or an empty table),
// so saved data from before the cleared rounds and scores loads as it did. A value
// that is there but not a number at or above 0 (a string, a negative number),
// or a round of the table that is not such a table, cannot be read: it is
// told on standard error and left out (never shown as 0) until a round
// writes a new one.
//
// Two copies of the game may play at once: a round is written by merging it
// into the records as stored, under the store's lock (CommitRounds): the best
// of both for the best time and the most packets, the rounds this copy played
// added to the count stored, and the table made from both copies' rounds.
#ifndef ZARVOK_GAME_RECORDS_H
#define ZARVOK_GAME_RECORDS_H

#include <string>
#include <vector>

#include "engine/save/save_store.h"

// One round in the table of the best rounds; each field becomes the table
// field of the same name in Game.GetRecords.
struct TopResult {
    double time = 0.0;      // seconds survived
    int packets = 0;        // packets collected
    int maxBullets = 0;     // the most bullets in flight at once
    std::string date;       // when the round ended, local time "YYYY-MM-DD HH:MM"
    bool cleared = false;   // ended by Game.EndRound{cleared = true}
    bool hasScore = false;  // the scripts set a score in the round (Game.SetScore)
    double score = 0.0;
};

// Best time, most packets, rounds and the best rounds: what Game.GetRecords
// shows, each field as the table field of the same name. All 0 (and `top`
// empty) before the first round ends, or without saved data.
struct Records {
    double bestTime = 0.0;  // the longest time survived in a round, in seconds
    int mostPackets = 0;    // the most packets collected in one round
    int rounds = 0;         // how many rounds have ended
    int cleared = 0;        // how many of them were cleared
    bool scored = false;    // a round of the folder's scripts had a score
    // The best rounds, best first (RanksBefore), at most ten (kTopSize).
    std::vector<TopResult> top;
};

extern const char* const kBestTimeKey;
extern const char* const kMostPacketsKey;
extern const char* const kRoundsKey;
extern const char* const kClearedKey;
extern const char* const kScoredKey;
extern const char* const kTopKey;

// How many rounds the table keeps.
constexpr int kTopSize = 10;

// The records in `store` (or in `values`, the values of the store `file`), as
// described above.
Records ReadRecords(const SaveStore& store);
Records ReadRecords(const SaveStore::Map& values, const std::string& file);

// True when `a` ranks before `b` in the table: a round with a score before
// one without, a higher score, then a longer time, then more packets, then
// the earlier date. Without scores: the longer time first, as always.
bool RanksBefore(const TopResult& a, const TopResult& b);
// The place (1 to kTopSize) `result` takes in `top`, or 0 when it stays out.
int TopPlace(const std::vector<TopResult>& top, const TopResult& result);

// `records` with one more round that lasted `time` seconds and collected
// `packets` packets (and the round `result`, which enters the table when it
// ranks high enough).
Records WithRound(const Records& records, double time, int packets);
Records WithRound(const Records& records, const TopResult& result);

// What a round's end shows on the fail screen.
struct RoundMarks {
    bool newBest = false;         // beat the best time kept before it
    bool newMostPackets = false;  // beat the most packets kept before it
    int topPlace = 0;             // its place in the table, 0 when none
    bool saved = true;            // false when it could not be written
    std::string notSavedWhy;      // then why, in a few words
};

// The marks of `result` against the records kept before it. A first round
// ever beats nothing and takes no place worth marking.
RoundMarks MarksFor(const Records& before, const TopResult& result);

// Writes the rounds `results` (in the order played, not yet written) into
// `store` now, merged with what it holds under its lock (see above). On
// success `merged` holds the records as written (another copy's rounds
// included) and `marks` the marks of the last of `results`; false with the
// reason, nothing written, otherwise. `gathered`: it waits only briefly for
// another copy holding the lock (a retry made again later).
bool CommitRounds(SaveStore& store, const std::vector<TopResult>& results, Records& merged,
                  RoundMarks& marks, std::string& problem, bool gathered = false);

// Writes `records` into `store` now, merged with what it holds: the best of
// both for the best time and most packets, the larger count of rounds, and
// the table of both. A store that refuses is told on standard error (once
// for the same reason); false then.
bool WriteRecords(SaveStore& store, const Records& records);

#endif  // ZARVOK_GAME_RECORDS_H
