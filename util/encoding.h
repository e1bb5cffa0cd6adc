// Conversions between code page 936 (GBK) byte strings and wide strings.
#ifndef ZARVOK_UTIL_ENCODING_H
#define ZARVOK_UTIL_ENCODING_H

#include <string>

namespace util {

// Decodes code page 936 bytes. Each byte sequence that is not valid code page
// 936 becomes U+FFFD. Never touches the process locale.
std::wstring MbToWide(const std::string& bytes);

// MbToWide, and when `bytes` hold sequences that are not code page 936, a
// message on standard error (once per `what`) naming `what`, such as
// "text \"title\"", so that a script author knows which text to re-save.
std::wstring MbToWideReported(const std::string& bytes, const std::string& what);

// Encodes into code page 936. Each character the code page cannot represent
// becomes '?'.
std::string WideToMb(const std::wstring& wide);

}  // namespace util

#endif  // ZARVOK_UTIL_ENCODING_H
