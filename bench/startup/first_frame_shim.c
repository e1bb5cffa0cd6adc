/* Preloaded into a program (LD_PRELOAD) to time its start-up: wraps
 * glXSwapBuffers, writes the time from the launcher's start mark
 * (ZVB_T0_NS, CLOCK_MONOTONIC nanoseconds) to the return of the first buffer
 * swap, that is the first displayed frame, into the file ZVB_RESULT, and ends
 * the process ZVB_HOLD_MS milliseconds after that frame, so the peak resident
 * memory the launcher reads covers start-up and a short stretch of frames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFn)(void*, unsigned long);

static long long NowNs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static long long EnvNumber(const char* name, long long fallback) {
    const char* text = getenv(name);
    return text != NULL && *text != '\0' ? atoll(text) : fallback;
}

static void WriteResult(const char* line) {
    const char* path = getenv("ZVB_RESULT");
    FILE* out = path != NULL ? fopen(path, "a") : NULL;
    if (out == NULL) {
        fputs(line, stderr);
        return;
    }
    fputs(line, out);
    fclose(out);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static SwapFn real = NULL;
    static long long firstNs = 0;
    static long long frames = 0;
    if (real == NULL) {
        real = (SwapFn)dlsym(RTLD_NEXT, "glXSwapBuffers");
        if (real == NULL) {
            fputs("first_frame_shim: glXSwapBuffers not found\n", stderr);
            _exit(3);
        }
    }
    real(display, drawable);
    const long long now = NowNs();
    ++frames;
    char line[128];
    if (firstNs == 0) {
        firstNs = now;
        snprintf(line, sizeof line, "first_frame_ns=%lld\n", now - EnvNumber("ZVB_T0_NS", now));
        WriteResult(line);
    }
    if (now - firstNs >= EnvNumber("ZVB_HOLD_MS", 1000) * 1000000LL) {
        snprintf(line, sizeof line, "frames=%lld\n", frames);
        WriteResult(line);
        _exit(0);
    }
}
