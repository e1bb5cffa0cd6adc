#include "engine/resources/string_mgr.h"

#include <fstream>

#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "util/assert.h"
#include "util/container.h"
#include "util/encoding.h"
#include "util/logger.h"
#include "util/report.h"
#include "util/text_file.h"

namespace {

// Limits of a strings-file entry, in bytes.
constexpr std::size_t kMaxKeyLength = 31;
constexpr std::size_t kMaxTextLength = 1023;

// The longest prefix of `text` of at most `limit` bytes that does not end in
// the middle of a two-byte code page 936 character.
std::size_t CharacterBoundary(const std::string& text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[end]);
        const std::size_t width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (end + width > limit) {
            break;
        }
        end += width;
    }
    return end < text.size() ? end : text.size();
}

}  // namespace

StringManager::StringManager() = default;

bool StringManager::AddString(const std::string& key, const std::wstring& text,
                              const sf::Font& font, float characterSize) {
    const unsigned int size = UsableCharacterSize(characterSize, "the text \"" + key + "\"");
    if (!util::Insert(strings_, std::make_pair(key, sf::Text(sf::String(text), font, size)))) {
        util::ReportOnce("a text is added already under the key \"" + key + "\"; it stays");
        return false;
    }
    FontManager::GetInstance().TellMissingGlyphsOfText(font, sf::String(text),
                                                       "the text \"" + key + "\"");
    return true;
}

sf::Text& StringManager::GetString(const std::string& key) {
    const auto found = strings_.find(key);
    if (found != strings_.end()) {
        return found->second;
    }
    util::ReportOnce("no text was added under the key \"" + key + "\"; using an empty text");
    // One shared empty text for every unknown key.
    static sf::Text missing;
    sf::Text& text = missing;
    // The shared missing text is drawn in the default font, like a text given
    // no font.
    if (text.getFont() == nullptr) {
        text.setFont(GetDefaultFont());
    }
    return text;
}

bool StringManager::HasString(const std::string& key) const {
    return util::HasKey(strings_, key);
}

// Reads entries until the end of the file, one per line: the key, one space,
// and the text up to the end of the line (further spaces belong to the text).
// Each line loses its line feed and a carriage return before it. Beyond that:
//  - a line that begins with a space ends the reading (no key can be read);
//  - blank lines are skipped;
//  - a line without a space, or with a key longer than 31 bytes, is skipped
//    with a message on standard error;
//  - a text longer than 1023 bytes is cut to 1023 bytes (one byte less when
//    the cut would split a two-byte character), with a message;
//  - the last line counts without a line end; zero bytes and bytes invalid in
//    code page 936 are taken as text (the latter become U+FFFD).
bool StringManager::LoadStringsFile(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    util::Logger& log = util::Logger::GetInstance();
    std::ifstream file;
    if (!util::OpenTextFile(file, path)) {
        util::ReportOnce("strings file " + path +
                         " is missing or not a file; no texts read from it");
        log.Log("Cant not opened file: " + path, 1);
        return true;
    }
    log.Log("ok opened " + path, 1);

    std::string line;
    int lineNumber = 0;
    while (util::ReadLine(file, line)) {
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        const std::string where = "strings file " + path + ": line " + std::to_string(lineNumber);
        const std::string::size_type space = line.find(' ');
        if (space == 0) {
            util::ReportOnce(where + " begins with a space; reading stops there");
            break;
        }
        if (space == std::string::npos) {
            util::ReportOnce(where + " has no space between key and text; skipped");
            continue;
        }
        if (space > kMaxKeyLength) {
            util::ReportOnce(where + " has a key longer than " + std::to_string(kMaxKeyLength) +
                             " bytes; skipped");
            continue;
        }
        const std::string key = line.substr(0, space);
        std::string text = line.substr(space + 1);
        if (text.size() > kMaxTextLength) {
            util::ReportOnce(where + " has a text longer than " + std::to_string(kMaxTextLength) +
                             " bytes; cut");
            text.resize(CharacterBoundary(text, kMaxTextLength));
        }
        AddString(key, util::MbToWideReported(text, where), GetDefaultFont(), 30.0f);
        log.Log(key + " " + text, 1);
    }
    return true;
}
