/*
 * Keeps a game's saved values, a map from string keys to strings, numbers, flags or nested tables,
 * in one text file: a header line, then one tab-separated line per key, with each table written as
 * a single brace text. SaveStore holds the values in memory and gathers each Set and Remove in
 * pending_. Write takes an flock on a separate lock file, rereads the file, lays the pending
 * changes over what is stored there, writes the result to a temporary file and renames it into
 * place, so two running copies merge their changes rather than overwrite each other. Open must
 * come first: it reads the file under the same lock, clears leftover temporary files and sets
 * unreadable files aside. Limits on key length, string length, table depth, entry count and total
 * bytes are checked both when values are set and when a file is read.
 */
#include "engine/game_api/save_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "util/never_destroyed.h"
#include "util/report.h"

namespace fs = std::filesystem;

namespace {

// How long a write waits for another copy holding the lock: a gathered write
// little (a frame's worth, it is tried again), one that must happen now (the
// end of a round, the exit) up to two seconds.
constexpr int kShortLockWaitMs = 20;
// Both are handed to StoreLock::Take, which tries the lock every 2 ms, so the short wait makes 11
// tries and the long one 1001.
constexpr int kLongLockWaitMs = 2000;

}  // namespace

// Written as the first line of every file; ParseLines accepts this or kFirstHeader and refuses any
// other first line.
const char* const SaveStore::kHeader = "zarvok-save 2";
// Files with this header hold no tables: ParseLines refuses a t line in them, and ReadStored marks
// them for rewriting, so the next write gives them kHeader.
const char* const SaveStore::kFirstHeader = "zarvok-save 1";

// Compares entry by entry in stored order, so the same content in a different order counts as
// different; tables read from a file are sorted by key, so those compare by content.
bool operator==(const SaveTable& a, const SaveTable& b) {
    return a.entries == b.entries;
}

