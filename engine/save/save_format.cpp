/*
 * Converts a SaveMap to and from the line-based save text. SerializeSave writes the header and one
 * tab-separated line per entry, escaping keys and strings and writing tables through WriteTable.
 * ParseSaveLines splits the text at line ends and checks the header. It decodes each line by its
 * tag, checks limits and repeated keys, and records one problem for each line it skips. ParseSave
 * accepts a text only when no line was skipped. TableReader parses table text, enforcing depth and
 * entry-count limits and sorting entries by key.
 */
#include "engine/save/save_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

const char* const kSaveHeader = "zarvok-save 2";
const char* const kSaveFirstHeader = "zarvok-save 1";

namespace {

// Escapes control bytes and backslashes; `quote` escapes double quotes too
// (inside a table, where they end a string).
void Escape(const std::string& text, std::string& out, bool quote = false) {
    // Example: byte 0x1b becomes \x1b, and with quote set '"' becomes \x22. Tab, line feed,
    // carriage return and backslash take their short forms and never reach the hex branch.
    static const char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // A quote inside a table string is written as hex rather than \", so the escaped
                // text holds no raw quote; TableReader::ReadString relies on this when it finds
                // the closing quote.
                if (byte < 0x20 || byte == 0x7f || (quote && c == '"')) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
}

// Accepts both letter cases although Escape writes only lowercase; -1 marks a non-hex character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes Escape; false on a raw control byte or an escape it never writes.
bool Unescape(const std::string& text, std::string& out) {
    // out is cleared first, so it holds only this text's decoding; on failure it holds a partial
    // decoding that callers discard.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            // A raw tab or line break inside a field is refused: only the escaped forms are valid.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            out += c;
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // Two characters must follow the x, so i + 2 must still be inside the text.
                if (i + 2 >= text.size()) {
                    return false;
                }
                const int high = HexDigit(text[i + 1]);
                const int low = HexDigit(text[i + 2]);
                if (high < 0 || low < 0) {
                    return false;
                }
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// std::to_chars with no format gives the shortest text that reads back to the same double, for
// example 0.1 as "0.1". Infinities are spelled "inf" and "-inf", which ReadNumber matches by name.
std::string NumberText(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Fails on empty text, trailing characters ("1.5x"), out-of-range values and NaN. from_chars also
// refuses a leading '+' or spaces.
bool ReadNumber(std::string_view text, double& value) {
    if (text == "inf" || text == "-inf") {
        value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty() && !std::isnan(value);
}

// A table's content as one line: {[1]=2,["name"]="Ada",["inner"]={}}.
void WriteTable(const SaveTable& table, std::string& out);

// Table strings are escaped with quote set, so the closing quote written here is the first raw
// quote the reader meets.
void WriteTableValue(const SaveValue& value, std::string& out) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        out += '"';
        Escape(*text, out, true);
        out += '"';
    } else if (const auto* number = std::get_if<double>(&value)) {
        out += NumberText(*number);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        out += *flag ? "true" : "false";
    } else {
        WriteTable(std::get<SaveTable>(value), out);
    }
}

// Entries are written in their stored order. The reader sorts them again, so the order on disk
// does not decide the order read back.
void WriteTable(const SaveTable& table, std::string& out) {
    out += '{';
    bool first = true;
    for (const SaveEntry& entry : table.entries) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '[';
        // Number keys are written bare and string keys quoted, which is how ReadTable tells them
        // apart by the first character.
        if (const auto* number = std::get_if<double>(&entry.key)) {
            out += NumberText(*number);
        } else {
            out += '"';
            Escape(std::get<std::string>(entry.key), out, true);
            out += '"';
        }
        out += "]=";
        WriteTableValue(entry.value, out);
    }
    out += '}';
}

// Reads the table text WriteTable writes; every fault gives false.
class TableReader {
public:
    // Keeps only a view, so the text must outlive the reader; ParseSaveLines passes a local string
    // that does.
    explicit TableReader(std::string_view text) : text_(text) {}

