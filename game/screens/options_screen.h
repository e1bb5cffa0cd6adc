// The Options screen: the player's sound, window, language, practice round,
// how the round is shown, and the keys, in one list used with the keyboard, a
// pad or the mouse (the rows: game/screens/options_rows.h). Its words are
// game words (game/settings/game_texts.h), made again when the language in
// use changes. Opened from the
// title screen (O, a pad's select button, or Game.OpenOptions from a script
// button); every choice takes effect at once and is kept between runs by the
// player's settings (game/settings/player_settings.h).
//
// A list longer than the picture has room for scrolls: the focused row is
// always shown, arrows at the list's right end say that rows lie above or
// below (a click on one scrolls a page), and the mouse wheel scrolls too.
#ifndef ZARVOK_GAME_OPTIONS_SCREEN_H
#define ZARVOK_GAME_OPTIONS_SCREEN_H

#include <string>
#include <vector>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include "game/screens/options_rows.h"

class OptionsScreen {
public:
    using Row = OptionsRow;
    static constexpr int kRowCount = kOptionsRowCount;
    // The frame caps offered, 0 for none ("off"), in the order Right steps
    // through them.
    static const std::vector<int>& FrameCaps() { return OfferedFrameCaps(); }

    OptionsScreen();

    // Shows the screen anew: the focus on the first row, the list from its
    // top, no key awaited.
    void Open();
    // One frame: the keys, the pad and the mouse. Returns false in the frame
    // the player leaves the screen (Backspace, O, a pad's select button, or
    // the last row).
    bool Update();
    void Draw(sf::RenderTarget& target);

    int Focus() const { return focus_; }
    // True while the focused key row waits for the key to bind.
    bool IsAwaitingKey() const { return awaitingKey_; }
    // The row's label and its value as drawn ("Music volume", "5 / 10"), in
    // UTF-8.
    static std::string Label(Row row) { return OptionsRowLabel(row); }
    std::string Value(Row row) const;
    // The texts as last drawn: the heading, the hint, a row's name and its
    // value.
    const sf::Text& TitleText() const { return title_; }
    const sf::Text& HintText() const { return hint_; }
    const sf::Text& LabelText(Row row) const { return labels_[static_cast<int>(row)]; }
    const sf::Text& ValueText(Row row) const { return values_[static_cast<int>(row)]; }
    // The row's rectangle in the picture, for the mouse; a row scrolled out
    // of sight has an empty one.
    sf::FloatRect RowRect(int row) const;
    bool IsRowShown(int row) const;
    // The first row shown.
    int FirstShownRow() const { return firstShown_; }
    // The arrows that scroll a page up or down, where they are drawn; empty
    // when there is nothing that way.
    sf::FloatRect ScrollUpRect() const;
    sf::FloatRect ScrollDownRect() const;

private:
    void Move(int step);
    // Left (-1) or Right (+1) on the focused row.
    void Change(int step);
    // Return, a pad's first button or a click on the focused row.
    void Activate();
    void TakeKey();
    // `key` went up this frame, and not as the end of binding it.
    bool KeyReleased(int key);
    void AnswerMouse();
    void AnswerPad();
    // Scrolls by `rows` (up when negative), keeping within the list.
    void Scroll(int rows);
    // Scrolls just so far that the focused row shows.
    void ShowFocus();
    // The row's top in an unscrolled list, before scaling.
    static float ListTop(int row);
    // The most rows shown at once from `first` on.
    int ShownFrom(int first) const;
    void LayOut();
    // The title, the hint and the rows' names anew, in the language in use.
    void MakeWords();
    // The row's value now: the key awaited, or the row's own.
    OptionsValue Shown(Row row) const;
    // Gives the row's value text its characters, and its word's look when
    // that word changed.
    void ShowValue(int row);

    int focus_ = 0;
    int firstShown_ = 0;
    bool awaitingKey_ = false;
    // The key just bound (or Backspace, which kept the keys) until it is
    // released, or -1.
    int boundKey_ = -1;
    bool leaving_ = false;
    // The pad's direction in the last frame, for its edges.
    sf::Vector2i padBefore_;
    // The row the left button went down on, or -1.
    int pressedRow_ = -1;
    // The wheel's turn not yet taken as whole rows.
    float wheelLeft_ = 0.0f;
    bool laidOut_ = false;
    // The scale of large text the hint is drawn at; 0 before it is sized.
    float textScale_ = 0.0f;
    // The language the words were made in (LanguageSerial).
    unsigned int languageSerial_ = 0;
    sf::Text title_;
    // The hint's game word as given, and its size on this picture.
    sf::Text hintWords_;
    unsigned int hintSize_ = 0;
    sf::Text hint_;
    sf::Text labels_[kRowCount];
    // The word whose look each value text has (its GameWord as a number), or
    // the built-in font (a key row's keys), or none yet.
    static constexpr int kBuiltInLook = -1;
    static constexpr int kNoLook = -2;
    int valueLooks_[kRowCount] = {};
    sf::Text values_[kRowCount];
    sf::Text scrollUp_;
    sf::Text scrollDown_;
    sf::RectangleShape focusBar_;
    sf::RectangleShape background_;
};

#endif  // ZARVOK_GAME_OPTIONS_SCREEN_H
