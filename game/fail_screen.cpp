#include "game/fail_screen.h"

#include <cmath>
#include <string>

#include "engine/game_api/game_control.h"
#include "engine/resources/animation.h"
#include "engine/resources/image_mgr.h"
#include "game/config.h"
#include "game/donate.h"
#include "game/hud.h"
#include "util/delegate.h"

namespace {

constexpr unsigned int kResultSize = 19;
constexpr unsigned int kNewBestSize = 15;
// On the fail image, right of the heading over the results, so the longest
// time survived never runs into it.
const sf::Vector2f kNewBestOffset(92.0f, -33.0f);
const sf::Color kGold(255, 200, 60);
const sf::Color kWarning(255, 110, 90);
constexpr unsigned int kMarkSize = 14;
// Right of the packets collected (a short number), inside its row.
const sf::Vector2f kRowMarkOffset(106.0f, 3.0f);
// Left of the heading over the results, as "New best time!" is right of it,
// so a long time survived never runs into it.
const sf::Vector2f kTopPlaceOffset(-205.0f, -32.0f);
// Centred over the image, above the heading over the results.
constexpr float kNotSavedAbove = 71.0f;
const sf::Vector2f kDonateSize(58.0f, 23.0f);

}  // namespace

FailScreen::FailScreen() {
    image_.setTexture(ImageManager::GetInstance().GetImage("fail"), true);
    image_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    SetCenterRelative(image_, 0.5f, 0.5f);
    layout_ =
        LayOutFailScreen(image_.getGlobalBounds(), sf::Vector2f(kWidth, kHeight), kDonateSize);
    deathTime_ = MakeHudText(kResultSize, layout_.results[0]);
    maxBullets_ = MakeHudText(kResultSize, layout_.results[1]);
    packetsCollected_ = MakeHudText(kResultSize, layout_.results[2]);
    newBestText_ = MakeHudText(kNewBestSize, layout_.results[0] + kNewBestOffset);
    newBestText_.setFillColor(kGold);
    newBestText_.setString("New best time!");
    topPlaceText_ = MakeHudText(kMarkSize, layout_.results[0] + kTopPlaceOffset);
    topPlaceText_.setFillColor(kGold);
    newMostPacketsText_ = MakeHudText(kMarkSize, layout_.results[2] + kRowMarkOffset);
    newMostPacketsText_.setFillColor(kGold);
    newMostPacketsText_.setString("New record!");
    notSavedText_ = MakeHudText(kMarkSize);
    notSavedText_.setFillColor(kWarning);
    SetUpDonateButton();
    donateShown_ = !kDonateUrl.empty();
}

void FailScreen::SetUpDonateButton() {
    donateButton_.SetSize(kDonateSize);
    donateButton_.SetPosition(layout_.button);
    Animation look;
    look.setTexture(ImageManager::GetInstance().GetImage("donate"), true);
    donateButton_.AddAnimation("_normal", look);
    // The button owns the list.
    auto* clicks = new util::DelegateList1<UIWidget*>;
    clicks->Add(util::MakeFuncDelegate(OnDonateClicked));
    donateButton_.SetClickDelegates(clicks);
}

void FailScreen::SetMarks(const RoundMarks& marks) {
    notSaved_ = !marks.saved;
    newBest_ = marks.saved && marks.newBest;
    newMostPackets_ = marks.saved && marks.newMostPackets;
    topPlace_ = marks.saved ? marks.topPlace : 0;
    if (topPlace_ > 0) {
        topPlaceText_.setString("Top 10: #" + std::to_string(topPlace_));
    }
    if (notSaved_) {
        notSavedText_.setString("Not saved: " + marks.notSavedWhy);
        const sf::FloatRect bounds = notSavedText_.getLocalBounds();
        const sf::FloatRect image = image_.getGlobalBounds();
        notSavedText_.setPosition(
            std::round(image.left + image.width / 2 - bounds.left - bounds.width / 2),
            std::round(layout_.results[0].y - kNotSavedAbove));
    }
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
    target.draw(image_);
    if (CountersShown()) {
        DrawHudText(deathTime_, "%f", round.GetDeathTime(), target);
        DrawHudText(maxBullets_, "%d", round.GetMaxBullets(), target);
        DrawHudText(packetsCollected_, "%d", round.GetPacketsCollected(), target);
        if (newBest_) {
            target.draw(newBestText_);
        }
        if (topPlace_ > 0) {
            target.draw(topPlaceText_);
        }
        if (newMostPackets_) {
            target.draw(newMostPacketsText_);
        }
    }
    if (notSaved_) {
        target.draw(notSavedText_);
    }
    // Only in a window too small for both side by side.
    if (donateShown_ && layout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
}
