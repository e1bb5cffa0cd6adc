#include "engine/save/save_store.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/save/save_aside.h"
#include "engine/save/save_format.h"
#include "util/atomic_file.h"
#include "util/file_lock.h"
#include "util/never_destroyed.h"
#include "util/report.h"

namespace fs = std::filesystem;

namespace {

std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + " failed (" + std::strerror(errno) + ")";
}

// The cause of a failed write in a few words, for the fail screen.
std::string ShortCause(int error) {
    switch (error) {
        case EROFS:
            return "the folder is read-only";
        case EACCES:
        case EPERM:
            return "the folder may not be written";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EIO:
            return "the disk failed";
        case ELOOP:
            return "the store is a link";
        default:
            return std::strerror(error);
    }
}

// How long a write waits for another copy holding the lock: a gathered write
// little (a frame's worth, it is tried again), one that must happen now (the
// end of a round, the exit) up to two seconds.
constexpr int kShortLockWaitMs = 20;
constexpr int kLongLockWaitMs = 2000;

// The lock two copies of the game take around a read-merge-write, on
// "<store>.lock"; false with the reason and its short cause, and `busy` when
// another copy held it for the whole wait.
bool TakeStoreLock(util::FileLock& lock, const std::string& path, int waitMs, std::string& problem,
                   std::string& cause, bool& busy) {
    busy = false;
    const util::FileLock::Result result = lock.Take(path, waitMs);
    switch (result) {
        case util::FileLock::Result::Taken:
            return true;
        case util::FileLock::Result::Link:
            problem = "the lock file " + path +
                      " is a link; saved data is never written "
                      "through a link";
            cause = "the lock file is a link";
            return false;
        case util::FileLock::Result::NotAFile:
            problem = "the lock file " + path + " is not a regular file";
            cause = "the lock file is not a file";
            return false;
        case util::FileLock::Result::Busy:
            busy = true;
            problem = "another copy of the game held " + path + " for too long";
            cause = "the saved data is busy";
            return false;
        case util::FileLock::Result::CannotOpen:
        case util::FileLock::Result::Failed:
            break;
    }
    errno = lock.Error();
    problem = Errno(
        result == util::FileLock::Result::CannotOpen ? "opening the lock file" : "locking", path);
    cause = ShortCause(lock.Error());
    return false;
}

// Far more than a store within its limits: no need to read on.
constexpr std::size_t kReadLimit = 8 * SaveLimits::kMaxTotalBytes;

// "line 3: not a number" or "line 3: not a number, and 2 more lines".
std::string LinesLeftOut(const std::vector<std::string>& problems) {
    std::string text = problems.front();
    if (problems.size() > 1) {
        text += ", and " + std::to_string(problems.size() - 1) + " more line" +
                (problems.size() > 2 ? "s" : "");
    }
    return text;
}

}  // namespace

SaveStore::~SaveStore() {
    if (HasPending()) {
        std::string problem;
        if (!Flush(problem)) {
            util::ReportOnce("saved data was not written at the end: " + problem);
        }
    }
}

bool SaveStore::ReadStored(Map& into, bool locked, bool& rewrite, bool& intact,
                           std::string& problem) {
    into.clear();
    rewrite = false;
    intact = true;
    const util::PathKind kind = util::LookAt(file_);
    if (kind == util::PathKind::Nothing) {
        return true;
    }
    if (kind == util::PathKind::Link) {
        problem = "saved data " + file_ + " is a link; it is not followed";
        return false;
    }
    std::string why;
    std::vector<std::string> problems;
    std::string text;
    bool firstVersion = false;
    if (kind != util::PathKind::File) {
        why = "it is not a regular file";
    } else if (!util::ReadFileNoFollow(file_, text, kReadLimit)) {
        why = Errno("reading", file_);
    } else if (ParseSaveLines(text, into, problems, &firstVersion)) {
        rewrite = firstVersion;
        if (!problems.empty()) {
            // The file is rewritten without the lines left out at the next
            // write; a copy is kept for inspection, once a run (the file
            // read again before that write holds the same lines).
            rewrite = true;
            intact = false;
            if (locked && !copiedAside_) {
                std::string error;
                const std::string aside = SetStoreAside(file_, true, error);
                copiedAside_ = !aside.empty();
                util::ReportOnce("saved data " + file_ + ": a line cannot be read (" +
                                 LinesLeftOut(problems) + "); " +
                                 (aside.empty() ? "no copy could be kept (" + error + ")"
                                                : "a copy of the file is kept as " + aside) +
                                 " and every other value is kept");
            }
        }
        return true;
    } else {
        why = problems.front();
    }
    into.clear();
    rewrite = true;
    intact = false;
    if (!locked) {
        // Set aside by the next write, under the lock.
        return true;
    }
    std::string error;
    const std::string aside = SetStoreAside(file_, false, error);
    if (aside.empty()) {
        problem = "saved data " + file_ + " cannot be read (" + why + ") nor set aside";
        return false;
    }
    util::ReportOnce("saved data " + file_ + " cannot be read (" + why + "); it is kept as " +
                     aside + " and the game starts with no saved data");
    return true;
}

