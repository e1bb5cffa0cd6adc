// A small key/value store kept in one file: the values scripts save with
// Game.Save, the game's own records and the player's settings. Its values and
// their limits are those of engine/save/save_value.h.
//
// Changes are kept in memory at once and gathered: Flush writes them;
// FlushIfDue (a write at most every kWriteInterval) runs after every change
// and once a frame, Commit at the end of each round and Flush at exit, so a
// normal exit loses nothing and a killed game loses at most what was changed
// in the last kWriteInterval (plus one frame).
//
// Every write is safe and shared: under an exclusive lock on "<file>.lock"
// (opened without following a link) the file is read again, this store's
// changes are laid over it key by key (a key this copy did not change keeps
// what another copy of the game wrote; a key both changed ends with the value
// of the one that wrote last), the result goes to a temporary file of its own
// made with mkstemp in the same folder, is flushed to the disk, renamed over
// the file, and the folder is flushed too. A crash, a kill or a full disk
// during a write therefore leaves either the old file or the new one, never a
// mix; a failed write keeps the changes in memory for the next try and says
// why. A store file or lock file that is a link is refused with a message and
// never written through.
//
// The file is in the text format of engine/save/save_format.h; a file of the
// first version is rewritten in the current one at the next write.
//
// Reading never waits for the lock: the file is always whole, so Open reads
// it as it is, also while another copy of the game writes or when the lock
// cannot be taken at all (a read-only folder); writes wait for the lock and
// are tried again (FlushIfDue after the interval, Commit at the next round).
//
// A line that does not read is left out, told on standard error, and a copy
// of the file is set aside (engine/save/save_aside.h) for inspection, once a
// run: every other value is kept. A file that is no store at all (or cannot
// be read) is set aside whole and the store starts empty. Both happen under
// the lock, at the opening or else at the first write. When the file cannot
// be set aside, no write goes over it: each write tries again.
#ifndef ZARVOK_ENGINE_SAVE_SAVE_STORE_H
#define ZARVOK_ENGINE_SAVE_SAVE_STORE_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/save/save_value.h"

class SaveStore {
public:
    using Value = SaveValue;
    using Map = SaveMap;
    // What Commit lays over the stored values, under the lock.
    using Change = std::function<void(Map& stored)>;

    // The least time between two gathered writes (FlushIfDue).
    static constexpr std::chrono::milliseconds kWriteInterval{500};

    SaveStore() = default;
    // Writes what is still pending (a failure is told).
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Binds the store to `file` and reads what it holds, without waiting for
    // the lock: a missing file is an empty store; an unreadable one is told
    // and set aside (see above). Returns false when the file was not read
    // whole as a store (lines or the whole file left out, or refused). A
    // file that is a link refuses every change for the run. `file` ""
    // leaves the store without a file: it then refuses every change, telling
    // `noFileReason`. Anything pending for an earlier file is dropped.
    bool Open(const std::string& file, const std::string& noFileReason = "");

    const std::string& File() const { return file_; }

    // The value under `key`, or nothing.
    std::optional<Value> Get(const std::string& key) const;
    // The value under `key` where the store keeps it, or null; valid until
    // the next change. Looks up without building a string.
    const Value* Find(std::string_view key) const;
    // Every key held, in order.
    std::vector<std::string> Keys() const;
    // Every key and value held, in key order; valid until the next change.
    const Map& Values() const { return values_; }

    // Keeps `value` under `key`, to be written with the next write (at once
    // when the last write is kWriteInterval ago: FlushIfDue). False,
    // with the reason in `problem`, when a limit refuses it (a NaN number, an
    // empty or too long key, a too long string, a table too deep, too many
    // entries, too many bytes) or the store refuses changes; the store is
    // then as it was.
    bool Set(const std::string& key, const Value& value, std::string& problem);
    // Removes `key`, to be written with the next write; false with the
    // reason when the store refuses changes. Removing an absent key is true.
    bool Remove(const std::string& key, std::string& problem);

    std::size_t Size() const { return values_.size(); }
    // True while changes wait for a write.
    bool HasPending() const { return !pending_.empty() || rewrite_; }

    // Writes what is pending now (nothing pending: true, nothing written).
    // False with the reason when the write failed; the changes then stay in
    // memory and pending.
    bool Flush(std::string& problem);
    // Flush, when something is pending and the last write (or the opening)
    // is at least kWriteInterval ago; a failure is told on standard error
    // (once for the same reason) and tried again after the interval.
    void FlushIfDue();
    // Writes now: what is pending, then `change` applied to the values as
    // stored (after the pending ones), under the lock. On success the store
    // holds what was written, another copy's values included. False with the
    // reason when the write failed: nothing of `change` is kept, the pending
    // changes stay.
    // `gathered`: it waits only briefly for another copy holding the lock,
    // as FlushIfDue does (a retry the caller makes again later).
    bool Commit(const Change& change, std::string& problem, bool gathered = false);
    // What a write lays over the stored values when it finds the file gone
    // although this store read or wrote it before (the saved data deleted
    // while the game runs), before this store's changes; null for nothing.
    // The game puts its kept choices back this way, not only the changed
    // ones.
    void SetRefill(Change refill) { refill_ = std::move(refill); }
    // The cause of the last failed write in a few words ("the folder is
    // read-only", "the disk is full", "the store is a link"), for the
    // screens; "" after a success.
    const std::string& LastFailure() const { return lastFailure_; }

private:
    // With `busy`, a gathered write: it waits only briefly for the lock and
    // sets *busy when another copy held it.
    bool Write(const Change& change, std::string& problem, bool* busy = nullptr);
    // Reads the file as it is now into `into` (lenient, see above): `rewrite`
    // when it must be written again, `intact` false when lines or the whole
    // file were left out. Under the lock (`locked`) a damaged file is set
    // aside; without it, it is only read. False with the reason when the file
    // is a link or can neither be read nor set aside.
    bool ReadStored(Map& into, bool locked, bool& rewrite, bool& intact, std::string& problem);

    std::string file_;
    std::string refusal_;  // set when changes are refused for the run
    Map values_;
    std::size_t totalBytes_ = 0;
    // Keys changed since the last write: a value, or nothing for a removal.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    // The file must be written even with nothing pending (an old version, or
    // lines left out).
    bool rewrite_ = false;
    std::chrono::steady_clock::time_point lastWrite_{};
    std::string lastFailure_;
    // A copy of the file with lines that do not read was kept in this run.
    bool copiedAside_ = false;
    // The file was there when read or written last.
    bool fileSeen_ = false;
    Change refill_;
};

// Keys under this prefix belong to the game itself (its records and the
// player's settings): Game.Save refuses them, Game.Load reads them like any
// other and Game.Keys leaves them out.
extern const char* const kReservedKeyPrefix;  // "zarvok."
bool IsReservedKey(std::string_view key);

// The store of the resource folder being played, used by Game.Save and
// Game.Load. It lives for the whole process (never destroyed, so script
// finalisers at exit still reach it): the game flushes it at exit itself.
SaveStore& GameSaveStore();

#endif  // ZARVOK_ENGINE_SAVE_SAVE_STORE_H
