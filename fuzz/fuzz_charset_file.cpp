// The character-set-file loader on any file content. The first input byte
// picks the set's name from a small pool (so the manager's map stays small);
// the rest is the file. The stored set must be sorted without repeats.
// Each name keeps the first set stored under it; the pool is rotated in
// fuzz/run by restarting the target every minute.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/resources/charset_mgr.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const char* const kNames[] = {"a", "b", "c", "d"};
    const std::string name = kNames[data[0] % 4];
    const std::string path = fuzz::WriteScratchFile("charset.txt", data + 1, size - 1);
    CharsetManager& charsets = CharsetManager::GetInstance();
    // False here only means the name was taken (the first set stays).
    charsets.LoadCharsetFile(name, path);
    const sf::String& set = charsets.GetCharset(name);
    for (std::size_t i = 1; i < set.getSize(); ++i) {
        if (set[i - 1] >= set[i]) {
            fuzz::Fail("fuzz_charset_file: the set is not sorted and unique");
        }
    }
    return 0;
}
