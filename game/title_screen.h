// The title screen: its banner, and the start-up notice over everything.
#ifndef ZARVOK_GAME_TITLE_SCREEN_H
#define ZARVOK_GAME_TITLE_SCREEN_H

#include <utility>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "game/startup_notice.h"

class TitleScreen {
public:
    // The image "start", centred at the bottom middle (kWidth / 2,
    // kHeight x 0.85).
    TitleScreen();

    // The banner, behind the round's player.
    void DrawBehind(sf::RenderTarget& target) const;
    // The start-up notice, drawn last of all; an empty notice draws nothing.
    void DrawNotice(sf::RenderTarget& target) const;

    // What went wrong at start-up (game/startup_notice.h); empty until set.
    void SetNotice(StartupNotice notice) { notice_ = std::move(notice); }
    const StartupNotice& GetNotice() const { return notice_; }

private:
    sf::Sprite banner_;
    StartupNotice notice_;
};

#endif  // ZARVOK_GAME_TITLE_SCREEN_H
