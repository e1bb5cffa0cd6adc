// The records as the screens show them: read from the saved-data store when
// the world starts, and brought up to date at the end of every round.
#ifndef ZARVOK_GAME_RECORD_BOOK_H
#define ZARVOK_GAME_RECORD_BOOK_H

#include "engine/game_api/save_store.h"
#include "game/records.h"

// Without a saved-data file (no data folder, or the tests' unbound store)
// nothing is kept and nothing is shown.
class RecordBook {
public:
    explicit RecordBook(SaveStore& store);

    // True when the store has a file to keep records in.
    bool IsKept() const { return kept_; }
    const Records& Get() const { return records_; }
    // True once a round has been recorded, in this run or an earlier one.
    bool HasBestTime() const { return kept_ && records_.rounds > 0; }

    // A round ended after `time` seconds with `packets` collected: the
    // records are updated and written. True when the round beat a best time
    // kept before it (the first round ever beats nothing).
    bool NoteRound(double time, int packets);

private:
    SaveStore& store_;
    bool kept_;
    Records records_;
};

#endif  // ZARVOK_GAME_RECORD_BOOK_H