namespace {

// Escapes control bytes and backslashes; `quote` escapes double quotes too
// (inside a table, where they end a string).
void Escape(const std::string& text, std::string& out, bool quote = false) {
    // Lower-case digits; HexDigit reads either case back.
    static const char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            // Tabs and line ends never appear raw in the output, so a Serialize line keeps its
            // three tab-separated fields on a single line.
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
                // Any other control byte, DEL, and, inside a table, a double quote become \x with
                // two hex digits: byte 0x1b gives \x1b (high nibble 1, low nibble b). Because the
                // quote is escaped, a raw quote inside table text only ever closes a string, which
                // ReadString relies on.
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

// The value of one hex digit of either case, or -1 for any other character.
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
            // Escape never writes a raw control byte, so one here means the text was not written
            // by it.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            out += c;
            continue;
        }
        // A lone backslash at the end of the text is malformed.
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
                // Two digits must follow the x: for the three-character text backslash, x, 4, i is
                // 1 and i + 2 is 3, which is not below the size 3, so it fails.
                if (i + 2 >= text.size()) {
                    return false;
                }
                const int high = HexDigit(text[i + 1]);
                const int low = HexDigit(text[i + 2]);
                if (high < 0 || low < 0) {
                    return false;
                }
                out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's ++i then moves past the second.
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// to_chars with no format gives the shortest text that reads back to the same double, so a value
// survives a save and a load exactly. Infinities get words of their own that ReadNumber knows.
std::string NumberText(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

bool ReadNumber(std::string_view text, double& value) {
    if (text == "inf" || text == "-inf") {
        value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole token must be one number: "1.5x" stops at the x, so ptr is not end and it fails.
    // NaN is refused, matching CheckPlain.
    return result.ec == std::errc() && result.ptr == end && !text.empty() && !std::isnan(value);
}

// A table's content as one line: {[1]=2,["name"]="Ada",["inner"]={}}.
void WriteTable(const SaveTable& table, std::string& out);

// Strings are quoted with quote escaping, numbers and flags are written bare, and tables
// recursively; anything other than a string, a number or a flag is taken as a table.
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

// Entries are written in their stored order, each as [key]=value, with a number key bare and a
// string key quoted, and separated by commas with none after the last.
void WriteTable(const SaveTable& table, std::string& out) {
    out += '{';
    bool first = true;
    for (const SaveEntry& entry : table.entries) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '[';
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
    // The reader only views the text, so the text must outlive it.
    explicit TableReader(std::string_view text) : text_(text) {}

    // Succeeds only when one table fills the whole text, so characters after the closing brace
    // fail it. Depth starts at 1 to match TableDepth.
    bool ReadWhole(SaveTable& table) { return ReadTable(table, 1) && at_ == text_.size(); }

private:
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool ReadString(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        // Escape never leaves a raw quote inside a string, so the next quote is the closing one.
        const std::size_t end = text_.find('"', at_);
        if (end == std::string_view::npos) {
            return false;
        }
        const bool read = Unescape(std::string(text_.substr(at_, end - at_)), out);
        at_ = end + 1;
        // The length limit is checked on the unescaped text, the same measure CheckPlain uses.
        return read && out.size() <= SaveStore::kMaxStringBytes;
    }

    bool ReadNumberToken(double& value) {
        // A number has no delimiter of its own, so it runs to the next comma, bracket or brace:
        // for a key that is the closing bracket, for a value the comma or the closing brace.
        const std::size_t end = text_.find_first_of(",]}", at_);
        if (end == std::string_view::npos) {
            return false;
        }
        const bool read = ReadNumber(text_.substr(at_, end - at_), value);
        at_ = end;
        return read;
    }

    // The first character picks the kind: a quote, a brace, the words true and false, and
    // otherwise a number.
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
        // Nesting deeper than kMaxDepth fails here, before any of it is read, which bounds the
        // recursion.
        if (depth > SaveStore::kMaxDepth || !Take('{')) {
            return false;
        }
        if (Take('}')) {
            return true;
        }
        do {
            // entries_ counts entries over every table in the text. Each entry counts at least
            // kTableEntryBytes in ValueBytes, so more than kMaxTotalBytes / kTableEntryBytes
            // entries could never fit the store, and stopping here bounds the work a huge line
            // costs.
            if (++entries_ > SaveStore::kMaxTotalBytes / SaveStore::kTableEntryBytes) {
                return false;
            }
            SaveEntry entry;
            if (!Take('[')) {
                return false;
            }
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
        // After sorting, equal keys sit side by side, so one pass finds any key given twice and
        // fails the table.
        for (std::size_t i = 1; i < table.entries.size(); ++i) {
            if (table.entries[i - 1].key == table.entries[i].key) {
                return false;
            }
        }
        return true;
    }

    // text_ is the whole table text, at_ the next unread position, and entries_ the running count
    // checked against the entry limit.
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t entries_ = 0;
};

// Builds the message from errno, so it must be called before anything else can change errno.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + " failed (" + std::strerror(errno) + ")";
}

// Writes all of `data` to `fd`, through interruptions and short writes.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write can take fewer bytes than asked, and the loop carries on from where it stopped;
        // EINTR retries without moving on.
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

// Reads the whole file, never through a link; false (errno set) when it
// cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text) {
    // O_NOFOLLOW makes open fail when path is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
            // close may change errno, so the read's errno is put back for the caller's Errno.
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

// The kind of what is at `path`, without following a link.
enum class Found { Nothing, File, Link, Other, Unknown };

// lstat looks at a link itself rather than its target. A missing file, or a missing folder on the
// way, counts as Nothing; any other lstat failure is Unknown, which ReadStored handles like a
// non-regular file.
Found Look(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::Unknown;
    }
    if (S_ISLNK(info.st_mode)) {
        return Found::Link;
    }
    return S_ISREG(info.st_mode) ? Found::File : Found::Other;
}

// The exclusive lock two copies of the game take around a read-merge-write:
// flock on "<store>.lock", a file of its own that is never replaced, so the
// lock stays on one file whatever renames happen to the store. Released when
// the object goes (closing the descriptor).
class StoreLock {
public:
    // The pause between tries: a wait of waitMs makes waitMs / 2 + 1 tries, 11 for 20 ms.
    static constexpr int kLockStepMs = 2;

