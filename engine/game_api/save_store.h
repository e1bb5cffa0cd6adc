// A small key/value store kept in one file: the values scripts save with
// Game.Save, and later the game's own records and player settings.
//
// Values are strings, numbers or booleans under a string key. Every change is
// written through at once, safely: the whole store goes to "<file>.tmp" in the
// same folder, is flushed to the disk, renamed over the file, and the folder
// is flushed too. A crash, a kill or a full disk during a save therefore
// leaves either the old file or the new one, never a mix; a failed save
// changes nothing in memory either and says why.
//
// The file is plain text that is parsed, never run:
//   zarvok-save 1
//   <tag> TAB <key> TAB <value>
// one entry a line, tag "s" (string), "n" (number) or "b" (boolean, "true" or
// "false"); keys and string values escape backslash, tab, line breaks and the
// other control bytes (\\ \t \n \r \xHH). A file that does not read as such
// (or cannot be read at all) is told on standard error and set aside as
// "<file>.bad-<seconds since 1970>", so it is never silently emptied; the
// store then starts empty. When it cannot be set aside, the store refuses
// every change for the run rather than write over it.
#ifndef ZARVOK_ENGINE_GAME_API_SAVE_STORE_H
#define ZARVOK_ENGINE_GAME_API_SAVE_STORE_H

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class SaveStore {
public:
    using Value = std::variant<std::string, double, bool>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Limits that keep one store small enough to rewrite on every save.
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 64 * 1024;
    static constexpr std::size_t kMaxEntries = 1000;
    // Keys and string values together, in bytes.
    static constexpr std::size_t kMaxTotalBytes = 1024 * 1024;

    // The header line the file starts with.
    static const char* const kHeader;

    SaveStore() = default;

    // Binds the store to `file` and reads what it holds: a missing file is an
    // empty store; an unreadable one is told and set aside (see above).
    // Returns false when the file was not read as a store (set aside or
    // refused). `file` "" leaves the store without a file: it then refuses
    // every change, telling `noFileReason`.
    bool Open(const std::string& file, const std::string& noFileReason = "");

    const std::string& File() const { return file_; }

    // The value under `key`, or nothing.
    std::optional<Value> Get(const std::string& key) const;
    // The value under `key` where the store keeps it, or null; valid until
    // the next change. Looks up without building a string.
    const Value* Find(std::string_view key) const;

    // Keeps `value` under `key` and writes the store. False, with the reason
    // in `problem`, when a limit refuses it (a NaN number, an empty or too
    // long key, a too long string, too many entries) or the write fails;
    // the store is then as it was. Setting the value already held writes
    // nothing.
    bool Set(const std::string& key, const Value& value, std::string& problem);

    // Removes `key` and writes the store; false with the reason when the
    // write fails (the key then stays). Removing an absent key is true.
    bool Remove(const std::string& key, std::string& problem);

    std::size_t Size() const { return values_.size(); }

    // The text the store is written as, and the reverse: false with the
    // reason (and `into` untouched) when `text` is not a well-formed store
    // within the limits.
    static std::string Serialize(const Map& values);
    static bool Parse(const std::string& text, Map& into, std::string& problem);

private:
    // Checks the limits for putting `value` under `key`.
    bool Admits(const std::string& key, const Value& value, std::string& problem) const;
    // Writes `values` to the file safely; false with the reason.
    bool Write(const Map& values, std::string& problem) const;

    std::string file_;
    std::string refusal_;  // set when changes are refused for the run
    Map values_;
};

// Keys under this prefix belong to the game itself (its records and the
// player's settings): Game.Save and Game.Remove refuse them, Game.Load reads
// them like any other.
extern const char* const kReservedKeyPrefix;  // "zarvok."
bool IsReservedKey(std::string_view key);

// The store of the resource folder being played, used by Game.Save and
// Game.Load. It lives for the whole process (never destroyed, so script
// finalisers at exit still reach it).
SaveStore& GameSaveStore();

#endif  // ZARVOK_ENGINE_GAME_API_SAVE_STORE_H
