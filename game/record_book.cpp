/*
 * Records are read once when the store has a file; each round then updates them in memory and
 * rewrites them.
 */
#include "game/record_book.h"

RecordBook::RecordBook(SaveStore& store)
    : store_(store),
      kept_(!store.File().empty()),
      records_(kept_ ? ReadRecords(store) : Records()) {}

bool RecordBook::NoteRound(double time, int packets) {
    if (!kept_) {
        return false;
    }
    const bool beaten = records_.rounds > 0 && time > records_.bestTime;
    records_ = WithRound(records_, time, packets);
    WriteRecords(store_, records_);
    return beaten;
}