    // Waits up to `waitMs` milliseconds for another copy to finish its
    // write; `busy` tells that it did not in time.
    bool Take(const std::string& path, int waitMs, std::string& problem, std::string& cause,
              bool& busy) {
        busy = false;
        // O_CREAT makes the lock file on first use with mode 0600; O_NOFOLLOW refuses a link,
        // which shows as ELOOP.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            if (errno == ELOOP) {
                problem = "the lock file " + path +
                          " is a link; saved data is never written "
                          "through a link";
                cause = "the lock file is a link";
            } else {
                problem = Errno("opening the lock file", path);
                cause = std::strerror(errno);
            }
            return false;
        }
        struct stat info {};
        // fd_ stays open on these failures; the destructor closes it.
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            problem = "the lock file " + path + " is not a regular file";
            cause = "the lock file is not a file";
            return false;
        }
        // LOCK_NB returns at once, so the loop does the waiting and the wait stays bounded. waited
        // counts the sleeps asked for, not the time that really passed.
        for (int waited = 0; waited <= waitMs; waited += kLockStepMs) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                return true;
            }
            // EWOULDBLOCK means another copy holds the lock; any other error is final.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                problem = Errno("locking", path);
                cause = std::strerror(errno);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kLockStepMs));
        }
        // busy tells the caller that the lock was only held by someone, not broken, so FlushIfDue
        // can stay quiet.
        busy = true;
        problem = "another copy of the game held " + path + " for too long";
        cause = "the saved data is busy";
        return false;
    }
    ~StoreLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

private:
    // -1 until Take opens the lock file; the destructor closes any descriptor it opened, which
    // also drops the flock.
    int fd_ = -1;
};

// A bare file name lies in the current folder: "save.txt" gives "." and "data/save.txt" gives
// "data".
std::string FolderOf(const std::string& file) {
    const fs::path path(file);
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// Removes the temporary files a write cut short left ("<name>.tmp-XXXXXX",
// and an earlier version's "<name>.tmp"), under the lock, when no write of
// another copy can be under way. A link there is left alone: removing it is
// harmless, but it was planted by someone, so it is told.
void RemoveLeftovers(const std::string& file) {
    const fs::path path(file);
    const std::string folder = FolderOf(file);
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code error;
    // An error opening or stepping through the folder ends the loop quietly, since leftovers are
    // only cleanup.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Matches the prefix exactly or followed by '-': for a file named save, save.tmp and
        // save.tmp-a1B2c3 are removed and save.tmpx stays.
        if (name.rfind(prefix, 0) != 0 ||
            (name.size() != prefix.size() && name[prefix.size()] != '-')) {
            continue;
        }
        const std::string leftover = it->path().string();
        // Looked at again with lstat to tell a link from a file; anything that is neither is
        // passed over.
        const Found kind = Look(leftover);
        if (kind == Found::File) {
            ::unlink(leftover.c_str());
        } else if (kind == Found::Link) {
            util::ReportOnce("saved data: " + leftover +
                             " is a link; it is left alone and never written through");
        }
    }
}

// Errors are ignored: the rename has already happened, and a failed folder flush only leaves it
// less sure to outlast a crash.
void FlushFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Writes `text` to a new temporary file beside `file` and renames it over
// `file`; false with the reason (and the short cause) when it failed.
bool WriteFileSafely(const std::string& file, const std::string& text, std::string& problem,
                     std::string& cause) {
    const std::string folder = FolderOf(file);
    // mkostemp replaces the six X with a unique suffix and creates the file exclusively, so two
    // copies never share a temporary file; these are the names RemoveLeftovers clears.
    std::string name = file + ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        cause = std::strerror(errno);
        problem = Errno("making a temporary file in", folder);
        return false;
    }
    // The file is flushed before the rename, or a crash could leave the store's name on a file
    // whose content never reached the disk.
    bool written = WriteAll(fd, text);
    if (!written) {
        cause = std::strerror(errno);
        problem = Errno("writing a temporary file in", folder);
    } else if (::fsync(fd) != 0) {
        cause = std::strerror(errno);
        problem = Errno("flushing a temporary file in", folder);
        written = false;
    }
    // A failed close after a good write still counts as a failure, because a delayed write error
    // can show up there; when the write already failed, its message is kept.
    if (::close(fd) != 0 && written) {
        cause = std::strerror(errno);
        problem = Errno("closing a temporary file in", folder);
        written = false;
    }
    // A failed temporary file is removed at once rather than left for the next RemoveLeftovers.
    if (!written) {
        ::unlink(name.c_str());
        return false;
    }
    // rename replaces the old file in one step, so a reader sees either the whole old file or the
    // whole new one.
    if (std::rename(name.c_str(), file.c_str()) != 0) {
        cause = std::strerror(errno);
        problem = Errno("renaming a temporary file over", file);
        ::unlink(name.c_str());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    FlushFolder(folder);
    return true;
}

