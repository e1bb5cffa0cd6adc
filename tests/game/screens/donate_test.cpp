#include "game/screens/donate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/settings/config.h"
#include "support/temp_dir.h"

namespace {

// A fake xdg-open first on PATH: it records its arguments, lists the
// descriptors a program it starts inherits (ls shows its own folder handle
// as 3), writes where its own output goes, makes noise on both and fails
// with status 3.
class FakeOpener {
public:
    FakeOpener() {
        const std::string script =
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > '" +
            dir_.File("args.txt") +
            "'\n"
            "ls /proc/self/fd > '" +
            dir_.File("fds.txt") +
            "'\n"
            "outputs=\"$(readlink /proc/$$/fd/1) "
            "$(readlink /proc/$$/fd/2)\"\n"
            "echo \"$outputs\" > '" +
            dir_.File("outputs.txt") +
            "'\n"
            "echo opener noise on standard output\n"
            "echo opener noise on standard error >&2\n"
            "exit 3\n";
        chmod(dir_.Write("bin/xdg-open", script).c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.File("bin") + ":" + savedPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", savedPath_.c_str(), 1); }

    std::string Read(const std::string& name) const { return ReadFile(dir_.File(name)); }

private:
    TempDir dir_;
    std::string savedPath_;
};

// Reaps until no opener is pending; false after ten seconds.
bool ReapAll() {
    for (int i = 0; i < 1000 && PendingDonateOpeners() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ReapDonateOpeners();
    }
    return PendingDonateOpeners() == 0;
}

// The opener inherits none of the game's files (a descriptor left open
// without close-on-exec stands for the log and the music file here), its
// output goes to /dev/null, and its failure is one line when it is reaped.
TEST(Donate, TheOpenerGetsOnlyTheStandardDescriptorsAndAFailureIsOneLine) {
    FakeOpener opener;
    const int inherited = open("/dev/null", O_RDONLY);
    ASSERT_GE(inherited, 3);
    testing::internal::CaptureStderr();
    OnDonateClicked(nullptr);
    EXPECT_EQ(PendingDonateOpeners(), 1);
    const bool reaped = ReapAll();
    const std::string err = testing::internal::GetCapturedStderr();
    close(inherited);
    ASSERT_TRUE(reaped);

    EXPECT_EQ(opener.Read("fds.txt"), "0\n1\n2\n3\n");
    EXPECT_EQ(opener.Read("outputs.txt"), "/dev/null /dev/null\n");
    EXPECT_EQ(err.find("opener noise"), std::string::npos) << err;
    const std::string line =
        "zarvok: xdg-open ended with status 3; the donation page may not have opened\n";
    EXPECT_EQ(err, line);
}

// The page opened is the configured one, the default unless cfg.lua set
// kDonateUrl, handed over as the opener's one argument.
TEST(Donate, TheOpenerIsAskedForTheConfiguredPage) {
    for (const std::string& url : {std::string(), std::string("http://example.net/give?a=1&b=2")}) {
        SCOPED_TRACE(url);
        ResetGameConfig();
        if (!url.empty()) {
            kDonateUrl = url;
        }
        FakeOpener opener;
        testing::internal::CaptureStderr();
        OnDonateClicked(nullptr);
        const bool reaped = ReapAll();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(reaped);
        EXPECT_EQ(opener.Read("args.txt"),
                  (url.empty() ? "https://zarvok.example.org/donate" : url) + "\n");
    }
    ResetGameConfig();
}

}  // namespace
