/*
 * Checks how start-up problems become an on-screen notice and how they are gathered. StartupNotice
 * takes failed-script headlines, messages, the window size and optionally a messages file name; it
 * wraps or cuts them into Lines(), places them in Band() and draws as an sf::Drawable.
 * StartupMessages gathers what util::ReportOnce tells while it is alive and still passes it on to
 * the report sink. NoteScriptRun is called right after each ScriptManager::RunFile, and Finish
 * turns what was gathered into a notice.
 */
#include "game/screens/startup_notice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include "engine/interpreter/script_mgr.h"
#include "support/temp_dir.h"
#include "util/report.h"

namespace {

// Builds "prefix 1" up to "prefix count"; a count of zero or less gives an empty list, and
// ("message", 3) gives "message 1", "message 2", "message 3".
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> messages;
    for (int i = 1; i <= count; ++i) {
        messages.push_back(prefix + " " + std::to_string(i));
    }
    return messages;
}

// Draws `notice` over a mid-grey picture of `width` x `height`.
sf::Image Render(const StartupNotice& notice, unsigned width, unsigned height) {
    // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's ASSERT macros only work in functions
    // returning void; the mid-grey ground tells dark band pixels from untouched ones.
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(width, height));
    target.clear(sf::Color(128, 128, 128));
    target.draw(notice);
    // SFML needs display() before the texture holds what was drawn.
    target.display();
    return target.getTexture().copyToImage();
}

// A long message that fits the band on a few lines is wrapped whole, so its
// cause at the end shows; the messages after it still come when there is
// room.
TEST(StartupNotice, AMessageThatFitsOnAFewLinesIsWrappedWhole) {
    const std::string message =
        "saved data /home/a-player/.local/share/zarvok/saves/res_zarvok-74322e63701a4c30.save "
        "can be read but not written now (the folder is read-only); the game keeps every "
        "change and writes it once it can";
    const StartupNotice notice({}, {message, "another"}, 760, 520, "messages.txt");
    const std::vector<std::string> lines = notice.Lines();
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    std::size_t at = 1;
    // Joining the pieces with one space each gives back the message only if the wrap broke at
    // spaces and dropped just that space.
    for (; at < lines.size() && lines[at] != "another"; ++at) {
        EXPECT_NE(lines[at].substr(lines[at].size() - 3), "...") << lines[at];
        joined += (joined.empty() ? "" : " ") + lines[at];
    }
    EXPECT_EQ(joined, message);
    EXPECT_GE(at, 3u);  // on two lines at least
    // "another" was found, so the wrapped message did not crowd out the message after it.
    EXPECT_LT(at, lines.size());
    EXPECT_LE(lines.size(), StartupNotice::kMaxLines);
}

}  // namespace

// No headlines and no messages make an empty notice, and drawing it leaves every pixel as it was.
TEST(StartupNotice, ACleanStartDrawsNothing) {
    const StartupNotice notice({}, {}, 760, 520);
    EXPECT_TRUE(notice.IsEmpty());
    const sf::Image shown = Render(notice, 760, 520);
    // Checks every fifth pixel each way: 104 rows by 152 columns.
    for (unsigned y = 0; y < 520; y += 5) {
        for (unsigned x = 0; x < 760; x += 5) {
            ASSERT_EQ(shown.getPixel(x, y), sf::Color(128, 128, 128)) << x << ", " << y;
        }
    }
}

// The band lies between the player (centred at y 260) and the title sprite
// (y 400-484) at 760 x 520, below the counters, and scales with the height.
TEST(StartupNotice, BandSitsBetweenThePlayerAndTheTitleSprite) {
    // Band top and height scale with window height: 290/520 and 145/260 both make the top about
    // 0.558 of the height, 105/520 and 52.5/260 the height about 0.202; the width is always the
    // window's.
    const struct {
        float width;
        float height;
        sf::FloatRect band;
    } cases[] = {
        {760, 520, {0, 290, 760, 105}},
        {1520, 1040, {0, 580, 1520, 210}},
        {800, 260, {0, 145, 800, 52.5f}},
    };
    for (const auto& c : cases) {
        const StartupNotice notice({}, {"a message"}, c.width, c.height);
        EXPECT_EQ(notice.Band(), c.band) << c.width << " x " << c.height;
    }
    const sf::Image shown = Render(StartupNotice({}, {"a message"}, 760, 520), 760, 520);
    // Dark across the whole width inside the band; untouched just outside it.
    for (const unsigned x : {0u, 380u, 759u}) {
        // Row 392 lies inside the band (290 up to 395), row 289 just above it and row 395 just
        // below it.
        EXPECT_LT(shown.getPixel(x, 392).r, 40) << x;
        EXPECT_EQ(shown.getPixel(x, 289), sf::Color(128, 128, 128)) << x;
        EXPECT_EQ(shown.getPixel(x, 395), sf::Color(128, 128, 128)) << x;
    }
}