std::string AsideName(const std::string& file) {
    // std::time gives seconds since the epoch, so the name is the file name, ".bad-", and that
    // count.
    return file + ".bad-" + std::to_string(std::time(nullptr));
}

// Each key's length plus ValueBytes of its value, the sum that is compared with kMaxTotalBytes.
std::size_t TotalBytes(const SaveStore::Map& values) {
    std::size_t total = 0;
    for (const auto& [key, value] : values) {
        total += key.size() + SaveStore::ValueBytes(value);
    }
    return total;
}

// "line 3: not a number" or "line 3: not a number, and 2 more lines".
std::string LinesLeftOut(const std::vector<std::string>& problems) {
    // problems must not be empty; it is called only after that has been checked.
    std::string text = problems.front();
    if (problems.size() > 1) {
        text += ", and " + std::to_string(problems.size() - 1) + " more line" +
                (problems.size() > 2 ? "s" : "");
    }
    return text;
}

// A table holding no nested tables is 1 deep, and {[1]={}} is 2, the same count ReadTable keeps.
int TableDepth(const SaveTable& table) {
    int deepest = 0;
    for (const SaveEntry& entry : table.entries) {
        if (const auto* inner = std::get_if<SaveTable>(&entry.value)) {
            deepest = std::max(deepest, TableDepth(*inner));
        }
    }
    return deepest + 1;
}

