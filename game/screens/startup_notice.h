// What went wrong while the game started, for a player who never sees
// standard error: a band of text on the title screen.
//
// StartupMessages collects, through the report sink, every message told from
// its construction on, and which of the two start-up scripts failed.
// StartupNotice is the drawable made from that: a dark full-width band at
// y 290-395 of a 760 x 520 window (scaled from the height at other sizes, so
// it covers none of the counters, the player at the centre or the title
// sprite below), in the built-in font, with a headline, the first few
// messages and a line saying where they all are (the run's messages.txt, or
// standard error). A clean start
// makes an empty notice, which draws nothing.
#ifndef ZARVOK_GAME_STARTUP_NOTICE_H
#define ZARVOK_GAME_STARTUP_NOTICE_H

#include <string>
#include <vector>

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "util/report.h"

class StartupNotice : public sf::Drawable {
public:
    // Lines of text the band holds at most: headlines, messages and the last
    // line together.
    static constexpr std::size_t kMaxLines = 6;

    // The empty notice.
    StartupNotice() = default;

    // A notice for a `width` x `height` window: one headline for each script
    // in `failedScripts` (or a general one), then as many of `messages`, in
    // order, as fit, then the closing line. The first `wholeMessages` of them
    // (why a script failed) are wrapped onto as many lines as they need; the
    // others are wrapped whole when the band has room for all their lines,
    // and otherwise cut to the window's width. The closing line names
    // `messagesFile` (util::SetMessageFile) as the place that has every
    // message, or standard error without one, and wraps too. Empty when both
    // lists are. With a `textScale` above 1 (large text) the text is that
    // much larger and the band, in its place, holds fewer lines.
    StartupNotice(const std::vector<std::string>& failedScripts,
                  const std::vector<std::string>& messages, float width, float height,
                  const std::string& messagesFile = "", std::size_t wholeMessages = 0,
                  float textScale = 1.0f);

    bool IsEmpty() const { return lines_.empty(); }
    // The lines as drawn, for tests.
    std::vector<std::string> Lines() const;
    const sf::FloatRect& Band() const { return bandRect_; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::FloatRect bandRect_;
    sf::RectangleShape band_;
    std::vector<sf::Text> lines_;
};

class StartupMessages {
public:
    // Starts collecting; the sink set before keeps receiving every message.
    StartupMessages();
    // Stops collecting, if Finish has not.
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // Records `script` (such as "The resource script load_res.lua") as failed
    // when the script manager's last run raised an error.
    void NoteScriptRun(const std::string& script);

    // Stops collecting (later messages are not kept) and makes the notice for
    // a `width` x `height` window: the failed scripts' headlines, then the
    // messages that told why they failed, then the others in the order told,
    // so the reason is never among the ones left out.
    // The messages of the run are also in `messagesFile` ("" for none).
    StartupNotice Finish(float width, float height, const std::string& messagesFile = "",
                         float textScale = 1.0f);

    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<std::string>& FailedScripts() const { return failedScripts_; }

private:
    void Stop();
    // The messages with the failures' reasons moved to the front.
    std::vector<std::string> ReasonsFirst() const;

    std::vector<std::string> messages_;
    std::vector<std::string> failedScripts_;
    std::vector<std::size_t> reasons_;  // indices into messages_
    util::ReportSink previous_;
    bool collecting_ = false;
};

#endif  // ZARVOK_GAME_STARTUP_NOTICE_H
