/*
 * Sets a damaged store aside under a free name built from the current time, then trims older
 * set-aside files. SetStoreAside picks the first name nothing occupies, and copies or renames the
 * store there. After that succeeds, RemoveOldest scans the store's folder for regular files whose
 * names are the store's name plus a parsable set-aside tail. It deletes all but the kKeptAside
 * newest.
 */
#include "engine/save/save_aside.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

#include "util/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// The seconds and the number after them of a set-aside name's tail
// ("1765600000" or "1765600000-2"); false for any other tail.
bool ReadTail(const std::string& tail, long long& seconds, int& number) {
    // A bare tail counts as number 1, so "1765600000" sorts before "1765600000-2" made in the same
    // second.
    seconds = 0;
    number = 1;
    std::size_t at = 0;
    // At most 18 digits are read, so seconds cannot overflow a long long; a 19th digit stops the
    // loop and then fails the dash check below.
    while (at < tail.size() && tail[at] >= '0' && tail[at] <= '9' && at < 18) {
        seconds = seconds * 10 + (tail[at] - '0');
        ++at;
    }
    if (at == 0) {
        return false;
    }
    if (at == tail.size()) {
        return true;
    }
    // tail.size() - at counts the dash, so one to five digits may follow it, which keeps number
    // within an int.
    if (tail[at] != '-' || at + 1 == tail.size() || tail.size() - at > 6) {
        return false;
    }
    number = 0;
    for (++at; at < tail.size(); ++at) {
        if (tail[at] < '0' || tail[at] > '9') {
            return false;
        }
        number = number * 10 + (tail[at] - '0');
    }
    return true;
}

// Removes the oldest set-aside files of `file` beyond kKeptAside. Only
// regular files are removed: a link or a folder of that name is someone
// else's.
void RemoveOldest(const std::string& file) {
    const std::string prefix = fs::path(file).filename().string() + ".bad-";
    struct Aside {
        long long seconds;
        int number;
        std::string path;
    };
    std::vector<Aside> found;
    std::error_code error;
    for (fs::directory_iterator it(util::FolderOf(file), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        Aside aside{0, 0, it->path().string()};
        if (name.rfind(prefix, 0) == 0 &&
            ReadTail(name.substr(prefix.size()), aside.seconds, aside.number) &&
            util::LookAt(aside.path) == util::PathKind::File) {
            found.push_back(aside);
        }
    }
    // With kKeptAside or fewer matches nothing is sorted or removed.
    if (found.size() <= kKeptAside) {
        return;
    }
    // Newest first: larger seconds, then larger number, with the path breaking ties, so every
    // index from kKeptAside on is one of the oldest.
    std::sort(found.begin(), found.end(), [](const Aside& a, const Aside& b) {
        return std::tie(a.seconds, a.number, a.path) > std::tie(b.seconds, b.number, b.path);
    });
    for (std::size_t i = kKeptAside; i < found.size(); ++i) {
        // A failed removal is left as it is; the set-aside itself has already succeeded.
        fs::remove(found[i].path, error);
    }
}

}  // namespace

std::string SetStoreAside(const std::string& file, bool copy, std::string& problem) {
    const std::string base = file + ".bad-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    // Example: if store.bad-100 exists, this tries store.bad-100-2, then store.bad-100-3, until
    // LookAt finds nothing at that path.
    for (int number = 2; util::LookAt(aside) != util::PathKind::Nothing; ++number) {
        aside = base + "-" + std::to_string(number);
    }
    std::error_code error;
    if (copy) {
        fs::copy_file(file, aside, fs::copy_options::none, error);
    } else {
        fs::rename(file, aside, error);
    }
    if (error) {
        problem = error.message();
        if (copy) {
            // A copy cut short (a full disk) is no copy.
            std::error_code ignored;
            fs::remove(aside, ignored);
        }
        return std::string();
    }
    // Trimming runs only after success, so the file just set aside counts among those kept.
    RemoveOldest(file);
    return aside;
}
