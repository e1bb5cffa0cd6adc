// The counters at the top of every screen, and whether the game shows the
// numbers it draws itself.
#ifndef ZARVOK_GAME_HUD_H
#define ZARVOK_GAME_HUD_H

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
class Hud {
public:
    Hud();
    void Draw(const Round& round, sf::RenderTarget& target);

private:
    NumberText time_;
    NumberText bullets_;
    NumberText packets_;
};

#endif  // ZARVOK_GAME_HUD_H
