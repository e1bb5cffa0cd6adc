// The player's records, kept in the saved-data store of the resource folder
// (engine/game_api/save_store.h) beside what scripts save, and read by
// scripts through Game.GetRecords (InstallGameRecords).
//
// Three entries under reserved keys, which Game.Save and Game.Remove refuse
// and Game.Load reads like any other (IsReservedKey):
//   "zarvok.bestTime"     the longest time survived in a round, in seconds
//   "zarvok.mostPackets"  the most packets collected in one round
//   "zarvok.rounds"       how many rounds have ended with a hit
// A value that is missing counts as no record (0). A value that is there but
// not a number at or above 0 (a string, a negative number) cannot be read: it
// is told on standard error and counts as 0 until a round writes a new one.
#ifndef ZARVOK_GAME_RECORDS_H
#define ZARVOK_GAME_RECORDS_H

#include "engine/game_api/game_control.h"
#include "engine/game_api/save_store.h"

// Best time, most packets and rounds: what Game.GetRecords shows.
using Records = RecordFacts;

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

// Lets Game.GetRecords read the records of the game's store (GameSaveStore).
void InstallGameRecords();

#endif  // ZARVOK_GAME_RECORDS_H
