/*
 * Converts the player's records between the saved-data store's key/value map and Records, and
 * merges new rounds into what is stored. Reading is tolerant: each key is read on its own, a value
 * of the wrong type is reported and treated as absent, and counts are clamped to int. WithRound
 * and TopPlace update the records and the ranked top table in memory, ordered by RanksBefore.
 * CommitRounds and WriteRecords do their work inside SaveStore::Commit and merge into the stored
 * map as it is then, so values another copy wrote in the meantime are kept.
 */
#include "game/records/records.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "util/report.h"

const char* const kBestTimeKey = "zarvok.bestTime";
const char* const kMostPacketsKey = "zarvok.mostPackets";
const char* const kRoundsKey = "zarvok.rounds";
const char* const kTopKey = "zarvok.top";
const char* const kClearedKey = "zarvok.cleared";
const char* const kScoredKey = "zarvok.scored";

namespace {

// Counts are kept within int: a file edited by hand may hold anything.
constexpr double kMostCount = 2.0e9;

void TellUnreadable(const std::string& file, const char* key, const char* what) {
    util::ReportOnce("the record \"" + std::string(key) + "\" in " + file + " cannot be read (" +
                     what + "); it is left out until a round writes it anew");
}

// NaN fails the >= 0 test, so NaN, negative and infinite numbers are all rejected, as are values
// that are not numbers.
bool IsCount(const SaveValue& value) {
    const auto* number = std::get_if<double>(&value);
    return number != nullptr && *number >= 0.0 && !std::isinf(*number);
}

// The number under `key`, 0 when there is none or it cannot be read (told).
double ReadCount(const SaveStore::Map& values, const std::string& file, const char* key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return 0.0;
    }
    if (!IsCount(found->second)) {
        TellUnreadable(file, key, "not a number of 0 or more");
        return 0.0;
    }
    return std::get<double>(found->second);
}

int ReadWholeCount(const SaveStore::Map& values, const std::string& file, const char* key) {
    // Floors, then caps at 2e9 before the cast, so 3.7 reads as 3 and 1e12 as 2000000000 without
    // overflowing int.
    return static_cast<int>(std::min(std::floor(ReadCount(values, file, key)), kMostCount));
}

// A linear search that skips entries whose key is not a string; if a name repeats, the first match
// wins.
const SaveValue* Field(const SaveTable& table, const char* name) {
    for (const SaveEntry& entry : table.entries) {
        if (const auto* key = std::get_if<std::string>(&entry.key);
            key != nullptr && *key == name) {
            return &entry.value;
        }
    }
    return nullptr;
}

// One round of the table, when `value` reads as one.
bool ReadTopResult(const SaveValue& value, TopResult& result) {
    const auto* table = std::get_if<SaveTable>(&value);
    if (table == nullptr) {
        return false;
    }
    const SaveValue* time = Field(*table, "time");
    const SaveValue* packets = Field(*table, "packets");
    const SaveValue* maxBullets = Field(*table, "maxBullets");
    const SaveValue* date = Field(*table, "date");
    // All four required fields must be present and of the right type, or the whole round is
    // rejected.
    if (time == nullptr || packets == nullptr || maxBullets == nullptr || date == nullptr ||
        !IsCount(*time) || !IsCount(*packets) || !IsCount(*maxBullets) ||
        !std::holds_alternative<std::string>(*date)) {
        return false;
    }
    result.time = std::get<double>(*time);
    result.packets = static_cast<int>(std::min(std::floor(std::get<double>(*packets)), kMostCount));
    result.maxBullets =
        static_cast<int>(std::min(std::floor(std::get<double>(*maxBullets)), kMostCount));
    result.date = std::get<std::string>(*date);
    // Optional: rounds kept before cleared rounds and scores have neither.
    const SaveValue* cleared = Field(*table, "cleared");
    const SaveValue* score = Field(*table, "score");
    // A field that is present but of the wrong type also rejects the round.
    if (cleared != nullptr) {
        const auto* flag = std::get_if<bool>(cleared);
        if (flag == nullptr) {
            return false;
        }
        result.cleared = *flag;
    }
    if (score != nullptr) {
        const auto* number = std::get_if<double>(score);
        // Unlike the counts, a score may be negative, but it must be finite.
        if (number == nullptr || !std::isfinite(*number)) {
            return false;
        }
        result.hasScore = true;
        result.score = *number;
    }
    return true;
}

// The flag under `key`, false when there is none or it cannot be read (told).
bool ReadFlag(const SaveStore::Map& values, const std::string& file, const char* key) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    const auto* flag = std::get_if<bool>(&found->second);
    if (flag == nullptr) {
        TellUnreadable(file, key, "not true or false");
        return false;
    }
    return *flag;
}

