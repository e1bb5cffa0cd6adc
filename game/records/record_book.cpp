/*
 * Tracks the records shown on screen and commits each finished round to the saved-data store.
 * NoteRound queues the round and calls CommitRounds, which merges every queued round into the
 * records as they are stored. On failure the rounds stay queued and the records in memory are
 * advanced locally. RetryUnsaved, called each frame, retries at most once per
 * SaveStore::kWriteInterval, and the destructor makes a last attempt.
 */
#include "game/records/record_book.h"

#include <ctime>

#include "util/report.h"

namespace {

// What the fail screen says after "Not saved: ", kept to one short line.
constexpr std::size_t kMostWhyChars = 40;

// E.g. a 50-character reason is cut to 37 characters plus "...", 40 in all; an empty reason gets a
// general text.
std::string ShortWhy(std::string why) {
    if (why.empty()) {
        why = "the saved data cannot be written";
    }
    if (why.size() > kMostWhyChars) {
        why.resize(kMostWhyChars - 3);
        why += "...";
    }
    return why;
}

}  // namespace

std::string RecordBook::LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // If localtime_r fails, the date is left empty.
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    }
    return text;
}

RecordBook::RecordBook(SaveStore& store, Clock clock)
    : store_(store),
      clock_(clock),
      kept_(!store.File().empty()),
      records_(kept_ ? ReadRecords(store) : Records()) {}

RecordBook::~RecordBook() {
    if (unsaved_.empty()) {
        return;
    }
    Records merged;
    RoundMarks marks;
    std::string problem;
    // The merged records and marks are discarded here; only the write matters.
    if (!CommitRounds(store_, unsaved_, merged, marks, problem)) {
        util::ReportOnce("the records of " + std::to_string(unsaved_.size()) +
                         " round(s) were not saved at the end: " + problem);
    }
}

RoundMarks RecordBook::NoteRound(double time, int packets, int maxBullets, bool cleared,
                                 bool hasScore, double score) {
    if (!kept_) {
        return RoundMarks();
    }
    TopResult result;
    result.time = time;
    result.packets = packets;
    result.maxBullets = maxBullets;
    result.date = clock_();
    result.cleared = cleared;
    result.hasScore = hasScore;
    result.score = score;
    unsaved_.push_back(result);
    Records merged;
    RoundMarks marks;
    std::string problem;
    // All queued rounds are committed together, so a round that failed earlier is written along
    // with this one.
    if (CommitRounds(store_, unsaved_, merged, marks, problem)) {
        // On success the records come from the merged stored data, which includes rounds written
        // by another copy.
        records_ = std::move(merged);
        unsaved_.clear();
        return marks;
    }
    lastTry_ = std::chrono::steady_clock::now();
    // Shown as this copy knows it; written with the next round.
    marks = MarksFor(records_, result);
    records_ = WithRound(records_, result);
    marks.saved = false;
    marks.notSavedWhy = ShortWhy(store_.LastFailure());
    util::ReportOnce("the records were not saved: " + problem + "; the game tries again");
    return marks;
}

void RecordBook::RetryUnsaved() {
    if (unsaved_.empty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Waits a full interval after the last failed attempt, whether that attempt came from
    // NoteRound or from here.
    if (now - lastTry_ < SaveStore::kWriteInterval) {
        return;
    }
    lastTry_ = now;
    Records merged;
    RoundMarks marks;
    std::string problem;
    // The marks are ignored, because the fail screen already showed this round.
    if (CommitRounds(store_, unsaved_, merged, marks, problem, true)) {
        records_ = std::move(merged);
        unsaved_.clear();
    }
}
