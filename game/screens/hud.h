// The counters at the top of every screen, and whether the game shows the
// numbers it draws itself.
#ifndef ZARVOK_GAME_HUD_H
#define ZARVOK_GAME_HUD_H

#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>

#include "game/round/round.h"
#include "game/settings/game_texts.h"

// Whether the game draws its own numbers: the counters, the fail screen's
// results and its "New best time!", the title screen's best time. Scripts
// hide them all with Game.ShowCounters(false), to draw their own; every
// screen asks this one function. Shown unless hidden.
bool GameNumbersShown();
// Shows (`shown`) or hides the game's own numbers (Game.ShowCounters).
void ShowGameNumbers(bool shown);

// The round's time, its bullets in flight and its packets waiting on the
// field, at size 15 along the top of the window, on every screen, unless
// scripts hide them. Their captions are game words (game/settings/game_texts.h).
//
// The player's choices (game/settings/player_choices.h) change them: large
// text draws them 1.5 times as large; clear counters stop them at the hit,
// give the time two decimals and name the packets counter "Packets on field".
// Either keeps the packets counter inside the window's right edge.
class Hud {
public:
    Hud();
    void Draw(const Round& round, sf::RenderTarget& target);

private:
    // Sizes the counters for large text when it changed.
    void FollowTextScale();
    // The counters anew, in the language in use.
    void MakeCounters();

    NumberText time_;
    NumberText bullets_;
    NumberText packets_;
    NumberText packetsOnField_;
    // The counters' sizes without large text, in the order above.
    std::vector<unsigned int> baseSizes_;
    float textScale_ = 1.0f;
    unsigned int languageSerial_ = 0;
};

#endif  // ZARVOK_GAME_HUD_H