// A failed-script headline takes the place of the general headline, and each extra headline leaves
// room for one message fewer; the remainder is counted, as in 7 messages with three shown giving
// "... and 4 more".
TEST(StartupNotice, ShowsTheFirstFewMessagesAndPointsToStandardError) {
    const struct {
        std::vector<std::string> failed;
        int messages;
        std::vector<std::string> lines;
    } cases[] = {
        {{},
         1,
         {"Zarvok started with problems:", "message 1",
          "Standard error has this message; this notice goes at the first key or click."}},
        {{},
         4,
         {"Zarvok started with problems:", "message 1", "message 2", "message 3", "message 4",
          "Standard error has all 4; this notice goes at the first key or click."}},
        {{},
         9,
         {"Zarvok started with problems:", "message 1", "message 2", "message 3", "message 4",
          "... and 5 more. Standard error has all 9; this notice goes at the first key or click."}},
        {{"The resource script load_res.lua"},
         2,
         {"The resource script load_res.lua failed; the game runs without what it did not set up.",
          "message 1", "message 2",
          "Standard error has all 2; this notice goes at the first key or click."}},
        {{"The configuration script cfg.lua", "The resource script load_res.lua"},
         7,
         {"The configuration script cfg.lua failed; the game runs without what it did not set "
          "up.",
          "The resource script load_res.lua failed; the game runs without what it did not set up.",
          "message 1", "message 2", "message 3",
          "... and 4 more. Standard error has all 7; this notice goes at the first key or click."}},
    };
    for (const auto& c : cases) {
        // With no messages file, the closing line points to standard error, saying "this message"
        // for one and "all N" for more.
        const StartupNotice notice(c.failed, Numbered("message", c.messages), 760, 520);
        EXPECT_EQ(notice.Lines(), c.lines);
        EXPECT_LE(notice.Lines().size(), StartupNotice::kMaxLines);
    }
}

// A message wider than the window is cut with "...", and bytes the built-in
// font cannot show as ASCII become "?".
TEST(StartupNotice, LongAndForeignMessagesFitTheWindow) {
    // 400 'w' cannot fit 760 pixels, so the line is cut and ends in "...".
    const std::string longMessage(400, 'w');
    // Each of the two bytes outside ASCII becomes its own "?".
    const StartupNotice notice({}, {longMessage, "name \"\xD6\xD0\" unknown"}, 760, 520);
    const std::vector<std::string> lines = notice.Lines();
    // Headline, the two messages, and the closing line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_LT(lines[1].size(), longMessage.size());
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "...");
    EXPECT_EQ(lines[1].substr(0, lines[1].size() - 3), std::string(lines[1].size() - 3, 'w'));
    EXPECT_EQ(lines[2], "name \"??\" unknown");
    // The cut line ends inside the window: its last column stays dark.
    const sf::Image shown = Render(notice, 760, 520);
    // Column 755 stays dark down the band's rows 290 to 394, so the cut text stops short of the
    // right edge.
    for (unsigned y = 290; y < 395; ++y) {
        EXPECT_LT(shown.getPixel(755, y).r, 40) << y;
    }
}

TEST(StartupMessages, CollectsWhatIsToldUntilFinishedAndPassesItOn) {
    std::vector<std::string> passedOn;
    // SetReportSink hands back the sink it replaces; it is put back afterwards so later tests
    // report as before.
    const util::ReportSink before =
        util::SetReportSink([&passedOn](const std::string& m) { passedOn.push_back(m); });
    StartupNotice notice;
    {
        StartupMessages startup;
        util::ReportOnce("startup test: during");
        // Finish ends the gathering: "after" still reaches the sink but not Messages(), which
        // keeps answering after Finish.
        notice = startup.Finish(760, 520);
        util::ReportOnce("startup test: after");
        EXPECT_EQ(startup.Messages(), std::vector<std::string>{"startup test: during"});
    }
    // Told once startup is gone, this message still reaches the sink.
    util::ReportOnce("startup test: later");
    util::SetReportSink(before);
    EXPECT_EQ(passedOn, (std::vector<std::string>{"startup test: during", "startup test: after",
                                                  "startup test: later"}));
    // The notice was copied out of the scope and keeps the one message gathered.
    EXPECT_FALSE(notice.IsEmpty());
}

TEST(StartupMessages, NotesTheScriptsThatFailed) {
    TempDir dir;
    const std::string good = dir.Write("good.lua", "local x = 1\n");
    const std::string bad = dir.Write("bad.lua", "local x = 1\nerror('broken')\n");
    StartupMessages startup;
    ScriptManager::GetInstance().RunFile(good);
    // Noted after a run that succeeded, the label is not recorded; only the run that failed leaves
    // its label in FailedScripts.
    startup.NoteScriptRun("The configuration script cfg.lua");
    ScriptManager::GetInstance().RunFile(bad);
    startup.NoteScriptRun("The resource script load_res.lua");
    EXPECT_EQ(startup.FailedScripts(),
              std::vector<std::string>{"The resource script load_res.lua"});
    ASSERT_EQ(startup.Messages().size(), 1u);
    EXPECT_EQ(startup.Messages()[0], "script " + bad + " failed: " + bad + ":2: broken");
    EXPECT_EQ(startup.Finish(760, 520).Lines().front(),
              "The resource script load_res.lua failed; the game runs without what it did not "
              "set up.");
}

