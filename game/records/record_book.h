// The records as the screens show them: read from the saved-data store when
// the world starts, and brought up to date at the end of every round.
#ifndef ZARVOK_GAME_RECORD_BOOK_H
#define ZARVOK_GAME_RECORD_BOOK_H

#include <chrono>
#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "game/records/records.h"

// Without a saved-data file (no data folder, or the tests' unbound store)
// nothing is kept and nothing is shown.
//
// Each round is written at its end, merged into the records as stored
// (game/records.h), so another copy of the game playing at the same time
// loses nothing. A round that cannot be written (a full disk, a folder that
// cannot be written) is kept in memory, shown as not saved, and tried again
// twice a second, with the next round and at the end of the game.
class RecordBook {
public:
    // The time a round ends, as "YYYY-MM-DD HH:MM" in local time.
    using Clock = std::string (*)();
    static std::string LocalDate();

    explicit RecordBook(SaveStore& store, Clock clock = LocalDate);
    // Tries once more to write the rounds not yet written (a failure is told).
    ~RecordBook();
    RecordBook(const RecordBook&) = delete;
    RecordBook& operator=(const RecordBook&) = delete;

    // True when the store has a file to keep records in.
    bool IsKept() const { return kept_; }
    const Records& Get() const { return records_; }
    // True once a best time is known, in this run or an earlier one (a best
    // time that cannot be read is none).
    bool HasBestTime() const { return kept_ && records_.bestTime > 0.0; }
    // True once any round has been recorded.
    bool HasRounds() const { return kept_ && (records_.rounds > 0 || !records_.top.empty()); }
    // Rounds played here that are not written yet.
    std::size_t Unsaved() const { return unsaved_.size(); }

    // A round ended after `time` seconds with `packets` collected and at most
    // `maxBullets` in flight, `cleared` or with a hit, with the score
    // `score` when `hasScore`: the records are updated and written. The marks
    // say what the fail screen shows: a new best time (the first round ever
    // beats nothing), a new most packets, its place in the table, or that it
    // was not saved and why.
    RoundMarks NoteRound(double time, int packets, int maxBullets, bool cleared = false,
                         bool hasScore = false, double score = 0.0);

    // Once a frame: rounds not yet written are tried again every
    // SaveStore::kWriteInterval (waiting only briefly for another copy), so
    // they are written as soon as the store can be, not only with the next
    // round.
    void RetryUnsaved();

private:
    SaveStore& store_;
    Clock clock_;
    bool kept_;
    Records records_;
    std::vector<TopResult> unsaved_;
    std::chrono::steady_clock::time_point lastTry_{};
};

#endif  // ZARVOK_GAME_RECORD_BOOK_H
