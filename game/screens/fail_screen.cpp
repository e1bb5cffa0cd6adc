#include "game/screens/fail_screen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <SFML/Graphics/Image.hpp>

#include "engine/resources/animation.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/text_bounds.h"
#include "game/screens/donate.h"
#include "game/screens/hud.h"
#include "game/settings/config.h"
#include "util/delegate.h"

namespace {

// On the fail image, right of the heading over the results, so the longest
// time survived never runs into it.
const sf::Vector2f kNewBestOffset(92.0f, -33.0f);
const sf::Color kGold(255, 200, 60);
const sf::Color kWarning(255, 110, 90);
// Right of the packets collected (a short number), inside its row.
const sf::Vector2f kRowMarkOffset(106.0f, 3.0f);
// Left of the heading over the results, as "New best time!" is right of it,
// so a long time survived never runs into it.
const sf::Vector2f kTopPlaceOffset(-205.0f, -32.0f);
// Centred over the image, above the heading over the results.
constexpr float kNotSavedAbove = 71.0f;
const sf::Vector2f kDonateSize(58.0f, 23.0f);
// The band of the fail image that holds its heading, as shares of its
// height, and the row of plain panel it is filled with for a cleared round;
// "Cleared!" is centred on kHeadingMiddle.
constexpr float kHeadingBandTop = 0.06f;
constexpr float kHeadingBandBottom = 0.265f;
constexpr float kPlainRow = 0.26f;
constexpr float kHeadingMiddle = 0.145f;
const sf::Color kClearedColour(120, 230, 140);
// The score's line: between the hint to play again and the donate pointer.
constexpr float kScoreMiddle = 0.41f;

}  // namespace

FailScreen::FailScreen() {
    const Picture& fail = ImageManager::GetInstance().GetImage("fail");
    if (fail.GetTexture() != nullptr) {
        imageTexture_ = std::make_unique<sf::Texture>(*fail.GetTexture());
        image_.setTexture(*imageTexture_, true);
        smoothImage_ = imageTexture_->isSmooth();
    } else {
        ShowImage(image_, fail);
    }
    image_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    SetCenterRelative(image_, 0.5f, 0.5f);
    layout_ =
        LayOutFailScreen(image_.getGlobalBounds(), sf::Vector2f(kWidth, kHeight), kDonateSize);
    deathTime_ = NumberText(GameWord::ResultTime, layout_.results[0]);
    maxBullets_ = NumberText(GameWord::ResultBullets, layout_.results[1]);
    packetsCollected_ = NumberText(GameWord::ResultPackets, layout_.results[2]);
    newBestText_ = GameText(GameWord::NewBestTime);
    newBestText_.setPosition(layout_.results[0] + kNewBestOffset);
    newBestText_.setFillColor(kGold);
    topPlaceText_ = GameText(GameWord::TopPlace);
    topPlaceText_.setPosition(layout_.results[0] + kTopPlaceOffset);
    topPlaceText_.setFillColor(kGold);
    newMostPacketsText_ = GameText(GameWord::NewRecord);
    newMostPacketsText_.setPosition(layout_.results[2] + kRowMarkOffset);
    newMostPacketsText_.setFillColor(kGold);
    notSavedText_ = GameText(GameWord::NotSaved);
    notSavedText_.setFillColor(kWarning);
    practiceText_ = GameText(GameWord::Practice);
    practiceText_.setFillColor(kGold);
    SetUpDonateButton();
    donateShown_ = !kDonateUrl.empty();
}

void FailScreen::SetUpDonateButton() {
    donateButton_.SetSize(kDonateSize);
    donateButton_.SetPosition(layout_.button);
    Animation look;
    look.SetSheet(ImageManager::GetInstance().GetImage("donate"));
    donateButton_.AddAnimation("_normal", look);
    // The button owns the list.
    auto* clicks = new util::DelegateList1<UIWidget*>;
    clicks->Add(util::MakeFuncDelegate(OnDonateClicked));
    donateButton_.SetClickDelegates(clicks);
}

namespace {

// `text` made again from `word` in the language in use, keeping its place
// and colour.
void Remake(sf::Text& text, GameWord word) {
    const sf::Vector2f place = text.getPosition();
    const sf::Color colour = text.getFillColor();
    text = GameText(word);
    text.setPosition(place);
    text.setFillColor(colour);
}

}  // namespace

void FailScreen::SetMarks(const RoundMarks& marks) {
    notSaved_ = !marks.saved;
    newBest_ = marks.saved && marks.newBest;
    newMostPackets_ = marks.saved && marks.newMostPackets;
    topPlace_ = marks.saved ? marks.topPlace : 0;
    // The marks are game words, in the language in use when the round ended.
    Remake(newBestText_, GameWord::NewBestTime);
    Remake(newMostPacketsText_, GameWord::NewRecord);
    if (topPlace_ > 0) {
        Remake(topPlaceText_, GameWord::TopPlace);
        topPlaceText_.setString(WithNumber(topPlaceText_.getString(), std::to_string(topPlace_)));
    }
    if (notSaved_) {
        Remake(notSavedText_, GameWord::NotSaved);
        notSavedText_.setString(WithNumber(notSavedText_.getString(), marks.notSavedWhy));
        const sf::FloatRect bounds = TextBounds(notSavedText_);
        const sf::FloatRect image = image_.getGlobalBounds();
        notSavedText_.setPosition(
            std::round(image.left + image.width / 2 - bounds.left - bounds.width / 2),
            std::round(layout_.results[0].y - kNotSavedAbove));
    }
}

