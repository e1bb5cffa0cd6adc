// The Scores screen: the table of the ten best rounds of the resource folder
// with the rounds played and the most packets, and the small button on the
// title screen that leads to it.
#ifndef ZARVOK_GAME_SCORES_SCREEN_H
#define ZARVOK_GAME_SCORES_SCREEN_H

#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "game/records/records.h"

// In the default 760 x 520 picture: a dark panel with a heading, one row per
// round of the table (place, time survived, packets, most bullets, date), and
// under it the rounds played, the most packets and how to go back. Without
// any round recorded it says so.
//
// Keys: H (released) opens it from the title screen; H or Backspace
// (released) goes back; Space or Return starts a round as on the title
// screen (the world answers those); Escape quits as everywhere.
class ScoresScreen {
public:
    static constexpr sf::Keyboard::Key kOpenKey = sf::Keyboard::H;
    static constexpr sf::Keyboard::Key kBackKey = sf::Keyboard::BackSpace;

    ScoresScreen();

    // Lays out `records` for drawing.
    void Show(const Records& records);
    void Draw(sf::RenderTarget& target) const;

    // H released in this frame.
    static bool OpenRequested();
    // H or Backspace released in this frame.
    static bool BackRequested();

    // The title screen's button ("Scores (H)", 24 pixels high, centred
    // under the best time), shown only once a round is recorded, so the
    // title screen of a player without records stays as it always was.
    void DrawButton(sf::RenderTarget& target) const;
    // A left mouse button released over the button in this frame.
    bool ButtonClicked() const;
    sf::FloatRect GetButtonArea() const { return button_.getGlobalBounds(); }

    // The rows drawn (each "place time packets bullets date" joined by
    // spaces), "No rounds yet" when there are none, and the summary line.
    std::vector<std::string> RowsShown() const;
    std::string SummaryShown() const { return summary_.getString().toAnsiString(); }

private:
    struct Row {
        sf::Text place;
        sf::Text time;
        sf::Text packets;
        sf::Text bullets;
        sf::Text date;
    };

    sf::RectangleShape panel_;
    sf::Text heading_;
    Row header_;
    std::vector<Row> rows_;
    sf::Text empty_;
    sf::Text summary_;
    sf::Text hint_;
    sf::RectangleShape button_;
    sf::Text buttonText_;
};

#endif  // ZARVOK_GAME_SCORES_SCREEN_H
