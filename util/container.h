// Helpers over string-keyed maps and multimaps.
#ifndef ZARVOK_UTIL_CONTAINER_H
#define ZARVOK_UTIL_CONTAINER_H

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "util/assert.h"

namespace util {

// Inserts `entry`. Returns true when the entry was added: a map keeps the value
// it already held under the key (the first value wins) and answers false; a
// multimap always adds.
template <typename V, typename C, typename A>
bool Insert(std::map<std::string, V, C, A>& container,
            const typename std::map<std::string, V, C, A>::value_type& entry) {
    const std::size_t before = container.size();
    container.insert(container.begin(), entry);
    return container.size() != before;
}

// In a multimap, an entry whose key is not greater than the smallest key
// present goes before all entries of that key; any other goes after all
// entries of its key.
template <typename V, typename C, typename A>
bool Insert(std::multimap<std::string, V, C, A>& container,
            const typename std::multimap<std::string, V, C, A>::value_type& entry) {
    if (container.empty() || !(container.begin()->first < entry.first)) {
        container.insert(container.begin(), entry);
    } else {
        container.insert(entry);  // at the upper end of its key's range
    }
    return true;
}

// True when a lookup of `key` finds an entry.
template <typename Container>
bool HasKey(const Container& container, const std::string& key) {
    return container.find(key) != container.end();
}

// The value stored under `key` (the first in container order for a multimap).
// A missing key is reported and yields one shared default value per
// instantiation, kept until exit.
template <typename Container>
typename Container::mapped_type& GetValue(Container& container, const std::string& key) {
    const auto it = container.lower_bound(key);
    if (it == container.end() || it->first != key) {
        ZV_ASSERT_TEXT("false");
        static typename Container::mapped_type fallback{};
        return fallback;
    }
    return it->second;
}

// Applies a copy of `function` to every entry, in ascending key order.
template <typename Container, typename Function>
void ForEach(Container& container, Function function) {
    std::for_each(container.begin(), container.end(), function);
}

}  // namespace util

#endif  // ZARVOK_UTIL_CONTAINER_H