    // The top-level table is depth 1, and any character left after its closing brace fails the
    // whole read.
    bool ReadWhole(SaveTable& table) { return ReadTable(table, 1) && at_ == text_.size(); }

private:
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // The string ends at the first quote after the opening one. The length limit applies to the
    // unescaped bytes.
    bool ReadString(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos) {
            return false;
        }
        const bool read = Unescape(std::string(text_.substr(at_, end - at_)), out);
        at_ = end + 1;
        return read && out.size() <= SaveLimits::kMaxStringBytes;
    }

    // A number runs up to the next ',', ']' or '}'. In "[3]=1.5}" the key token is "3" and the
    // value token "1.5". at_ stays on the delimiter for the caller's Take.
    bool ReadNumberToken(double& value) {
        const std::size_t end = text_.find_first_of(",]}", at_);
        if (end == std::string_view::npos) {
            return false;
        }
        const bool read = ReadNumber(text_.substr(at_, end - at_), value);
        at_ = end;
        return read;
    }

    // Checked in order: string, table, true, false, then number. A value such as "trueish" matches
    // "true" and leaves "ish", which then fails the caller's Take.
    bool ReadValue(SaveValue& value, int depth) {
        if (at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_];
        if (c == '"') {
            std::string text;
            if (!ReadString(text)) {
                return false;
            }
            value = std::move(text);
            return true;
        }
        if (c == '{') {
            SaveTable table;
            // Only a nested table deepens the depth; scalar values are read at the enclosing
            // table's depth.
            if (!ReadTable(table, depth + 1)) {
                return false;
            }
            value = std::move(table);
            return true;
        }
        if (text_.substr(at_, 4) == "true") {
            at_ += 4;
            value = true;
            return true;
        }
        if (text_.substr(at_, 5) == "false") {
            at_ += 5;
            value = false;
            return true;
        }
        double number = 0;
        if (!ReadNumberToken(number)) {
            return false;
        }
        value = number;
        return true;
    }

    bool ReadTable(SaveTable& table, int depth) {
        if (depth > SaveLimits::kMaxDepth || !Take('{')) {
            return false;
        }
        if (Take('}')) {
            return true;
        }
        do {
            // entries_ counts entries across every nested table in this reader. This caps them at
            // kMaxTotalBytes / kTableEntryBytes, the same per-entry charge ReadScriptTable adds
            // when reading from a script.
            if (++entries_ > SaveLimits::kMaxTotalBytes / SaveLimits::kTableEntryBytes) {
                return false;
            }
            SaveEntry entry;
            if (!Take('[')) {
                return false;
            }
            // A leading quote marks a string key; anything else must parse as a number.
            if (at_ < text_.size() && text_[at_] == '"') {
                std::string key;
                if (!ReadString(key)) {
                    return false;
                }
                entry.key = std::move(key);
            } else {
                double key = 0;
                if (!ReadNumberToken(key)) {
                    return false;
                }
                entry.key = key;
            }
            if (!Take(']') || !Take('=') || !ReadValue(entry.value, depth)) {
                return false;
            }
            table.entries.push_back(std::move(entry));
        } while (Take(','));
        if (!Take('}')) {
            return false;
        }
        // Kept in key order, each key once, whatever order a hand-edited file
        // gives.
        std::sort(table.entries.begin(), table.entries.end(),
                  [](const SaveEntry& a, const SaveEntry& b) { return a.key < b.key; });
        // After sorting, equal keys sit side by side. For example, {[1]=2,[1]=3} yields two
        // neighbouring keys of 1 and is refused.
        for (std::size_t i = 1; i < table.entries.size(); ++i) {
            if (table.entries[i - 1].key == table.entries[i].key) {
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t entries_ = 0;
};

}  // namespace

// Entries come out in the map's own order. Every line, the last included, ends with '\n', since
// ParseSaveLines reports an unterminated last line.
std::string SerializeSave(const SaveMap& values) {
    std::string out = kSaveHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += "s\t";
            Escape(key, out);
            out += '\t';
            Escape(*text, out);
        } else if (const auto* number = std::get_if<double>(&value)) {
            out += "n\t";
            Escape(key, out);
            out += '\t';
            out += NumberText(*number);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            out += "b\t";
            Escape(key, out);
            out += *flag ? "\ttrue" : "\tfalse";
        } else {
            out += "t\t";
            Escape(key, out);
            out += '\t';
            WriteTable(std::get<SaveTable>(value), out);
        }
        out += '\n';
    }
    return out;
}

