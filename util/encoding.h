// Conversions between code page 936 (GBK) byte strings and wide strings.
#ifndef ZARVOK_UTIL_ENCODING_H
#define ZARVOK_UTIL_ENCODING_H

#include <string>

namespace util {

// Decodes code page 936 bytes. Each byte sequence that is not valid code page
// 936 becomes U+FFFD. Never touches the process locale.
std::wstring MbToWide(const std::string& bytes);

// Encodes into code page 936. Each character the code page cannot represent
// becomes '?'.
std::string WideToMb(const std::wstring& wide);

}  // namespace util

#endif  // ZARVOK_UTIL_ENCODING_H
