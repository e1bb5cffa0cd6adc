#include "game/screens/donate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "game/settings/config.h"
#include "util/report.h"

extern char** environ;

namespace {

std::vector<pid_t>& Pending() {
    static std::vector<pid_t> pending;
    return pending;
}

// Tells how an opener that was reaped ended, when it failed.
void TellFailedOpener(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    const std::string how = WIFEXITED(status)
                                ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                : "was stopped by signal " + std::to_string(WTERMSIG(status));
    util::ReportOnce("xdg-open " + how + "; the donation page may not have opened");
}

}  // namespace

void OnDonateClicked(UIWidget*) {
    ReapDonateOpeners();
    // posix_spawnp takes non-const strings; these copies outlive the call.
    char program[] = "xdg-open";
    std::vector<char> url(kDonateUrl.c_str(), kDonateUrl.c_str() + kDonateUrl.size() + 1);
    char* argv[] = {program, url.data(), nullptr};
    // The opener (and the browser it may start, which can outlive the game)
    // gets standard input and nothing else of the game's: no log file, no
    // music file. Its output, many lines when no browser is installed, goes
    // to /dev/null instead of the game's standard error.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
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
        if (result == *it) {
            TellFailedOpener(status);
            it = pending.erase(it);
        } else if (result < 0 && errno == ECHILD) {
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

int PendingDonateOpeners() {
    return static_cast<int>(Pending().size());
}