// NaN numbers and overlong strings anywhere in `value`; false with the reason.
bool CheckPlain(const SaveValue& value, std::string& problem) {
    if (const auto* number = std::get_if<double>(&value)) {
        if (std::isnan(*number)) {
            problem = "a number must not be NaN";
            return false;
        }
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (text->size() > SaveStore::kMaxStringBytes) {
            problem = "a string must be at most " + std::to_string(SaveStore::kMaxStringBytes) +
                      " bytes long, got " + std::to_string(text->size());
            return false;
        }
    } else if (const auto* table = std::get_if<SaveTable>(&value)) {
        // Each entry's value is checked recursively; CheckValue has already checked the depth, so
        // the recursion is bounded. Flags need no check.
        for (const SaveEntry& entry : table->entries) {
            if (const auto* key = std::get_if<std::string>(&entry.key);
                key != nullptr && key->size() > SaveStore::kMaxStringBytes) {
                problem = "a table key must be at most " +
                          std::to_string(SaveStore::kMaxStringBytes) + " bytes long";
                return false;
            }
            if (const auto* key = std::get_if<double>(&entry.key);
                key != nullptr && std::isnan(*key)) {
                problem = "a table key must not be NaN";
                return false;
            }
            if (!CheckPlain(entry.value, problem)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The bytes a value counts toward kMaxTotalBytes: a string its length, a number or flag nothing,
// and a table kTableEntryBytes per entry plus its string keys and nested values.
// {[1]="ab",["k"]=true} counts 2 * kTableEntryBytes + 2 + 1.
std::size_t SaveStore::ValueBytes(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return text->size();
    }
    const auto* table = std::get_if<SaveTable>(&value);
    if (table == nullptr) {
        return 0;
    }
    std::size_t total = 0;
    for (const SaveEntry& entry : table->entries) {
        total += kTableEntryBytes + ValueBytes(entry.value);
        if (const auto* key = std::get_if<std::string>(&entry.key)) {
            total += key->size();
        }
    }
    return total;
}

// Depth is checked first, so CheckPlain only recurses into tables within kMaxDepth.
bool SaveStore::CheckValue(const Value& value, std::string& problem) {
    if (const auto* table = std::get_if<SaveTable>(&value);
        table != nullptr && TableDepth(*table) > kMaxDepth) {
        problem = "a table must be nested at most " + std::to_string(kMaxDepth) + " deep";
        return false;
    }
    return CheckPlain(value, problem);
}

// One line per key in the map's iteration order: a one-letter kind, the escaped key and the value,
// separated by tabs. Line fields are not quoted, so strings here leave quotes unescaped; tables
// use WriteTable's brace text.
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

// Reads as much as it can. An empty text or a bad first line fails the whole parse and clears
// into. Any later line that is malformed, over a limit or a repeat is skipped with a message in
// problems, and the other lines are kept.
bool SaveStore::ParseLines(const std::string& text, Map& into, std::vector<std::string>& problems,
                           bool* firstVersion) {
    Map read;
    std::size_t total = 0;
    std::size_t start = 0;
    int lineNumber = 0;
    bool version1 = false;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Text with no line end at all cannot hold even the header line.
        if (end == std::string::npos) {
            if (lineNumber == 0) {
                problems.assign(1, "line 1: not a saved-data file");
                into.clear();
                return false;
            }
            // The last line must end with a line end; a line without one is reported and dropped.
            problems.push_back("line " + std::to_string(lineNumber + 1) + " has no line end");
            break;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            version1 = line == kFirstHeader;
            if (line != kHeader && !version1) {
                problems.assign(1, where + "not a saved-data file");
                into.clear();
                return false;
            }
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs: Escape writes any tab in a key or value as \t, so a third tab means
        // the line was not written by Serialize.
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
        Value value;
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
        // The detailed reason is dropped, since the line's message is general.
        std::string unused;
        if (key.empty() || key.size() > kMaxKeyBytes || !CheckValue(value, unused)) {
            problems.push_back(where + "a key or value beyond the limits");
            continue;
        }
        // Of two lines with the same key, the first wins and the later one is reported.
        if (read.count(key) != 0) {
            problems.push_back(where + "a key given twice");
            continue;
        }
        const std::size_t bytes = key.size() + ValueBytes(value);
        // Entries past the count or byte limit are dropped in file order, so the earliest lines
        // are kept.
        if (read.size() >= kMaxEntries || total + bytes > kMaxTotalBytes) {
            problems.push_back(where + "more than the store holds");
            continue;
        }
        total += bytes;
        read.emplace(key, std::move(value));
    }
    // Reached with no line read only when the text is empty, since text without any line end has
    // already returned.
    if (lineNumber == 0) {
        problems.assign(1, "the file is empty");
        into.clear();
        return false;
    }
    // Set only on success, once the header has been read.
    if (firstVersion != nullptr) {
        *firstVersion = version1;
    }
    into = std::move(read);
    return true;
}

// The strict form: any line problem fails it, with the first problem as the message. A failing
// ParseLines leaves exactly one problem, so front() always has an entry here.
bool SaveStore::Parse(const std::string& text, Map& into, std::string& problem) {
    Map read;
    std::vector<std::string> problems;
    if (!ParseLines(text, read, problems) || !problems.empty()) {
        problem = problems.front();
        return false;
    }
    into = std::move(read);
    return true;
}

// Writes gathered changes that no interval flush reached; a failure can only be reported.
SaveStore::~SaveStore() {
    if (HasPending()) {
        std::string problem;
        if (!Flush(problem)) {
            util::ReportOnce("saved data was not written at the end: " + problem);
        }
    }
}

// No file gives an empty map, intact. A link fails without being touched. A first-version file is
// read and marked for rewriting. A file with some bad lines is copied aside, keeps its good lines,
// and is marked for rewriting and not intact. Anything unreadable is renamed aside and reads as
// empty. false means the file could not be dealt with and must not be written over.
bool SaveStore::ReadStored(Map& into, bool& rewrite, bool& intact, std::string& problem) {
    into.clear();
    rewrite = false;
    intact = true;
    const Found kind = Look(file_);
    if (kind == Found::Nothing) {
        return true;
    }
    if (kind == Found::Link) {
        problem = "saved data " + file_ + " is a link; it is not followed";
        return false;
    }
    std::string why;
    std::vector<std::string> problems;
    std::string text;
    bool firstVersion = false;
    if (kind != Found::File) {
        why = "it is not a regular file";
    } else if (!ReadWhole(file_, text)) {
        why = Errno("reading", file_);
    } else if (ParseLines(text, into, problems, &firstVersion)) {
        rewrite = firstVersion;
        if (!problems.empty()) {
            // A copy for inspection; the file itself is rewritten without the
            // lines left out at the next write.
            const std::string aside = AsideName(file_);
            std::error_code error;
            // With an error_code, copy_file reports a failure there instead of throwing, and the
            // message says which happened.
            fs::copy_file(file_, aside, fs::copy_options::overwrite_existing, error);
            util::ReportOnce("saved data " + file_ + ": a line cannot be read (" +
                             LinesLeftOut(problems) + "); " +
                             (error ? std::string("no copy could be kept (") + error.message() + ")"
                                    : "a copy of the file is kept as " + aside) +
                             " and every other value is kept");
            rewrite = true;
            intact = false;
        }
        return true;
    } else {
        // ParseLines failed, so problems holds its single reason.
        why = problems.front();
    }
    into.clear();
    const std::string aside = AsideName(file_);
    std::error_code error;
    // Renaming rather than copying moves the bad file out of the way, so the next write makes a
    // fresh file instead of meeting it again.
    fs::rename(file_, aside, error);
    if (error) {
        problem = "saved data " + file_ + " cannot be read (" + why + ") nor set aside";
        return false;
    }
    util::ReportOnce("saved data " + file_ + " cannot be read (" + why + "); it is kept as " +
                     aside + " and the game starts with no saved data");
    // Reported as needing a rewrite and not intact, as in the bad-line case above.
    rewrite = true;
    intact = false;
    return true;
}

bool SaveStore::Open(const std::string& file, const std::string& noFileReason) {
    // Changes still pending for an earlier file are written there first, before file_ changes.
    if (HasPending()) {
        std::string problem;
        if (!Flush(problem)) {
            util::ReportOnce("saved data was not written: " + problem);
        }
    }
    file_ = file;
    values_.clear();
    pending_.clear();
    refusal_.clear();
    lastFailure_.clear();
    rewrite_ = false;
    totalBytes_ = 0;
    // Starting the interval now means the first gathered write waits a full kWriteInterval.
    lastWrite_ = std::chrono::steady_clock::now();
    if (file.empty()) {
        // A refusal makes Set, Remove and Write fail with its text until Open is called again.
        refusal_ = noFileReason.empty() ? "saved data has no file" : noFileReason;
        return false;
    }
    // Locked while reading, when the folder is there, so a copy setting the
    // file aside or cleaning leftovers never meets another one's write.
    std::optional<StoreLock> lock;
    std::error_code error;
    // With no folder there is no file and no leftovers, and making the lock file would need the
    // folder.
    if (fs::is_directory(FolderOf(file_), error)) {
        std::string problem;
        std::string cause;
        lock.emplace();
        bool busy = false;
        if (!lock->Take(file_ + ".lock", kLongLockWaitMs, problem, cause, busy)) {
            refusal_ = problem + "; nothing is saved in this run";
            util::ReportOnce(refusal_);
            return false;
        }
        // Under the lock no other copy is mid-write, so every matching temporary file found is a
        // leftover.
        RemoveLeftovers(file_);
    }
    std::string problem;
    bool intact = true;
    // ReadStored may rename or copy the file aside, which is why it runs under the lock.
    if (!ReadStored(values_, rewrite_, intact, problem)) {
        values_.clear();
        refusal_ = problem + "; nothing is saved in this run";
        util::ReportOnce(refusal_);
        return false;
    }
    totalBytes_ = TotalBytes(values_);
    // true only when the file was absent or read whole; false also when values were kept from a
    // damaged file, though saving still works then. The lock is released as Open returns.
    return intact;
}

// A copy of the stored value, or nullopt when the key is absent.
std::optional<SaveStore::Value> SaveStore::Get(const std::string& key) const {
    const Value* found = Find(key);
    if (found == nullptr) {
        return std::nullopt;
    }
    return *found;
}

// The pointer points into values_, so it lasts only until the next change to the store.
const SaveStore::Value* SaveStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

// Keys in the map's iteration order.
std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Checks a value against the limits as if it replaced the key's current value, taking the old
// entry's bytes out first. With total 100 and key "a" holding a 10-byte string, a 20-byte string
// counts 100 - 11 + 1 + 20 = 110 against kMaxTotalBytes. Only a new key needs a free place under
// kMaxEntries.
bool SaveStore::Admits(const Map& values, std::size_t total, const std::string& key,
                       const Value& value, std::string& problem) {
    if (key.empty() || key.size() > kMaxKeyBytes) {
        problem = "a key must be 1 to " + std::to_string(kMaxKeyBytes) + " bytes long, got " +
                  std::to_string(key.size());
        return false;
    }
    if (!CheckValue(value, problem)) {
        return false;
    }
    const auto old = values.find(key);
    if (old == values.end() && values.size() >= kMaxEntries) {
        problem = "the saved data holds " + std::to_string(kMaxEntries) +
                  " keys already, the most it holds";
        return false;
    }
    if (old != values.end()) {
        total -= old->first.size() + ValueBytes(old->second);
    }
    if (total + key.size() + ValueBytes(value) > kMaxTotalBytes) {
        problem = "the saved data would be over " + std::to_string(kMaxTotalBytes) + " bytes";
        return false;
    }
    return true;
}

bool SaveStore::Set(const std::string& key, const Value& value, std::string& problem) {
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    if (!Admits(values_, totalBytes_, key, value, problem)) {
        return false;
    }
    const auto old = values_.find(key);
    if (old != values_.end()) {
        // An unchanged value adds nothing to pending_, so setting the same value every frame
        // causes no writes.
        if (old->second == value) {
            return true;
        }
        totalBytes_ -= old->first.size() + ValueBytes(old->second);
        old->second = value;
    } else {
        values_.emplace(key, value);
    }
    totalBytes_ += key.size() + ValueBytes(value);
    // pending_ holds only what this copy changed since its last write; Write lays it over the file
    // on disk.
    pending_[key] = value;
    // Also here, not only once a frame: a script saving in one long run (a
    // loop in the resource script) keeps its saves at most an interval old.
    FlushIfDue();
    return true;
}

bool SaveStore::Remove(const std::string& key, std::string& problem) {
    const auto old = values_.find(key);
    // Removing an absent key succeeds even in a refused store, since nothing changes.
    if (old == values_.end()) {
        return true;
    }
    if (!refusal_.empty()) {
        problem = refusal_;
        return false;
    }
    totalBytes_ -= old->first.size() + ValueBytes(old->second);
    values_.erase(old);
    // nullopt in pending_ marks a removal, so Write also erases the key from the file, even when
    // another copy saved it there.
    pending_[key] = std::nullopt;
    FlushIfDue();
    return true;
}

bool SaveStore::Flush(std::string& problem) {
    if (!HasPending()) {
        return true;
    }
    // No busy pointer is passed, so the long lock wait applies.
    return Write(nullptr, problem);
}

void SaveStore::FlushIfDue() {
    if (!HasPending() || !refusal_.empty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Calls sooner than kWriteInterval after the last write or failed try return at once.
    if (now - lastWrite_ < kWriteInterval) {
        return;
    }
    std::string problem;
    bool busy = false;
    if (!Write(nullptr, problem, &busy)) {
        // Tried again after the interval, not every frame; another copy
        // writing just now is no problem worth telling.
        lastWrite_ = now;
        if (busy) {
            return;
        }
        util::ReportOnce("saved data was not written (" + problem +
                         "); the game tries again in a moment");
    }
}

bool SaveStore::Commit(const Change& change, std::string& problem) {
    // change runs on the merged map under the lock, before the file is written, so it sees values
    // other copies saved; when the write fails, values_ stays as it was.
    return Write(change, problem);
}

// A busy pointer marks a gathered write: it gets the short lock wait and learns whether the lock
// was only busy. On any failure pending_ and values_ stay as they were, so the changes are tried
// again later, and lastFailure_ gets a short cause.
bool SaveStore::Write(const Change& change, std::string& problem, bool* busy) {
    if (!refusal_.empty()) {
        problem = refusal_;
        lastFailure_ = "nothing is saved in this run";
        return false;
    }
    const std::string folder = FolderOf(file_);
    std::error_code error;
    // The folder may not exist before the first save; create_directories also succeeds when it
    // already exists.
    fs::create_directories(folder, error);
    if (error) {
        problem = "the folder " + folder + " cannot be made (" + error.message() + ")";
        lastFailure_ = error.message();
        return false;
    }
    StoreLock lock;
    bool held = false;
    // A gathered write waits little for another copy (it is tried again
    // after the interval); one that must happen now waits longer.
    if (!lock.Take(file_ + ".lock", busy != nullptr ? kShortLockWaitMs : kLongLockWaitMs, problem,
                   lastFailure_, held)) {
        if (busy != nullptr) {
            *busy = held;
        }
        return false;
    }
    Map stored;
    bool rewrite = false;
    bool intact = true;
    // The file is reread under the lock, because another copy may have written it since this one
    // last did.
    if (!ReadStored(stored, rewrite, intact, problem)) {
        lastFailure_ =
            Look(file_) == Found::Link ? "the store is a link" : "the store cannot be read";
        return false;
    }
    if (!intact && stored.empty()) {
        // The file was no store at all (edited by hand meanwhile): what this
        // copy holds is the best there is.
        stored = values_;
    }
    std::size_t total = TotalBytes(stored);
    // Pending changes win over the disk key by key, while keys that only another copy changed keep
    // their disk values.
    for (const auto& [key, value] : pending_) {
        const auto old = stored.find(key);
        if (!value) {
            if (old != stored.end()) {
                total -= old->first.size() + ValueBytes(old->second);
                stored.erase(old);
            }
            continue;
        }
        std::string why;
        // total and stored are updated together, so each admission sees the changes made before
        // it.
        if (!Admits(stored, total, key, *value, why)) {
            // Another copy filled the store meanwhile.
            util::ReportOnce("saved data: \"" + key + "\" is left out (" + why + ")");
            continue;
        }
        if (old != stored.end()) {
            total -= old->first.size() + ValueBytes(old->second);
        }
        total += key.size() + ValueBytes(*value);
        stored[key] = *value;
    }
    if (change) {
        change(stored);
    }
    // Any failure here leaves pending_ in place for the next try.
    if (!WriteFileSafely(file_, Serialize(stored), problem, lastFailure_)) {
        return false;
    }
    // The merged map becomes this copy's view, so values another copy wrote now show up in Get and
    // Keys.
    values_ = std::move(stored);
    totalBytes_ = TotalBytes(values_);
    pending_.clear();
    rewrite_ = false;
    lastWrite_ = std::chrono::steady_clock::now();
    lastFailure_.clear();
    return true;
}

const char* const kReservedKeyPrefix = "zarvok.";

// True for keys that start with kReservedKeyPrefix, including the prefix alone; substr on a
// shorter key returns the whole key, which then cannot match.
bool IsReservedKey(std::string_view key) {
    return key.substr(0, std::string_view(kReservedKeyPrefix).size()) == kReservedKeyPrefix;
}

SaveStore& GameSaveStore() {
    // Made on the first call; since C++11 a function-local static is initialized once, even with
    // several threads calling.
    static util::NeverDestroyed<SaveStore> store;
    return store.Get();
}
