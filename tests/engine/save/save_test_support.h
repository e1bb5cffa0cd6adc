// Helpers shared by the tests of saved data.
#ifndef ZARVOK_TESTS_ENGINE_SAVE_SAVE_TEST_SUPPORT_H
#define ZARVOK_TESTS_ENGINE_SAVE_SAVE_TEST_SUPPORT_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/save/save_value.h"

namespace savetest {

// Checks string, then number, then bool; any other value is taken as a SaveTable and shown only by
// its entry count. Numbers go through std::to_string, so 1.5 shows as "number 1.500000".
inline std::string Show(const SaveValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "string \"" + *text + "\"";
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return "number " + std::to_string(*number);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return "a table of " + std::to_string(std::get<SaveTable>(value).entries.size()) + " entries";
}

// The files in `folder` whose names start with `prefix`.
inline std::vector<std::string> FilesStarting(const std::filesystem::path& folder,
                                              const std::string& prefix) {
    // Only file names are matched and returned, not full paths, in directory iteration order,
    // which is unspecified; an empty prefix matches every entry.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

// Builds a table from entries given in any order, as a script would.
inline SaveTable Table(std::vector<SaveEntry> entries) {
    // std::sort is not stable, so entries with equal keys may come out in either order.
    std::sort(entries.begin(), entries.end(),
              [](const SaveEntry& a, const SaveEntry& b) { return a.key < b.key; });
    return SaveTable{std::move(entries)};
}

// Wraps the table depth - 1 times under key 1.0, giving depth tables in all: Nested(1) is one
// empty table, Nested(3) is {1: {1: {}}}.
inline SaveTable Nested(int depth) {
    SaveTable table;
    for (int i = 1; i < depth; ++i) {
        table = SaveTable{{SaveEntry{1.0, std::move(table)}}};
    }
    return table;
}

}  // namespace savetest

#endif  // ZARVOK_TESTS_ENGINE_SAVE_SAVE_TEST_SUPPORT_H