std::vector<TopResult> ReadTop(const SaveStore::Map& values, const std::string& file) {
    std::vector<TopResult> top;
    // A missing table means no rounds yet and is not reported.
    const auto found = values.find(kTopKey);
    if (found == values.end()) {
        return top;
    }
    const auto* table = std::get_if<SaveTable>(&found->second);
    if (table == nullptr) {
        TellUnreadable(file, kTopKey, "not a table");
        return top;
    }
    // Unreadable rounds are dropped one by one and reported once for the whole table, while the
    // readable ones are kept.
    bool unreadable = false;
    for (const SaveEntry& entry : table->entries) {
        TopResult result;
        if (ReadTopResult(entry.value, result)) {
            top.push_back(std::move(result));
        } else {
            unreadable = true;
        }
    }
    if (unreadable) {
        TellUnreadable(file, kTopKey, "a round that is not {time, packets, maxBullets, date}");
    }
    // Re-sorting and trimming make a hand-edited or overlong table still yield at most kTopSize
    // rounds in rank order; the stable sort keeps file order for exact ties.
    std::stable_sort(top.begin(), top.end(), RanksBefore);
    if (top.size() > static_cast<std::size_t>(kTopSize)) {
        top.resize(kTopSize);
    }
    return top;
}

SaveValue TopValue(const std::vector<TopResult>& top) {
    SaveTable table;
    for (std::size_t i = 0; i < top.size(); ++i) {
        SaveTable round;
        // In key order: cleared, date, maxBullets, packets, score, time; cleared
        // and score only when the round has them.
        if (top[i].cleared) {
            round.entries.push_back({std::string("cleared"), true});
        }
        round.entries.push_back({std::string("date"), top[i].date});
        round.entries.push_back(
            {std::string("maxBullets"), static_cast<double>(top[i].maxBullets)});
        round.entries.push_back({std::string("packets"), static_cast<double>(top[i].packets)});
        if (top[i].hasScore) {
            round.entries.push_back({std::string("score"), top[i].score});
        }
        round.entries.push_back({std::string("time"), top[i].time});
        // Each round is keyed by its position, 1, 2, 3 and so on, in rank order.
        table.entries.push_back({static_cast<double>(i + 1), std::move(round)});
    }
    return table;
}

// Counts are written as doubles, the store's number type, which matches how they are read back.
void StoreRecords(SaveStore::Map& values, const Records& records) {
    values[kBestTimeKey] = records.bestTime;
    values[kMostPacketsKey] = static_cast<double>(records.mostPackets);
    values[kRoundsKey] = static_cast<double>(records.rounds);
    // Saved data without cleared rounds or scores stays as it always was.
    if (records.cleared > 0) {
        values[kClearedKey] = static_cast<double>(records.cleared);
    }
    if (records.scored) {
        values[kScoredKey] = true;
    }
    // The top table is rewritten whole every time.
    values[kTopKey] = TopValue(records.top);
}

std::vector<TopResult> MergedTop(std::vector<TopResult> top, const std::vector<TopResult>& more) {
    for (const TopResult& result : more) {
        // A round counts as already present only when every field matches, so merging the same
        // round twice does not double it.
        const bool there = std::any_of(top.begin(), top.end(), [&](const TopResult& kept) {
            return kept.time == result.time && kept.packets == result.packets &&
                   kept.maxBullets == result.maxBullets && kept.date == result.date &&
                   kept.cleared == result.cleared && kept.hasScore == result.hasScore &&
                   kept.score == result.score;
        });
        if (!there) {
            top.push_back(result);
        }
    }
    // The merged list can exceed kTopSize, so it is re-ranked and trimmed.
    std::stable_sort(top.begin(), top.end(), RanksBefore);
    if (top.size() > static_cast<std::size_t>(kTopSize)) {
        top.resize(kTopSize);
    }
    return top;
}

}  // namespace

Records ReadRecords(const SaveStore::Map& values, const std::string& file) {
    Records records;
    records.bestTime = ReadCount(values, file, kBestTimeKey);
    records.mostPackets = ReadWholeCount(values, file, kMostPacketsKey);
    records.rounds = ReadWholeCount(values, file, kRoundsKey);
    records.cleared = ReadWholeCount(values, file, kClearedKey);
    records.scored = ReadFlag(values, file, kScoredKey);
    records.top = ReadTop(values, file);
    return records;
}

Records ReadRecords(const SaveStore& store) {
    return ReadRecords(store.Values(), store.File());
}