// Entries collect in a local map and move into `into` only on success, so each failing return
// leaves `into` empty.
bool ParseSaveLines(const std::string& text, SaveMap& into, std::vector<std::string>& problems,
                    bool* firstVersion) {
    SaveMap read;
    std::size_t total = 0;
    std::size_t start = 0;
    int lineNumber = 0;
    bool version1 = false;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // An unterminated first line means the text is no store. An unterminated later line is
        // reported and dropped while the lines before it are kept.
        if (end == std::string::npos) {
            if (lineNumber == 0) {
                problems.assign(1, "line 1: not a saved-data file");
                into.clear();
                return false;
            }
            problems.push_back("line " + std::to_string(lineNumber + 1) + " has no line end");
            break;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            // The first-version header is accepted but marks the text so that the "t" tag is
            // refused below.
            version1 = line == kSaveFirstHeader;
            if (line != kSaveHeader && !version1) {
                problems.assign(1, where + "not a saved-data file");
                into.clear();
                return false;
            }
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs are required. Escaped fields cannot hold a raw tab, so a third tab
        // means a malformed line.
        if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) {
            problems.push_back(where + "not three fields");
            continue;
        }
        const std::string tag = line.substr(0, tab1);
        const std::string rawValue = line.substr(tab2 + 1);
        std::string key;
        if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key)) {
            problems.push_back(where + "a badly escaped key");
            continue;
        }
        SaveValue value;
        if (tag == "s") {
            std::string unescaped;
            if (!Unescape(rawValue, unescaped)) {
                problems.push_back(where + "a badly escaped string");
                continue;
            }
            value = std::move(unescaped);
        } else if (tag == "n") {
            double number = 0;
            if (!ReadNumber(rawValue, number)) {
                problems.push_back(where + "not a number");
                continue;
            }
            value = number;
        } else if (tag == "b" && (rawValue == "true" || rawValue == "false")) {
            value = rawValue == "true";
        } else if (tag == "t" && !version1) {
            SaveTable table;
            if (!TableReader(rawValue).ReadWhole(table)) {
                problems.push_back(where + "not a table");
                continue;
            }
            value = std::move(table);
        } else {
            problems.push_back(where + "an unknown kind of value");
            continue;
        }
        // CheckSaveValue's own message is dropped; the line is reported with the general limit
        // message.
        std::string unused;
        if (key.empty() || key.size() > SaveLimits::kMaxKeyBytes ||
            !CheckSaveValue(value, unused)) {
            problems.push_back(where + "a key or value beyond the limits");
            continue;
        }
        // The first line with a key wins; later lines with the same key are skipped.
        if (read.count(key) != 0) {
            problems.push_back(where + "a key given twice");
            continue;
        }
        // The charge is the key's bytes plus SaveValueBytes. An entry that would cross
        // kMaxTotalBytes is skipped, but smaller entries after it can still fit.
        const std::size_t bytes = key.size() + SaveValueBytes(value);
        if (read.size() >= SaveLimits::kMaxEntries || total + bytes > SaveLimits::kMaxTotalBytes) {
            problems.push_back(where + "more than the store holds");
            continue;
        }
        total += bytes;
        read.emplace(key, std::move(value));
    }
    // Only empty text leaves lineNumber at 0. A text holding just the header line is a valid,
    // empty store.
    if (lineNumber == 0) {
        problems.assign(1, "the file is empty");
        into.clear();
        return false;
    }
    if (firstVersion != nullptr) {
        *firstVersion = version1;
    }
    into = std::move(read);
    return true;
}

// Strict: any skipped line fails the whole parse with the first problem, and `into` is left as it
// was. problems is never empty on either failing branch, so front() is valid.
bool ParseSave(const std::string& text, SaveMap& into, std::string& problem) {
    SaveMap read;
    std::vector<std::string> problems;
    if (!ParseSaveLines(text, read, problems) || !problems.empty()) {
        problem = problems.front();
        return false;
    }
    into = std::move(read);
    return true;
}