bool SaveStore::Open(const std::string& file, const std::string& noFileReason) {
    if (HasPending()) {
        std::string problem;
        if (!Flush(problem)) {
            util::ReportOnce("saved data was not written: " + problem);
        }
    }
    file_ = file;
    values_.clear();
    pending_.clear();
    refusal_.clear();
    lastFailure_.clear();
    rewrite_ = false;
    copiedAside_ = false;
    fileSeen_ = false;
    totalBytes_ = 0;
    lastWrite_ = std::chrono::steady_clock::now();
    if (file.empty()) {
        refusal_ = noFileReason.empty() ? "saved data has no file" : noFileReason;
        return false;
    }
    // Reading never waits for another copy of the game: the file is always
    // whole (a write renames a finished file into place), so it is read as
    // it is. When the lock is free at once, leftovers of cut-short writes are
    // removed and a damaged file is set aside now; otherwise (another copy
    // writing, a read-only folder) the first write does it, under the lock.
    util::FileLock lock;
    bool locked = false;
    std::error_code error;
    if (fs::is_directory(util::FolderOf(file_), error)) {
        std::string problem;
        std::string cause;
        bool busy = false;
        locked = TakeStoreLock(lock, file_ + ".lock", 0, problem, cause, busy);
        if (!locked && !busy) {
            util::ReportOnce("saved data " + file_ + " can be read but not written now (" + cause +
                             "); the game keeps every change and writes it once it can");
        }
        if (locked) {
            for (const std::string& link : util::RemoveLeftoverTemporaries(file_)) {
                util::ReportOnce("saved data: " + link +
                                 " is a link; it is left alone and never written through");
            }
        }
    }
    std::string problem;
    bool intact = true;
    if (!ReadStored(values_, locked, rewrite_, intact, problem)) {
        values_.clear();
        if (util::LookAt(file_) == util::PathKind::Link) {
            refusal_ = problem + "; nothing is saved in this run";
            util::ReportOnce(refusal_);
            return false;
        }
        // Left as it is; every write tries again to set it aside first.
        rewrite_ = true;
        util::ReportOnce(problem + "; the game tries again when it saves");
        return false;
    }
    totalBytes_ = SaveMapBytes(values_);
    fileSeen_ = util::LookAt(file_) == util::PathKind::File;
    return intact;
}

std::optional<SaveStore::Value> SaveStore::Get(const std::string& key) const {
    const Value* found = Find(key);
    if (found == nullptr) {
        return std::nullopt;
    }
    return *found;
}

const SaveStore::Value* SaveStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    return keys;
}

bool SaveStore::Set(const std::string& key, const Value& value, std::string& problem) {
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    if (!AdmitsSave(values_, totalBytes_, key, value, problem)) {
        return false;
    }
    const auto old = values_.find(key);
    if (old != values_.end()) {
        if (old->second == value) {
            return true;
        }
        totalBytes_ -= old->first.size() + SaveValueBytes(old->second);
        old->second = value;
    } else {
        values_.emplace(key, value);
    }
    totalBytes_ += key.size() + SaveValueBytes(value);
    pending_[key] = value;
    // Also here, not only once a frame: a script saving in one long run (a
    // loop in the resource script) keeps its saves at most an interval old.
    FlushIfDue();
    return true;
}

