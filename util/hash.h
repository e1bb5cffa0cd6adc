// A stable 64-bit hash of bytes (FNV-1a): the same in every run and on every
// machine, for names of files and checks of their content. Not for secrets.
#ifndef ZARVOK_UTIL_HASH_H
#define ZARVOK_UTIL_HASH_H

#include <cstdint>
#include <string_view>

namespace util {

inline constexpr std::uint64_t kFnv1aStart = 14695981039346656037ull;

// The hash of `bytes`, continuing from `hash` (the hash of what came before),
// so pieces hash as their concatenation does.
inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kFnv1aStart) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace util

#endif  // ZARVOK_UTIL_HASH_H
