// Frame-time statistics and the result line shared by every frame benchmark,
// so the game and its peers are measured and summarised the same way.
#ifndef ZARVOK_BENCH_FRAME_STATS_H
#define ZARVOK_BENCH_FRAME_STATS_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <time.h>

namespace bench {

// Collects the time of each measured frame (seconds) and prints one line:
//   RESULT program=<name> n=<N> frames=<F> fps=<F / total> mean_ms=<mean>
//          p95_ms=<95th percentile, nearest rank> cpu_ms=<process CPU time per
//          frame, all threads> <extra>
// bench/run reads these lines; every other output goes to standard error.
class FrameStats {
public:
    // Adds one measured frame; the first call also starts the CPU clock.
    void Add(double seconds) {
        if (times_.empty()) {
            cpuStart_ = ProcessCpuSeconds();
        }
        times_.push_back(seconds);
    }

    // CPU time of the whole process (every thread), in seconds.
    static double ProcessCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    std::size_t Count() const { return times_.size(); }

    double Total() const {
        double total = 0.0;
        for (double t : times_) {
            total += t;
        }
        return total;
    }

    // Nearest-rank percentile `p` (0 to 100) of the recorded times; 0 when empty.
    double Percentile(double p) const {
        if (times_.empty()) {
            return 0.0;
        }
        std::vector<double> sorted(times_);
        std::sort(sorted.begin(), sorted.end());
        const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted.size()));
        const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
        return sorted[std::min(index, sorted.size() - 1)];
    }

    void Print(const std::string& program, int n, const std::string& extra = "") const {
        const double total = Total();
        const std::size_t frames = times_.size();
        const double fps = total > 0.0 ? static_cast<double>(frames) / total : 0.0;
        const double meanMs = frames > 0 ? total * 1000.0 / static_cast<double>(frames) : 0.0;
        // The CPU clock started at the end of the first measured frame.
        const double cpuMs = frames > 1 ? (ProcessCpuSeconds() - cpuStart_) * 1000.0 /
                                              static_cast<double>(frames - 1)
                                        : 0.0;
        std::printf(
            "RESULT program=%s n=%d frames=%zu fps=%.2f mean_ms=%.4f p95_ms=%.4f cpu_ms=%.4f%s%s\n",
            program.c_str(), n, frames, fps, meanMs, Percentile(95.0) * 1000.0, cpuMs,
            extra.empty() ? "" : " ", extra.c_str());
        std::fflush(stdout);
    }

private:
    std::vector<double> times_;
    double cpuStart_ = 0.0;
};

}  // namespace bench

#endif  // ZARVOK_BENCH_FRAME_STATS_H
