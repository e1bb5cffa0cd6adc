/*
 * Starts xdg-open on the donation page without waiting for it and keeps each child's pid; finished
 * children are reaped whenever ReapDonateOpeners runs, which each click does first.
 */
#include "game/donate.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "util/report.h"

extern char** environ;

const char* const kDonatePageUrl = "https://zarvok.example.org/donate";

namespace {

// A function-local static, built on first use, holding the pids of the openers not yet reaped.
std::vector<pid_t>& Pending() {
    static std::vector<pid_t> pending;
    return pending;
}

}  // namespace

void OnDonateClicked(UIWidget*) {
    ReapDonateOpeners();
    // posix_spawnp takes non-const strings; these copies outlive the call.
    char program[] = "xdg-open";
    std::vector<char> url(kDonatePageUrl, kDonatePageUrl + std::strlen(kDonatePageUrl) + 1);
    char* argv[] = {program, url.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for xdg-open and returns an error number instead of setting
    // errno, which is why strerror takes `error`.
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        util::ReportOnce(std::string("could not open the donation page with xdg-open: ") +
                         std::strerror(error));
        return;
    }
    Pending().push_back(pid);
}

void ReapDonateOpeners() {
    std::vector<pid_t>& pending = Pending();
    for (auto it = pending.begin(); it != pending.end();) {
        int status = 0;
        const pid_t result = waitpid(*it, &status, WNOHANG);
        // With WNOHANG a child that still runs gives 0 and stays listed; ECHILD means there is
        // nothing left to wait for, so that pid is dropped too.
        if (result == *it || (result < 0 && errno == ECHILD)) {
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

int PendingDonateOpeners() {
    return static_cast<int>(Pending().size());
}
