// Pausing a round in play, and the overlay that says so.
#ifndef ZARVOK_GAME_PAUSE_H
#define ZARVOK_GAME_PAUSE_H

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

// A released P pauses the round and a released P resumes it; a window that
// loses the focus pauses it too (Hold). While paused, what starts a round (a
// released Space or Return, a pad's start button) resumes as well. The world asks it only on the
// play screen and does not update the round while it is paused; the background music plays quieter
// meanwhile (MusicPlayer::SetDucked). Escape is the window's business and still quits.
class Pause {
public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    // A frame of the round in play: answers the keys released in it.
    void Update();
    // Pauses, as when the window loses the focus; a paused round stays so.
    void Hold();
    // Leaves the pause without a key: the round is gone (a new one starts).
    void Clear();

    bool IsPaused() const { return paused_; }
    // "Paused" and how to go on, as drawn (game/settings/game_texts.h).
    const sf::Text& GetTitleText() const { return title_; }
    const sf::Text& GetHintText() const { return hint_; }

    // Over everything of the play screen while paused: the picture dimmed,
    // "Paused" and how to go on. Draws nothing otherwise.
    void Draw(sf::RenderTarget& target);

private:
    void Set(bool paused);
    void LayOut();
    // Makes the texts again in a new language, and the hint for large text
    // and the controls in use.
    void FollowPlayer();

    bool paused_ = false;
    bool laidOut_ = false;
    sf::RectangleShape shade_;
    sf::Text title_;
    sf::Text hint_;
    // The hint's size without large text, and the scale it is drawn at.
    unsigned int hintSize_ = 0;
    float textScale_ = 1.0f;
    // The hint's words, with "{}" where the controls go, and what it shows.
    sf::String hintCaption_;
    sf::String hintShown_;
    // The language the texts were made in (game/settings/language_choice.h).
    unsigned int languageSerial_ = 0;
};

#endif  // ZARVOK_GAME_PAUSE_H
