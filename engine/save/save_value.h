// A saved value and the limits that keep one store small enough to rewrite
// often.
//
// Values are strings, numbers, booleans or tables under a string key. A table
// maps string and number keys to the same kinds of value, nested at most
// SaveLimits::kMaxDepth tables deep.
#ifndef ZARVOK_ENGINE_SAVE_SAVE_VALUE_H
#define ZARVOK_ENGINE_SAVE_SAVE_VALUE_H

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct SaveEntry;

// A saved table: its entries in key order (number keys ascending, then string
// keys), each key once.
struct SaveTable {
    std::vector<SaveEntry> entries;
};

using SaveKey = std::variant<double, std::string>;
using SaveValue = std::variant<std::string, double, bool, SaveTable>;
// Every key of a store and its value, in key order.
using SaveMap = std::map<std::string, SaveValue, std::less<>>;

struct SaveEntry {
    SaveKey key;
    SaveValue value;
};

bool operator==(const SaveTable& a, const SaveTable& b);
inline bool operator!=(const SaveTable& a, const SaveTable& b) {
    return !(a == b);
}
inline bool operator==(const SaveEntry& a, const SaveEntry& b) {
    return a.key == b.key && a.value == b.value;
}

struct SaveLimits {
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 64 * 1024;
    static constexpr std::size_t kMaxEntries = 1000;
    // Keys and string values together, in bytes; every entry of a table
    // counts kTableEntryBytes more, its string key and value on top.
    static constexpr std::size_t kMaxTotalBytes = 1024 * 1024;
    static constexpr std::size_t kTableEntryBytes = 8;
    // Tables inside tables: a table holding only plain values is 1 deep.
    static constexpr int kMaxDepth = 16;
};

// Checks a value against the limits of one entry (depth, NaN, string
// lengths); false with the reason.
bool CheckSaveValue(const SaveValue& value, std::string& problem);
// The bytes `value` counts for kMaxTotalBytes.
std::size_t SaveValueBytes(const SaveValue& value);
// The bytes every key and value of `values` count together.
std::size_t SaveMapBytes(const SaveMap& values);
// Checks the limits for putting `value` under `key` among `values` holding
// `total` bytes (a value replaced gives its bytes back); false with the
// reason.
bool AdmitsSave(const SaveMap& values, std::size_t total, const std::string& key,
                const SaveValue& value, std::string& problem);

#endif  // ZARVOK_ENGINE_SAVE_SAVE_VALUE_H