// Messages told before a script failed (missing images, say) never push the
// failure's reason under "... and N more": it comes right after the headlines.
TEST(StartupMessages, TheReasonsOfFailedScriptsComeFirst) {
    TempDir dir;
    const std::string cfg = dir.Write("cfg.lua", "error('cfg broken')\n");
    const std::string res = dir.Write("res.lua", "local x = 1\nerror('res broken')\n");
    // Four messages are told before either script fails, then one between the failures and one
    // after: eight in all.
    StartupMessages startup;
    for (const std::string& message : Numbered("notice order: earlier problem", 4)) {
        util::ReportOnce(message);
    }
    ScriptManager::GetInstance().RunFile(cfg);
    startup.NoteScriptRun("The configuration script cfg.lua");
    util::ReportOnce("notice order: between");
    ScriptManager::GetInstance().RunFile(res);
    startup.NoteScriptRun("The resource script load_res.lua");
    util::ReportOnce("notice order: later problem");
    // A width of 2000 keeps every line whole, so only ordering is tested: headlines, then both
    // reasons, then the earliest other message, and 8 - 3 = 5 counted as more.
    const std::vector<std::string> lines = startup.Finish(2000, 520).Lines();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The configuration script cfg.lua failed; the game runs without what it "
                         "did not set up.",
                         "The resource script load_res.lua failed; the game runs without what it "
                         "did not set up.",
                         "script " + cfg + " failed: " + cfg + ":1: cfg broken",
                         "script " + res + " failed: " + res + ":2: res broken",
                         "notice order: earlier problem 1",
                         "... and 5 more. Standard error has all 8; this notice goes at the first "
                         "key or click.",
                     }));
}

// With the run's messages file, the closing line names it (wrapped when the
// path is long, never cut), and the messages shown make room for it.
TEST(StartupNotice, TheClosingLineNamesTheMessagesFile) {
    // A long path goes on a line of its own and is never cut, which costs one message line: 9
    // messages with three shown leave 6 more.
    const std::string shortFile = "messages.txt";
    const std::string longFile =
        "/home/a-player-with-a-long-name/.local/state/zarvok/and/a/few/more/folders/messages.txt";
    const struct {
        int messages;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {1,
         shortFile,
         {"Zarvok started with problems:", "message 1",
          "This notice goes at the first key or click; the message is in messages.txt"}},
        {9,
         shortFile,
         {"Zarvok started with problems:", "message 1", "message 2", "message 3", "message 4",
          "... and 5 more. This notice goes at the first key or click; all 9 are in messages.txt"}},
        {9,
         longFile,
         {"Zarvok started with problems:", "message 1", "message 2", "message 3",
          "... and 6 more. This notice goes at the first key or click; all 9 are in", longFile}},
    };
    for (const auto& c : cases) {
        // Labels each failure with the case's message count.
        SCOPED_TRACE(c.messages);
        const StartupNotice notice({}, Numbered("message", c.messages), 760, 520, c.file);
        EXPECT_EQ(notice.Lines(), c.lines);
    }
}

// Why a script failed is shown whole, on as many lines as it needs; other
// long messages are cut.
TEST(StartupNotice, TheReasonOfAFailureIsWrappedNotCut) {
    const std::string reason =
        "script res_zarvok/scripts/load_res.lua failed: res_zarvok/scripts/load_res.lua:12: "
        "'=' expected near 'ImageManager' and the rest of a long explanation of what went wrong";
    const std::string other(300, 'o');
    // The reason from a failed script is wrapped whole, while the 300 'o' message is cut as usual.
    const StartupNotice notice({"The resource script load_res.lua"}, {reason, other}, 760, 520,
                               "messages.txt", 1);
    const std::vector<std::string> lines = notice.Lines();
    ASSERT_GE(lines.size(), 5u);
    std::string joined;
    std::size_t at = 1;
    // Stops at the first line starting with 'o', which takes no wrapped piece of the reason to
    // begin with that letter.
    for (; at < lines.size() && lines[at][0] != 'o'; ++at) {
        joined += (joined.empty() ? "" : " ") + lines[at];
    }
    EXPECT_EQ(joined, reason);
    EXPECT_GE(at, 3u);  // on two lines at least
    ASSERT_LT(at, lines.size());
    // The other message comes right after the reason and is cut, not wrapped.
    EXPECT_EQ(lines[at].substr(lines[at].size() - 3), "...");
    EXPECT_LE(lines.size(), StartupNotice::kMaxLines);
}
