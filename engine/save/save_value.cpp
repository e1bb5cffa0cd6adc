/*
 * Checks saved values against SaveLimits and counts the bytes they weigh toward kMaxTotalBytes.
 * CheckSaveValue measures table depth once for the whole value, then CheckPlain walks it for NaN
 * numbers and overlong strings and keys. AdmitsSave adds the key length, entry count and total
 * byte checks; SaveStore calls it both when a change is made and when pending changes are laid
 * over the file at a write, so SaveValueBytes and SaveMapBytes must count alike for its sums to
 * match.
 */
#include "engine/save/save_value.h"

#include <algorithm>
#include <cmath>

// Compares entries in order, so the same entries in a different order compare unequal.
bool operator==(const SaveTable& a, const SaveTable& b) {
    return a.entries == b.entries;
}

namespace {

int TableDepth(const SaveTable& table) {
    int deepest = 0;
    for (const SaveEntry& entry : table.entries) {
        if (const auto* inner = std::get_if<SaveTable>(&entry.value)) {
            deepest = std::max(deepest, TableDepth(*inner));
        }
    }
    // A table holding only plain values returns 0 + 1 = 1; one holding such a table returns 2.
    return deepest + 1;
}

// NaN numbers and overlong strings anywhere in `value`; false with the reason.
bool CheckPlain(const SaveValue& value, std::string& problem) {
    // Booleans match no branch and always pass.
    if (const auto* number = std::get_if<double>(&value)) {
        if (std::isnan(*number)) {
            problem = "a number must not be NaN";
            return false;
        }
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (text->size() > SaveLimits::kMaxStringBytes) {
            problem = "a string must be at most " + std::to_string(SaveLimits::kMaxStringBytes) +
                      " bytes long, got " + std::to_string(text->size());
            return false;
        }
    } else if (const auto* table = std::get_if<SaveTable>(&value)) {
        for (const SaveEntry& entry : table->entries) {
            // Only string keys have a length limit; number keys are checked only for NaN.
            if (const auto* key = std::get_if<std::string>(&entry.key);
                key != nullptr && key->size() > SaveLimits::kMaxStringBytes) {
                problem = "a table key must be at most " +
                          std::to_string(SaveLimits::kMaxStringBytes) + " bytes long";
                return false;
            }
            if (const auto* key = std::get_if<double>(&entry.key);
                key != nullptr && std::isnan(*key)) {
                problem = "a table key must not be NaN";
                return false;
            }
            if (!CheckPlain(entry.value, problem)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool CheckSaveValue(const SaveValue& value, std::string& problem) {
    // A string, number or boolean has no depth, so only a table is measured.
    if (const auto* table = std::get_if<SaveTable>(&value);
        table != nullptr && TableDepth(*table) > SaveLimits::kMaxDepth) {
        problem =
            "a table must be nested at most " + std::to_string(SaveLimits::kMaxDepth) + " deep";
        return false;
    }
    return CheckPlain(value, problem);
}

std::size_t SaveValueBytes(const SaveValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return text->size();
    }
    const auto* table = std::get_if<SaveTable>(&value);
    // Numbers and booleans count no bytes.
    if (table == nullptr) {
        return 0;
    }
    std::size_t total = 0;
    for (const SaveEntry& entry : table->entries) {
        // For example, the table {1 = "ab", name = "x"} counts 8 + 2 for the first entry and 8 + 1
        // + 4 for the second, 23 in all.
        total += SaveLimits::kTableEntryBytes + SaveValueBytes(entry.value);
        if (const auto* key = std::get_if<std::string>(&entry.key)) {
            total += key->size();
        }
    }
    return total;
}

std::size_t SaveMapBytes(const SaveMap& values) {
    std::size_t total = 0;
    for (const auto& [key, value] : values) {
        total += key.size() + SaveValueBytes(value);
    }
    return total;
}

bool AdmitsSave(const SaveMap& values, std::size_t total, const std::string& key,
                const SaveValue& value, std::string& problem) {
    if (key.empty() || key.size() > SaveLimits::kMaxKeyBytes) {
        problem = "a key must be 1 to " + std::to_string(SaveLimits::kMaxKeyBytes) +
                  " bytes long, got " + std::to_string(key.size());
        return false;
    }
    if (!CheckSaveValue(value, problem)) {
        return false;
    }
    const auto old = values.find(key);
    // Only a new key is refused at kMaxEntries; replacing a held key passes even when the store is
    // full.
    if (old == values.end() && values.size() >= SaveLimits::kMaxEntries) {
        problem = "the saved data holds " + std::to_string(SaveLimits::kMaxEntries) +
                  " keys already, the most it holds";
        return false;
    }
    if (old != values.end()) {
        // With total 100 and key "k" holding "abc" (4 bytes), saving "abcdef" tests 96 + 1 + 6 =
        // 103 against the limit.
        total -= old->first.size() + SaveValueBytes(old->second);
    }
    if (total + key.size() + SaveValueBytes(value) > SaveLimits::kMaxTotalBytes) {
        problem =
            "the saved data would be over " + std::to_string(SaveLimits::kMaxTotalBytes) + " bytes";
        return false;
    }
    return true;
}
