// The strings-file loader on any file content: it must neither crash nor
// read out of bounds whatever the bytes (long lines, zero bytes, lone CR,
// invalid code page 936). Keys come from the input, so the manager's map
// grows during a run; fuzz/run restarts the target every minute.
#include <cstdint>
#include <string>

#include "engine/resources/string_mgr.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteScratchFile("strings.txt", data, size);
    StringManager::GetInstance().LoadStringsFile(path);
    return 0;
}
