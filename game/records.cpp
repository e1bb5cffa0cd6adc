#include "game/records.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "util/report.h"

const char* const kBestTimeKey = "zarvok.bestTime";
const char* const kMostPacketsKey = "zarvok.mostPackets";
const char* const kRoundsKey = "zarvok.rounds";

namespace {

// The number under `key`, 0 when there is none; a value that is no number at
// or above 0 is told and counts as 0.
double ReadCount(const SaveStore& store, const char* key) {
    const SaveStore::Value* value = store.Find(key);
    if (value == nullptr) {
        return 0.0;
    }
    const auto* number = std::get_if<double>(value);
    if (number == nullptr || !(*number >= 0.0) || std::isinf(*number)) {
        util::ReportOnce("the record \"" + std::string(key) + "\" in " + store.File() +
                         " cannot be read (not a number of 0 or more); it counts as none "
                         "until a round beats it");
        return 0.0;
    }
    return *number;
}

int ReadWholeCount(const SaveStore& store, const char* key) {
    // Kept within int: a file edited by hand may hold anything.
    return static_cast<int>(std::min(std::floor(ReadCount(store, key)), 2.0e9));
}

bool WriteOne(SaveStore& store, const char* key, double value) {
    std::string problem;
    if (!store.Set(key, value, problem)) {
        util::ReportOnce("the records were not saved: " + problem);
        return false;
    }
    return true;
}

}  // namespace

Records ReadRecords(const SaveStore& store) {
    Records records;
    records.bestTime = ReadCount(store, kBestTimeKey);
    records.mostPackets = ReadWholeCount(store, kMostPacketsKey);
    records.rounds = ReadWholeCount(store, kRoundsKey);
    return records;
}

Records WithRound(const Records& records, double time, int packets) {
    Records next = records;
    next.bestTime = std::max(records.bestTime, time);
    next.mostPackets = std::max(records.mostPackets, packets);
    next.rounds = records.rounds < 2000000000 ? records.rounds + 1 : records.rounds;
    return next;
}

bool WriteRecords(SaveStore& store, const Records& records) {
    // Each write goes through the store's safe save; the round count last, so
    // a failure part way never counts a round whose records were lost.
    bool written = WriteOne(store, kBestTimeKey, records.bestTime);
    written = WriteOne(store, kMostPacketsKey, records.mostPackets) && written;
    written = WriteOne(store, kRoundsKey, records.rounds) && written;
    return written;
}

void InstallGameRecords() {
    InstallRecordsReader([] { return ReadRecords(GameSaveStore()); });
}
