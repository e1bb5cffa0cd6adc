// The title screen: its banner, and the start-up notice over everything.
#ifndef ZARVOK_GAME_TITLE_SCREEN_H
#define ZARVOK_GAME_TITLE_SCREEN_H

#include <utility>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include "game/screens/startup_notice.h"
#include "game/settings/game_texts.h"

class TitleScreen {
public:
    // The image "start", centred at the bottom middle (kWidth / 2,
    // kHeight x 0.85).
    TitleScreen();

    // The banner, behind the round's player, and the best time when one is
    // kept. Where the banner's lines would not be true (the start or movement
    // keys were bound anew, a pad is in use) or large text is chosen, the
    // game draws them itself in its place, naming the controls in use (the
    // game words StartHint and MoveHint, game/settings/control_hints.h).
    void DrawBehind(sf::RenderTarget& target);
    // True while the hint lines stand in for the banner.
    bool ShowsHintLines() const { return showsHintLines_; }
    const sf::Text& GetStartHintText() const { return startHint_; }
    const sf::Text& GetMoveHintText() const { return moveHint_; }

    // Shows "Best time: <seconds> s" (the game word BestTime) in small grey
    // text centred under the title interface's lines (top at 165 pixels),
    // clear of the counters, the player and the banner. Without a best time,
    // or while scripts hide the game's numbers (GameNumbersShown), nothing is
    // drawn, so a player without records sees the title screen as it always
    // was.
    void SetBestTime(double seconds);
    void ClearBestTime() { showsBestTime_ = false; }
    bool ShowsBestTime() const { return showsBestTime_; }
    const sf::Text& GetBestTimeText() const { return bestTime_.Text(); }
    // The start-up notice, over the banner and the round and under the
    // interface scripts attached; an empty or dismissed notice draws nothing.
    void DrawNotice(sf::RenderTarget& target) const;
    // Puts the notice away for the rest of the run when a key or a mouse
    // button went down in the frame, or a pad's start button was released.
    // The interfaces answer that click as any other.
    void DismissNoticeOnInput();
    bool ShowsNotice() const { return !noticeDismissed_ && !notice_.IsEmpty(); }

    // What went wrong at start-up (game/screens/startup_notice.h); empty until set.
    void SetNotice(StartupNotice notice) { notice_ = std::move(notice); }
    const StartupNotice& GetNotice() const { return notice_; }

private:
    // Makes the hint lines for the controls, the language and the text
    // scale in use, when any of them changed.
    void FollowPlayer();

    sf::Sprite banner_;
    sf::Text startHint_;
    sf::Text moveHint_;
    sf::String startHintShown_;
    sf::String moveHintShown_;
    float hintScale_ = 0.0f;
    unsigned int languageSerial_ = 0;
    bool showsHintLines_ = false;
    NumberText bestTime_;
    double bestSeconds_ = 0.0;
    bool showsBestTime_ = false;
    StartupNotice notice_;
    bool noticeDismissed_ = false;
};

#endif  // ZARVOK_GAME_TITLE_SCREEN_H
