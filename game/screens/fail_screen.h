// The fail screen over the round that ended: the fail image with the round's
// results beside their labels, and the donate button.
#ifndef ZARVOK_GAME_FAIL_SCREEN_H
#define ZARVOK_GAME_FAIL_SCREEN_H

#include <memory>
#include <optional>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "engine/ui/ui_button.h"
#include "game/records/records.h"
#include "game/round/round.h"
#include "game/screens/fail_layout.h"
#include "game/settings/game_texts.h"

// The image "fail" is centred in the window; the results and the donate
// button (58 x 23, showing the image "donate", opening the donation page when
// clicked) are placed around it by LayOutFailScreen. The button lies under
// the round's sprites, except in a window too small for it beside the image,
// where it is drawn over the image. With kDonateUrl "" there is no button: it
// neither draws nor answers the mouse. The results and "New best time!" are
// left out while scripts hide the game's numbers (GameNumbersShown).
class FailScreen {
public:
    FailScreen();

    // The donate button (hover, press, click), in every frame the fail
    // screen shows.
    void Update(float dt);

    // The donate button, unless it must go over the fail image.
    void DrawBehind(sf::RenderTarget& target);
    // Over the round and its counters: the fail image, the round's death
    // time, most bullets in flight and packets collected at size 19, then
    // the donate button if it goes over the image.
    void DrawOver(const Round& round, sf::RenderTarget& target);

    // Marks the round on show as one that beat the best time kept before it:
    // "New best time!" in gold on the fail image, right of the heading over
    // the results.
    void SetNewBest(bool newBest) { newBest_ = newBest; }
    bool ShowsNewBest() const { return newBest_; }
    const sf::Text& GetNewBestText() const { return newBestText_; }

    // Shows what the records say of the round on show (game/records.h):
    // "New best time!" as above, "Top 10: #<place>" left of the heading
    // over the results, "New record!" right of the packets collected, all in gold and
    // hidden with the counters. A round that could not be written claims
    // none of them: "Not saved: <why>" shows instead, in red above the
    // results, whether the counters show or not.
    void SetMarks(const RoundMarks& marks);
    int ShownTopPlace() const { return topPlace_; }
    bool ShowsNewMostPackets() const { return newMostPackets_; }
    bool ShowsNotSaved() const { return notSaved_; }
    const sf::Text& GetTopPlaceText() const { return topPlaceText_; }
    const sf::Text& GetNewMostPacketsText() const { return newMostPacketsText_; }
    const sf::Text& GetNotSavedText() const { return notSavedText_; }

    // Marks the round on show as cleared (Game.EndRound{cleared = true}):
    // the fail image is drawn without the band of its heading ("You were
    // hit!"), and "Cleared!" stands there instead, whether the counters
    // show or not.
    void SetCleared(bool cleared);
    bool ShowsCleared() const { return cleared_; }
    const sf::Text& GetClearedText() const { return clearedText_; }

    // Shows `score` (Game.SetScore) as "Score: <score>" in gold ("Score: -"
    // for a round without one), centred over the image between its two
    // lines of hints, hidden with the counters; `shown` false shows none
    // (the default).
    void SetScore(bool shown, const std::optional<double>& score);
    bool ShowsScore() const { return scoreShown_; }
    const sf::Text& GetScoreText() const { return scoreText_; }

    // Marks the round on show as a practice round, which keeps no records:
    // "Practice" in gold above the heading over the results, where "Not
    // saved" would stand.
    void SetPractice(bool practice);
    bool ShowsPractice() const { return practice_; }
    const sf::Text& GetPracticeText() const { return practiceText_; }

    const UIButton& GetDonateButton() const { return donateButton_; }
    const FailLayout& GetLayout() const { return layout_; }

private:
    void SetUpDonateButton();

    // The fail image, a semi-transparent panel over the round running on.
    // Drawn from a copy of the image "fail" that is filtered only when the
    // panel does not stand on whole pixels: filtering a picture drawn pixel
    // for pixel changes none of its pixels, yet in a software renderer it
    // costs about a third of the panel's share of the frame. A run without
    // textures keeps none (engine/resources/textureless.h).
    std::unique_ptr<sf::Texture> imageTexture_;
    bool smoothImage_ = true;
    sf::Sprite image_;
    FailLayout layout_;
    NumberText deathTime_;
    NumberText maxBullets_;
    NumberText packetsCollected_;
    sf::Text newBestText_;
    bool newBest_ = false;
    sf::Text topPlaceText_;
    int topPlace_ = 0;
    sf::Text newMostPacketsText_;
    bool newMostPackets_ = false;
    sf::Text notSavedText_;
    bool notSaved_ = false;
    sf::Text practiceText_;
    bool practice_ = false;
    // The fail image without its heading, made at the first cleared round.
    std::unique_ptr<sf::Texture> clearedTexture_;
    bool clearedTextureMade_ = false;
    sf::Text clearedText_;
    bool cleared_ = false;
    sf::Text scoreText_;
    bool scoreShown_ = false;
    UIButton donateButton_;
    bool donateShown_ = true;
};

#endif  // ZARVOK_GAME_FAIL_SCREEN_H