void FailScreen::SetPractice(bool practice) {
    practice_ = practice;
    if (practice_) {
        practiceText_ = GameText(GameWord::Practice);
        practiceText_.setFillColor(kGold);
        const sf::FloatRect bounds = TextBounds(practiceText_);
        const sf::FloatRect image = image_.getGlobalBounds();
        practiceText_.setPosition(
            std::round(image.left + image.width / 2 - bounds.left - bounds.width / 2),
            std::round(layout_.results[0].y - kNotSavedAbove));
    }
}

void FailScreen::SetCleared(bool cleared) {
    cleared_ = cleared;
    if (!cleared_) {
        return;
    }
    if (!clearedTextureMade_ && imageTexture_) {
        // The image read back once, its heading's rows painted over with a
        // row of plain panel (the frame's sides included).
        sf::Image picture = imageTexture_->copyToImage();
        const sf::Vector2u size = picture.getSize();
        const auto row = [&size](float share) {
            return static_cast<unsigned int>(static_cast<float>(size.y) * share);
        };
        const unsigned int plain = row(kPlainRow);
        for (unsigned int y = row(kHeadingBandTop); y < row(kHeadingBandBottom) && y < size.y;
             ++y) {
            for (unsigned int x = 0; x < size.x; ++x) {
                picture.setPixel(x, y, picture.getPixel(x, plain));
            }
        }
        clearedTexture_ = std::make_unique<sf::Texture>();
        clearedTextureMade_ = clearedTexture_->loadFromImage(picture);
        clearedTexture_->setSmooth(smoothImage_);
    }
    clearedText_ = GameText(GameWord::Cleared);
    clearedText_.setFillColor(kClearedColour);
    const sf::FloatRect bounds = TextBounds(clearedText_);
    const sf::FloatRect image = image_.getGlobalBounds();
    clearedText_.setPosition(
        std::round(image.left + image.width / 2 - bounds.left - bounds.width / 2),
        std::round(image.top + image.height * kHeadingMiddle - bounds.top - bounds.height / 2));
}

void FailScreen::SetScore(bool shown, const std::optional<double>& score) {
    scoreShown_ = shown;
    if (!scoreShown_) {
        return;
    }
    char number[40] = "-";
    if (score.has_value()) {
        std::snprintf(number, sizeof number, "%.14g", *score);
    }
    scoreText_ = GameText(GameWord::Score);
    scoreText_.setString(scoreText_.getString() + ": " + number);
    scoreText_.setFillColor(kGold);
    const sf::FloatRect bounds = TextBounds(scoreText_);
    const sf::FloatRect image = image_.getGlobalBounds();
    scoreText_.setPosition(
        std::round(image.left + image.width / 2 - bounds.left - bounds.width / 2),
        std::round(image.top + image.height * kScoreMiddle - bounds.top - bounds.height / 2));
}

void FailScreen::Update(float dt) {
    if (donateShown_) {
        donateButton_.Update(dt);
    }
}

void FailScreen::DrawBehind(sf::RenderTarget& target) {
    if (donateShown_ && !layout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
}

void FailScreen::DrawOver(const Round& round, sf::RenderTarget& target) {
    // Pixel for pixel: the panel's corner on a whole pixel of a target whose
    // view is not scaled (the default window; a window resized or full
    // screen scales it).
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::Vector2f corner = image_.getTransform().transformPoint(0.0f, 0.0f);
    const bool pixelForPixel = static_cast<float>(port.width) == view.getSize().x &&
                               static_cast<float>(port.height) == view.getSize().y &&
                               corner.x == std::floor(corner.x) && corner.y == std::floor(corner.y);
    if (imageTexture_) {
        imageTexture_->setSmooth(smoothImage_ && !pixelForPixel);
    }
    if (cleared_ && clearedTextureMade_) {
        clearedTexture_->setSmooth(smoothImage_ && !pixelForPixel);
        sf::Sprite without = image_;
        without.setTexture(*clearedTexture_);
        target.draw(without);
    } else {
        target.draw(image_);
    }
    if (cleared_) {
        target.draw(clearedText_);
    }
    if (GameNumbersShown()) {
        deathTime_.Draw("%f", round.GetDeathTime(), target);
        maxBullets_.Draw("%d", round.GetMaxBullets(), target);
        packetsCollected_.Draw("%d", round.GetPacketsCollected(), target);
        if (newBest_) {
            target.draw(newBestText_);
        }
        if (topPlace_ > 0) {
            target.draw(topPlaceText_);
        }
        if (newMostPackets_) {
            target.draw(newMostPacketsText_);
        }
        if (scoreShown_) {
            target.draw(scoreText_);
        }
    }
    if (notSaved_) {
        target.draw(notSavedText_);
    }
    if (practice_) {
        target.draw(practiceText_);
    }
    // Only in a window too small for both side by side.
    if (donateShown_ && layout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
}
