// Damaged saved data set aside for inspection, beside the store:
// "<store>.bad-<seconds since 1970>" ("-2", "-3", ... added when that name is
// taken). At most kKeptAside such files are kept: setting one more aside
// removes the oldest.
#ifndef ZARVOK_ENGINE_SAVE_SAVE_ASIDE_H
#define ZARVOK_ENGINE_SAVE_SAVE_ASIDE_H

#include <cstddef>
#include <string>

constexpr std::size_t kKeptAside = 3;

// Copies the store at `file` aside (`copy`: its lines that read are kept in
// it) or moves it aside (it is no store at all). Returns the name it got, or
// "" with the reason in `problem`. Call it under the store's lock.
std::string SetStoreAside(const std::string& file, bool copy, std::string& problem);

#endif  // ZARVOK_ENGINE_SAVE_SAVE_ASIDE_H
