/*
 * Keeps the replay folder in a function-local static, and writes, prunes and reads the replay
 * files inside it. KeepReplay encodes a replay and replaces a named file with it. KeepTopReplays
 * writes a new top row's file, then deletes each "top-*.zreplay" file that no row of the table
 * names. TopReplayFile finds a row's file under the same name. ScriptsIdentity hashes the folder's
 * Lua scripts in sorted path order. An empty folder turns off writing and lookup.
 */
#include "game/round/replay_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "util/atomic_file.h"
#include "util/hash.h"
#include "util/report.h"

namespace fs = std::filesystem;

// This name does not start with "top-", so KeepTopReplays never removes it.
const char* const kLastReplayName = "last.zreplay";

namespace {

// A replay of a very long round is some hundreds of kilobytes; a file far
// beyond that is not one.
constexpr std::size_t kMaxReplayBytes = 64u << 20;
// A script file larger than this is hashed by its first bytes only.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

void SetReplayFolder(const std::string& folder) {
    Folder() = folder;
}

const std::string& GetReplayFolder() {
    return Folder();
}

// The name is appended to the folder directly, so the folder must end in "/". When the folder
// cannot be made, that reason is told instead of a write problem.
bool KeepReplay(const Replay& replay, const std::string& name) {
    if (Folder().empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(Folder(), error);
    std::string problem;
    int errorNumber = 0;
    if (!error && util::ReplaceFile(Folder() + name, EncodeReplay(replay), problem, errorNumber)) {
        return true;
    }
    if (error) {
        problem = "the folder " + Folder() + " cannot be made: " + error.message();
    }
    util::ReportOnce("the round's replay was not kept: " + problem);
    return false;
}

// "%.17g" gives distinct doubles distinct text. The four values, joined by spaces, are hashed into
// a 28-character name, within the 40-byte buffer.
std::string TopReplayName(const TopResult& row) {
    char time[40];
    std::snprintf(time, sizeof time, "%.17g", row.time);
    const std::string identity = std::string(time) + " " + std::to_string(row.packets) + " " +
                                 std::to_string(row.maxBullets) + " " + row.date;
    char name[40];
    std::snprintf(name, sizeof name, "top-%016llx.zreplay",
                  static_cast<unsigned long long>(util::Fnv1a(identity)));
    return name;
}

void KeepTopReplays(const Replay& replay, const TopResult* row, const std::vector<TopResult>& top) {
    if (Folder().empty()) {
        return;
    }
    if (row != nullptr) {
        KeepReplay(replay, TopReplayName(*row));
    }
    std::vector<std::string> kept;
    for (const TopResult& result : top) {
        kept.push_back(TopReplayName(result));
    }
    // The paths are gathered first and removed after the scan, so the directory is not changed
    // while it is being walked; an error while walking ends the scan.
    std::vector<fs::path> gone;
    std::error_code error;
    for (fs::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool topReplay = name.rfind("top-", 0) == 0 && it->path().extension() == ".zreplay";
        if (topReplay && std::find(kept.begin(), kept.end(), name) == kept.end()) {
            gone.push_back(it->path());
        }
    }
    for (const fs::path& path : gone) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

std::string TopReplayFile(const TopResult& row) {
    if (Folder().empty()) {
        return "";
    }
    const std::string file = Folder() + TopReplayName(row);
    // Only a regular file counts; anything else at that path gives "".
    return util::LookAt(file) == util::PathKind::File ? file : "";
}

bool ReadReplayFile(const std::string& path, Replay& replay, std::string& problem) {
    std::string bytes;
    if (!util::ReadFileNoFollow(path, bytes, kMaxReplayBytes)) {
        problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    // A file over kMaxReplayBytes is refused before it is decoded.
    if (bytes.size() > kMaxReplayBytes) {
        problem = "it is far too large for a replay";
        return false;
    }
    return DecodeReplay(bytes, replay, problem);
}

// The relative paths, in generic form and sorted, make the hash independent of directory order and
// path separators.
std::uint64_t ScriptsIdentity(const std::string& resourceFolder) {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(resourceFolder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        std::error_code kind;
        if (path.extension() == ".lua" && it->is_regular_file(kind)) {
            files.push_back(path.lexically_relative(resourceFolder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = util::kFnv1aStart;
    for (const std::string& file : files) {
        if (file == "scripts/cfg.lua") {
            continue;
        }
        std::string content;
        util::ReadFileNoFollow((fs::path(resourceFolder) / file).string(), content,
                               kMaxScriptBytes);
        hash = util::Fnv1a(file, hash);
        // A NUL, then the size, then another NUL come between the path and the content, so the
        // boundary between name and content cannot shift between files.
        hash = util::Fnv1a(std::string(1, '\0') + std::to_string(content.size()) + '\0', hash);
        hash = util::Fnv1a(content, hash);
    }
    return hash;
}
