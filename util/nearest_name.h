// The known name a mistyped one was most likely meant to be.
#ifndef ZARVOK_UTIL_NEAREST_NAME_H
#define ZARVOK_UTIL_NEAREST_NAME_H

#include <cstddef>
#include <string>
#include <vector>

namespace util {

// Edits that turn `a` into `b`: inserting, deleting or changing one byte, or
// swapping two neighbours, each counts 1 (optimal string alignment). Letters
// compare without regard to case, so "Left" is 0 edits from "left".
std::size_t EditDistance(const std::string& a, const std::string& b);

// Among `known`, the name fewest edits from `word`, when it is close enough to
// be a slip (at most 2 edits, and at most 1 for words of up to 3 bytes);
// otherwise "". The first of equally near names wins.
std::string NearestName(const std::string& word, const std::vector<std::string>& known);

}  // namespace util

#endif  // ZARVOK_UTIL_NEAREST_NAME_H
