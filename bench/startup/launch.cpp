// Starts a program with the first-frame shim preloaded and reports its
// start-up: the time from just before the process is created to its first
// displayed frame (from the shim) and its peak resident memory (from the
// kernel's accounting of the ended child).
//
//   zarvok_launch --name NAME --shim LIB [--hold-ms 1000] [--timeout 60] -- PROGRAM ARGS...
// Prints: RESULT program=NAME first_frame_ms=... peak_rss_kb=... frames=... status=...
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Pid of the forked child, shared with OnAlarm; it stays 0 until fork, so an alarm before then
// kills nothing.
pid_t child = 0;

// SIGALRM handler for the --timeout limit: it kills the child outright, so wait4 returns and the
// child shows as signalled, reported below as status 137.
void OnAlarm(int) {
    if (child > 0) {
        kill(child, SIGKILL);
    }
}

// Uses the monotonic clock, so a change of wall-clock time during the run cannot shift t0.
long long NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Exit code 2 marks a bad command line.
[[noreturn]] void Usage(const char* message) {
    std::fprintf(stderr,
                 "zarvok_launch: %s\nusage: zarvok_launch --name NAME --shim LIB [--hold-ms MS] "
                 "[--timeout S] -- PROGRAM ARGS...\n",
                 message);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string shim;
    std::string holdMs = "1000";
    int timeout = 60;
    int i = 1;
    // Options come in pairs, so i steps by 2 and stops at "--", leaving the program in argv[i +
    // 1]; without "--", i reaches argc and the check below rejects the line.
    for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc) {
            Usage("missing value");
        }
        const std::string option = argv[i];
        if (option == "--name") {
            name = argv[i + 1];
        } else if (option == "--shim") {
            shim = argv[i + 1];
        } else if (option == "--hold-ms") {
            holdMs = argv[i + 1];
        } else if (option == "--timeout") {
            // atoi gives 0 for text that is not a number, which the timeout <= 0 check rejects.
            timeout = std::atoi(argv[i + 1]);
        } else {
            Usage(("unknown option " + option).c_str());
        }
    }
    if (name.empty() || shim.empty() || i + 1 >= argc || timeout <= 0) {
        Usage("need --name, --shim, a positive --timeout and a program after --");
    }
    // mkstemp fills in the XXXXXX in place and creates the file; the child is handed its path
    // through ZVB_RESULT.
    char resultPath[] = "/tmp/zarvok_launch_XXXXXX";
    const int fd = mkstemp(resultPath);
    if (fd < 0) {
        Usage("cannot create a result file");
    }
    close(fd);

    std::signal(SIGALRM, OnAlarm);
    // t0 is taken before fork, so process creation counts toward the first-frame time.
    const long long t0 = NowNs();
    child = fork();
    if (child == 0) {
        // The variables are set only in the child, so the launcher itself never loads the shim.
        setenv("LD_PRELOAD", shim.c_str(), 1);
        setenv("ZVB_T0_NS", std::to_string(t0).c_str(), 1);
        setenv("ZVB_HOLD_MS", holdMs.c_str(), 1);
        setenv("ZVB_RESULT", resultPath, 1);
        execvp(argv[i + 1], argv + i + 1);
        std::perror("zarvok_launch: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("zarvok_launch: fork");
        return 1;
    }
    alarm(static_cast<unsigned>(timeout));
    int status = 0;
    rusage usage{};
    // Retries when a signal such as SIGALRM interrupts the wait; usage receives the ended child's
    // peak resident memory in ru_maxrss.
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("zarvok_launch: wait");
            return 1;
        }
    }
    alarm(0);

    long long firstNs = -1;
    long long frames = 0;
    std::ifstream result(resultPath);
    std::string line;
    while (std::getline(result, line)) {
        // rfind at position 0 is a prefix test; the offsets 15 and 7 skip the prefixes' lengths.
        if (line.rfind("first_frame_ns=", 0) == 0) {
            firstNs = std::atoll(line.c_str() + 15);
        } else if (line.rfind("frames=", 0) == 0) {
            frames = std::atoll(line.c_str() + 7);
        }
    }
    std::remove(resultPath);
    // A signal death maps to 128 plus the signal, so a timeout kill (SIGKILL, 9) gives 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Without a first_frame_ns line, the run fails even if the child exited with 0.
    if (firstNs < 0) {
        std::fprintf(stderr, "zarvok_launch: %s showed no frame (status %d)\n", name.c_str(), code);
        return 1;
    }
    std::printf("RESULT program=%s first_frame_ms=%.3f peak_rss_kb=%ld frames=%lld status=%d\n",
                name.c_str(), static_cast<double>(firstNs) / 1e6, usage.ru_maxrss, frames, code);
    return code == 0 ? 0 : 1;
}