bool RanksBefore(const TopResult& a, const TopResult& b) {
    // A round with a score always ranks above a round without one; among scored rounds the higher
    // score comes first.
    if (a.hasScore != b.hasScore) {
        return a.hasScore;
    }
    if (a.hasScore && a.score != b.score) {
        return a.score > b.score;
    }
    // Then the longer time wins, then more packets, then the earlier date; dates compare as
    // strings, which orders correctly for the fixed "YYYY-MM-DD HH:MM" form.
    if (a.time != b.time) {
        return a.time > b.time;
    }
    if (a.packets != b.packets) {
        return a.packets > b.packets;
    }
    return a.date < b.date;
}

int TopPlace(const std::vector<TopResult>& top, const TopResult& result) {
    // E.g. if the three kept rounds all rank before the new one, place comes out as 4; the result
    // is 0 when the place would exceed kTopSize.
    int place = 1;
    for (const TopResult& kept : top) {
        // A tie ranks after the rounds already there.
        if (RanksBefore(result, kept)) {
            break;
        }
        ++place;
    }
    return place <= kTopSize ? place : 0;
}

Records WithRound(const Records& records, double time, int packets) {
    Records next = records;
    next.bestTime = std::max(records.bestTime, time);
    next.mostPackets = std::max(records.mostPackets, packets);
    // The round count stops at 2e9 instead of overflowing int, and so does the cleared count
    // below.
    next.rounds = records.rounds < 2000000000 ? records.rounds + 1 : records.rounds;
    return next;
}

Records WithRound(const Records& records, const TopResult& result) {
    Records next = WithRound(records, result.time, result.packets);
    if (result.cleared && next.cleared < 2000000000) {
        ++next.cleared;
    }
    next.scored = records.scored || result.hasScore;
    // The place is found in the old table, so inserting at place - 1 keeps the table sorted
    // without re-sorting.
    const int place = TopPlace(records.top, result);
    if (place > 0) {
        next.top.insert(next.top.begin() + (place - 1), result);
        // The insert can grow the table to kTopSize + 1, in which case the last round drops off.
        if (next.top.size() > static_cast<std::size_t>(kTopSize)) {
            next.top.resize(kTopSize);
        }
    }
    return next;
}

RoundMarks MarksFor(const Records& before, const TopResult& result) {
    RoundMarks marks;
    // The very first round earns no marks, because there is nothing to beat; all marks keep their
    // defaults.
    if (before.rounds == 0) {
        return marks;
    }
    // The test is strictly greater, so equalling the best time is not a new best.
    marks.newBest = result.time > before.bestTime;
    marks.newMostPackets = result.packets > before.mostPackets;
    marks.topPlace = TopPlace(before.top, result);
    return marks;
}

bool CommitRounds(SaveStore& store, const std::vector<TopResult>& results, Records& merged,
                  RoundMarks& marks, std::string& problem, bool gathered) {
    Records written;
    RoundMarks lastMarks;
    const bool committed = store.Commit(
        [&](SaveStore::Map& stored) {
            // This runs inside Commit on the stored map, so the rounds are applied to the latest
            // stored records rather than to this process's copy.
            Records records = ReadRecords(stored, store.File());
            for (std::size_t i = 0; i < results.size(); ++i) {
                // Only the last round's marks are kept, since that round is the one being shown.
                if (i + 1 == results.size()) {
                    lastMarks = MarksFor(records, results[i]);
                }
                records = WithRound(records, results[i]);
            }
            StoreRecords(stored, records);
            written = records;
        },
        problem, gathered);
    // merged and marks are assigned only when the commit succeeded; on failure the caller's values
    // are left unchanged.
    if (committed) {
        merged = std::move(written);
        marks = lastMarks;
    }
    return committed;
}

bool WriteRecords(SaveStore& store, const Records& records) {
    std::string problem;
    const bool written = store.Commit(
        [&](SaveStore::Map& stored) {
            // Each field takes the larger of the stored and the given value, so a write never
            // lowers a record that another copy stored.
            const Records kept = ReadRecords(stored, store.File());
            Records next = records;
            next.bestTime = std::max(kept.bestTime, records.bestTime);
            next.mostPackets = std::max(kept.mostPackets, records.mostPackets);
            next.rounds = std::max(kept.rounds, records.rounds);
            next.cleared = std::max(kept.cleared, records.cleared);
            next.scored = kept.scored || records.scored;
            // The top tables are combined, with duplicates removed and the result trimmed, rather
            // than one replacing the other.
            next.top = MergedTop(kept.top, records.top);
            StoreRecords(stored, next);
        },
        problem);
    if (!written) {
        util::ReportOnce("the records were not saved: " + problem);
    }
    return written;
}
