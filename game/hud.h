// The counters at the top of every screen, and the texts the screens draw
// numbers in.
#ifndef ZARVOK_GAME_HUD_H
#define ZARVOK_GAME_HUD_H

#include <cstdio>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include "game/round.h"

// A white text in the built-in font at `size` pixels, at `position`.
sf::Text MakeHudText(unsigned int size, sf::Vector2f position = sf::Vector2f(0.0f, 0.0f));

// Prints `value` with the printf `format` into `text` and draws it. The text
// keeps its string from frame to frame, and sf::Text lays out its glyphs again
// only when the string changes: most numbers seldom do.
template <typename T>
void DrawHudText(sf::Text& text, const char* format, T value, sf::RenderTarget& target) {
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    text.setString(line);
    target.draw(text);
}

// The round's time, its bullets in flight and its packets waiting on the
// field, at size 15 along the top of the window, on every screen, unless
// scripts hide them (Game.ShowCounters).
class Hud {
public:
    Hud();
    void Draw(const Round& round, sf::RenderTarget& target);

private:
    sf::Text time_;
    sf::Text bullets_;
    sf::Text packets_;
};

#endif  // ZARVOK_GAME_HUD_H
