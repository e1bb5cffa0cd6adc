// The saved-data parser on any file content. What it takes must be written
// back to text that reads as the same values, and that text must read back
// to itself: a store read and saved again never changes or loses a value.
// The lenient reading (lines that do not read left out) must give values
// that are written as a store read whole.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/save_format.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SaveMap kept;
    std::vector<std::string> problems;
    std::string problem;
    if (ParseSaveLines(text, kept, problems)) {
        SaveMap again;
        if (!ParseSave(SerializeSave(kept), again, problem) || again != kept) {
            fuzz::Fail("fuzz_save_store: the readable lines do not make a store: " + problem);
        }
    } else if (problems.empty()) {
        fuzz::Fail("fuzz_save_store: refused whole without a reason");
    }
    SaveMap values;
    if (!ParseSave(text, values, problem)) {
        if (problem.empty()) {
            fuzz::Fail("fuzz_save_store: refused without a reason");
        }
        return 0;
    }
    const std::string written = SerializeSave(values);
    SaveMap again;
    if (!ParseSave(written, again, problem)) {
        fuzz::Fail("fuzz_save_store: its own text is refused: " + problem);
    }
    if (again != values || SerializeSave(again) != written) {
        fuzz::Fail("fuzz_save_store: the values changed when written and read again");
    }
    return 0;
}
