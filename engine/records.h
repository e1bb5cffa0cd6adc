// The player's records, kept in the saved-data store of the resource folder
// (engine/save_store.h) beside what scripts save.
//
// Three entries under reserved keys, which Game.Save and Game.Remove refuse
// and Game.Load reads like any other (IsReservedKey):
//   "zarvok.bestTime"     the longest time survived in a round, in seconds
//   "zarvok.mostPackets"  the most packets collected in one round
//   "zarvok.rounds"       how many rounds have ended with a hit
// A value that is missing counts as no record (0). A value that is there but
// not a number at or above 0 (a string, a negative number) cannot be read: it
// is told on standard error and counts as 0 until a round writes a new one.
#ifndef ZARVOK_ENGINE_RECORDS_H
#define ZARVOK_ENGINE_RECORDS_H

#include <string_view>

#include "engine/save_store.h"

struct Records {
    double bestTime = 0.0;
    int mostPackets = 0;
    int rounds = 0;
};

// Keys under this prefix belong to the game: its records and the player's
// settings.
extern const char* const kReservedKeyPrefix;  // "zarvok."
bool IsReservedKey(std::string_view key);

extern const char* const kBestTimeKey;
extern const char* const kMostPacketsKey;
extern const char* const kRoundsKey;

// The records in `store`, as described above.
Records ReadRecords(const SaveStore& store);

// `records` with one more round that lasted `time` seconds and collected
// `packets` packets.
Records WithRound(const Records& records, double time, int packets);

// Writes each of `records` that differs from what `store` holds; a store that
// refuses is told on standard error (once for the same reason). False when
// something was not written.
bool WriteRecords(SaveStore& store, const Records& records);

#endif  // ZARVOK_ENGINE_RECORDS_H
