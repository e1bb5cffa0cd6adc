// Shared set-up of the fuzz targets: a quiet process and a scratch folder.
#ifndef ZARVOK_FUZZ_SUPPORT_H
#define ZARVOK_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Silences what would drown the fuzzer's own output: assertion reports are
// counted instead of printed, and the logger writes nowhere (no log file in
// the working folder).
void QuietEnvironment();

// A scratch folder made on first use and removed at exit.
const std::string& ScratchDir();

// Writes `size` bytes to `name` inside the scratch folder; returns its path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Reports a broken property and aborts, so libFuzzer keeps the input. The
// text also reaches the fuzzer's own output when fuzz/run closes the
// target's standard error.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz

#endif  // ZARVOK_FUZZ_SUPPORT_H
