#include "engine/resources/charset_mgr.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "util/assert.h"
#include "util/container.h"
#include "util/encoding.h"
#include "util/report.h"
#include "util/text_file.h"

namespace {

// Longest line of a character-set file, without its line end. A longer line
// ends the file: it and everything after it are ignored.
constexpr std::size_t kMaxCharsetLine = 254;

}  // namespace

CharsetManager::CharsetManager() = default;

bool CharsetManager::AddCharset(const std::string& name, const std::string& characters) {
    std::wstring wide = util::MbToWideReported(characters, "character set \"" + name + "\"");
    std::sort(wide.begin(), wide.end());
    wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
    std::cout << util::WideToMb(wide) << '\n' << std::flush;

    sf::String set;
    for (const wchar_t c : wide) {
        set += static_cast<sf::Uint32>(c);
    }
    if (!util::Insert(charsets_, std::make_pair(name, set))) {
        util::ReportOnce("a character set named \"" + name + "\" is added already; it stays");
        return false;
    }
    return true;
}

// Reads the file line by line. Each line loses its line end: the line feed,
// and a carriage return before it (files written with CR LF line ends). Lines
// of up to 254 bytes are appended to the set, blank lines add nothing, the
// last line counts without a line end, and every other byte (zero bytes and
// bytes invalid in code page 936 included) is taken as text. The first line
// longer than 254 bytes ends the reading and is not appended; a message on
// standard error says so.
bool CharsetManager::LoadCharsetFile(const std::string& name, const std::string& path) {
    ZV_ASSERT(!path.empty());
    std::ifstream file;
    if (!util::OpenTextFile(file, path)) {
        util::ReportOnce("character-set file " + path + " is missing or not a file; no set \"" +
                         name + "\" read from it");
        return false;
    }
    std::string characters;
    std::string line;
    int lineNumber = 0;
    while (util::ReadLine(file, line)) {
        ++lineNumber;
        if (line.size() > kMaxCharsetLine) {
            util::ReportOnce("character-set file " + path + ": line " + std::to_string(lineNumber) +
                             " is longer than " + std::to_string(kMaxCharsetLine) +
                             " bytes; it and the rest of the file are ignored");
            break;
        }
        characters += line;
    }
    return AddCharset(name, characters);
}

sf::String& CharsetManager::GetCharset(const std::string& name) {
    // Callers tell an unknown name in their own words (HasCharset); the
    // shared empty set stands in without an assertion.
    const auto found = charsets_.find(name);
    if (found != charsets_.end()) {
        return found->second;
    }
    static sf::String none;
    none.clear();
    return none;
}

bool CharsetManager::HasCharset(const std::string& name) const {
    return util::HasKey(charsets_, name);
}
