// The Scores screen: the table of the ten best rounds of the resource folder
// with the rounds played and the most packets, and the small button on the
// title screen that leads to it. Its words are game words (game/settings/
// game_texts.h), made again when the language in use changes.
#ifndef ZARVOK_GAME_SCORES_SCREEN_H
#define ZARVOK_GAME_SCORES_SCREEN_H

#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Keyboard.hpp>

#include "game/records/records.h"

// In the default 760 x 520 picture: a dark panel with a heading, one row per
// round of the table (place, time survived, packets, most bullets, date;
// once the folder's scripts keep scores, the score after the place), and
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
    void Draw(sf::RenderTarget& target);

    // H released in this frame.
    static bool OpenRequested();
    // H or Backspace released in this frame.
    static bool BackRequested();

    // The title screen's button ("Scores (H)", 24 pixels high, centred
    // under the best time), shown only once a round is recorded, so the
    // title screen of a player without records stays as it always was.
    void DrawButton(sf::RenderTarget& target);
    // Rows whose round's replay is kept can be watched again: Up and Down
    // choose one of them (a frame marks it), Return on it or a click on any
    // of them asks to watch it. Once a frame on the Scores screen: the row
    // asked for (from 0), or -1. Return without a chosen row, and Space,
    // still start a round.
    int WatchRequested();
    // The row chosen with Up and Down, -1 for none.
    int GetChosenRow() const { return chosen_; }
    // A left mouse button released over the button in this frame.
    bool ButtonClicked() const;
    sf::FloatRect GetButtonArea() const { return button_.getGlobalBounds(); }

    // The rows drawn (each "place time packets bullets date", or "place
    // score time packets bullets date" with scores, joined by spaces), "No
    // rounds yet" when there are none, and the summary line, in UTF-8.
    std::vector<std::string> RowsShown() const;
    std::string SummaryShown() const;
    // The texts of the words drawn: the heading, a column's heading (0 to 5:
    // place, time, packets, bullets, date, score), the time of a row shown, the line
    // without rounds, the summary, the hint and the button's text.
    const sf::Text& HeadingText() const { return heading_; }
    const sf::Text& ColumnHeading(int column) const;
    const sf::Text& TimeText(std::size_t row) const { return rows_.at(row).time; }
    const sf::Text& EmptyText() const { return empty_; }
    const sf::Text& SummaryText() const { return summary_; }
    const sf::Text& HintText() const { return hint_; }
    const sf::Text& ButtonText() const { return buttonText_; }

private:
    struct Row {
        sf::Text place;
        sf::Text time;
        sf::Text packets;
        sf::Text bullets;
        sf::Text date;
        sf::Text score;  // drawn only with scores
    };

    // The words anew, in the language in use, and the records laid out in them.
    void MakeWords();
    // MakeWords when the language in use changed since.
    void FollowLanguage();
    void LayOutRecords();
    // The columns' headings where the records shown put them.
    void PlaceHeader();

    Records records_;
    // Per row: its replay is kept.
    std::vector<bool> watchable_;
    int chosen_ = -1;
    sf::RectangleShape chosenFrame_;
    // The language the words were made in (LanguageSerial).
    unsigned int languageSerial_ = 0;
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
