#include "engine/game_api/save_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "util/never_destroyed.h"
#include "util/report.h"

namespace fs = std::filesystem;

const char* const SaveStore::kHeader = "zarvok-save 1";

namespace {

void Escape(const std::string& text, std::string& out) {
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
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
}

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
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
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

std::string NumberText(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

bool ReadNumber(const std::string& text, double& value) {
    if (text == "inf" || text == "-inf") {
        value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty() && !std::isnan(value);
}

std::size_t ValueBytes(const SaveStore::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? text->size() : 0;
}

std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + " failed (" + std::strerror(errno) + ")";
}

// Writes all of `data` to `fd`, through interruptions and short writes.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the whole file; false (errno set) when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char block[8192];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        // Far more than a store within its limits: no need to read on.
        if (text.size() > 8 * SaveStore::kMaxTotalBytes) {
            break;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace

std::string SaveStore::Serialize(const Map& values) {
    std::string out = kHeader;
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
        } else {
            out += "b\t";
            Escape(key, out);
            out += std::get<bool>(value) ? "\ttrue" : "\tfalse";
        }
        out += '\n';
    }
    return out;
}

bool SaveStore::Parse(const std::string& text, Map& into, std::string& problem) {
    Map read;
    std::size_t total = 0;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            problem = "line " + std::to_string(lineNumber + 1) + " has no line end";
            return false;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (line != kHeader) {
                problem = where + "not a saved-data file";
                return false;
            }
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) {
            problem = where + "not three fields";
            return false;
        }
        const std::string tag = line.substr(0, tab1);
        const std::string rawValue = line.substr(tab2 + 1);
        std::string key;
        if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key)) {
            problem = where + "a badly escaped key";
            return false;
        }
        Value value;
        if (tag == "s") {
            std::string unescaped;
            if (!Unescape(rawValue, unescaped)) {
                problem = where + "a badly escaped string";
                return false;
            }
            value = std::move(unescaped);
        } else if (tag == "n") {
            double number = 0;
            if (!ReadNumber(rawValue, number)) {
                problem = where + "not a number";
                return false;
            }
            value = number;
        } else if (tag == "b" && (rawValue == "true" || rawValue == "false")) {
            value = rawValue == "true";
        } else {
            problem = where + "an unknown kind of value";
            return false;
        }
        if (key.empty() || key.size() > kMaxKeyBytes || ValueBytes(value) > kMaxStringBytes) {
            problem = where + "a key or value beyond the limits";
            return false;
        }
        total += key.size() + ValueBytes(value);
        if (!read.emplace(key, std::move(value)).second) {
            problem = where + "a key given twice";
            return false;
        }
        if (read.size() > kMaxEntries || total > kMaxTotalBytes) {
            problem = where + "more than the store holds";
            return false;
        }
    }
    if (lineNumber == 0) {
        problem = "the file is empty";
        return false;
    }
    into = std::move(read);
    return true;
}

bool SaveStore::Open(const std::string& file, const std::string& noFileReason) {
    file_ = file;
    values_.clear();
    refusal_.clear();
    if (file.empty()) {
        refusal_ = noFileReason.empty() ? "saved data has no file" : noFileReason;
        return false;
    }
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    std::string problem;
    if (status.type() != fs::file_type::regular) {
        problem = "it is not a regular file";
    } else {
        std::string text;
        if (!ReadWhole(file, text)) {
            problem = Errno("reading", file);
        } else if (Parse(text, values_, problem)) {
            return true;
        }
    }
    values_.clear();
    const std::string aside = file + ".bad-" + std::to_string(std::time(nullptr));
    fs::rename(file, aside, error);
    if (error) {
        refusal_ = "saved data " + file + " cannot be read (" + problem +
                   ") nor set aside; nothing is saved in this run";
        util::ReportOnce(refusal_);
        return false;
    }
    util::ReportOnce("saved data " + file + " cannot be read (" + problem + "); it is kept as " +
                     aside + " and the game starts with no saved data");
    return false;
}

std::optional<SaveStore::Value> SaveStore::Get(const std::string& key) const {
    const Value* found = Find(key);
    if (found == nullptr) {
        return std::nullopt;
    }
    return *found;
}

const SaveStore::Value* SaveStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool SaveStore::Admits(const std::string& key, const Value& value, std::string& problem) const {
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    if (key.empty() || key.size() > kMaxKeyBytes) {
        problem = "a key must be 1 to " + std::to_string(kMaxKeyBytes) + " bytes long, got " +
                  std::to_string(key.size());
        return false;
    }
    if (const auto* number = std::get_if<double>(&value);
        number != nullptr && std::isnan(*number)) {
        problem = "a number must not be NaN";
        return false;
    }
    if (ValueBytes(value) > kMaxStringBytes) {
        problem = "a string must be at most " + std::to_string(kMaxStringBytes) +
                  " bytes long, got " + std::to_string(ValueBytes(value));
        return false;
    }
    const auto old = values_.find(key);
    if (old == values_.end() && values_.size() >= kMaxEntries) {
        problem = "the saved data holds " + std::to_string(kMaxEntries) +
                  " keys already, the most it holds";
        return false;
    }
    std::size_t total = 0;
    for (const auto& [k, v] : values_) {
        total += k.size() + ValueBytes(v);
    }
    if (old != values_.end()) {
        total -= old->first.size() + ValueBytes(old->second);
    }
    if (total + key.size() + ValueBytes(value) > kMaxTotalBytes) {
        problem = "the saved data would be over " + std::to_string(kMaxTotalBytes) + " bytes";
        return false;
    }
    return true;
}

bool SaveStore::Set(const std::string& key, const Value& value, std::string& problem) {
    if (!Admits(key, value, problem)) {
        return false;
    }
    const auto old = values_.find(key);
    if (old != values_.end() && old->second == value) {
        return true;
    }
    Map next = values_;
    next[key] = value;
    if (!Write(next, problem)) {
        return false;
    }
    values_ = std::move(next);
    return true;
}

bool SaveStore::Remove(const std::string& key, std::string& problem) {
    if (values_.count(key) == 0) {
        return true;
    }
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    Map next = values_;
    next.erase(key);
    if (!Write(next, problem)) {
        return false;
    }
    values_ = std::move(next);
    return true;
}

bool SaveStore::Write(const Map& values, std::string& problem) const {
    const fs::path file(file_);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        problem = "the folder " + folder.string() + " cannot be made (" + error.message() + ")";
        return false;
    }
    const std::string tmp = file_ + ".tmp";
    const std::string text = Serialize(values);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = Errno("opening", tmp);
        return false;
    }
    bool written = WriteAll(fd, text);
    if (!written) {
        problem = Errno("writing", tmp);
    } else if (::fsync(fd) != 0) {
        problem = Errno("flushing", tmp);
        written = false;
    }
    if (::close(fd) != 0 && written) {
        problem = Errno("closing", tmp);
        written = false;
    }
    if (!written) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
        problem = Errno("renaming", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

const char* const kReservedKeyPrefix = "zarvok.";

bool IsReservedKey(std::string_view key) {
    return key.substr(0, std::string_view(kReservedKeyPrefix).size()) == kReservedKeyPrefix;
}

SaveStore& GameSaveStore() {
    static util::NeverDestroyed<SaveStore> store;
    return store.Get();
}