bool SaveStore::Remove(const std::string& key, std::string& problem) {
    const auto old = values_.find(key);
    if (old == values_.end()) {
        return true;
    }
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    totalBytes_ -= old->first.size() + SaveValueBytes(old->second);
    values_.erase(old);
    pending_[key] = std::nullopt;
    FlushIfDue();
    return true;
}

bool SaveStore::Flush(std::string& problem) {
    if (!HasPending()) {
        return true;
    }
    return Write(nullptr, problem);
}

void SaveStore::FlushIfDue() {
    if (!HasPending() || !refusal_.empty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastWrite_ < kWriteInterval) {
        return;
    }
    std::string problem;
    bool busy = false;
    if (!Write(nullptr, problem, &busy)) {
        // Tried again after the interval, not every frame; another copy
        // writing just now is no problem worth telling.
        lastWrite_ = now;
        if (busy) {
            return;
        }
        util::ReportOnce("saved data was not written (" + problem +
                         "); the game tries again in a moment");
    }
}

bool SaveStore::Commit(const Change& change, std::string& problem, bool gathered) {
    bool busy = false;
    return Write(change, problem, gathered ? &busy : nullptr);
}

bool SaveStore::Write(const Change& change, std::string& problem, bool* busy) {
    if (!refusal_.empty()) {
        problem = refusal_;
        lastFailure_ = "nothing is saved in this run";
        return false;
    }
    const std::string folder = util::FolderOf(file_);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        problem = "the folder " + folder + " cannot be made (" + error.message() + ")";
        lastFailure_ = ShortCause(error.value());
        return false;
    }
    util::FileLock lock;
    bool held = false;
    // A gathered write waits little for another copy (it is tried again
    // after the interval); one that must happen now waits longer.
    if (!TakeStoreLock(lock, file_ + ".lock", busy != nullptr ? kShortLockWaitMs : kLongLockWaitMs,
                       problem, lastFailure_, held)) {
        if (busy != nullptr) {
            *busy = held;
        }
        return false;
    }
    Map stored;
    bool rewrite = false;
    bool intact = true;
    const bool deleted = fileSeen_ && util::LookAt(file_) == util::PathKind::Nothing;
    if (!ReadStored(stored, true, rewrite, intact, problem)) {
        lastFailure_ = util::LookAt(file_) == util::PathKind::Link ? "the store is a link"
                                                                   : "the store cannot be read";
        return false;
    }
    if (!intact && stored.empty()) {
        // The file was no store at all (edited by hand meanwhile): what this
        // copy holds is the best there is.
        stored = values_;
    }
    if (deleted && refill_) {
        refill_(stored);
    }
    std::size_t total = SaveMapBytes(stored);
    for (const auto& [key, value] : pending_) {
        const auto old = stored.find(key);
        if (!value) {
            if (old != stored.end()) {
                total -= old->first.size() + SaveValueBytes(old->second);
                stored.erase(old);
            }
            continue;
        }
        std::string why;
        if (!AdmitsSave(stored, total, key, *value, why)) {
            // Another copy filled the store meanwhile.
            util::ReportOnce("saved data: \"" + key + "\" is left out (" + why + ")");
            continue;
        }
        if (old != stored.end()) {
            total -= old->first.size() + SaveValueBytes(old->second);
        }
        total += key.size() + SaveValueBytes(*value);
        stored[key] = *value;
    }
    if (change) {
        change(stored);
    }
    int writeError = 0;
    if (!util::ReplaceFile(file_, SerializeSave(stored), problem, writeError)) {
        lastFailure_ = ShortCause(writeError);
        return false;
    }
    values_ = std::move(stored);
    totalBytes_ = SaveMapBytes(values_);
    fileSeen_ = true;
    pending_.clear();
    rewrite_ = false;
    lastWrite_ = std::chrono::steady_clock::now();
    lastFailure_.clear();
    return true;
}

const char* const kReservedKeyPrefix = "zarvok.";

bool IsReservedKey(std::string_view key) {
    return key.substr(0, std::string_view(kReservedKeyPrefix).size()) == kReservedKeyPrefix;
}

SaveStore& GameSaveStore() {
    static util::NeverDestroyed<SaveStore> store;
    return store.Get();
}
