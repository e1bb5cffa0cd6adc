#include "game/fail_screen.h"

#include "engine/resources/animation.h"
#include "engine/resources/image_mgr.h"
#include "game/config.h"
#include "game/donate.h"
#include "game/hud.h"
#include "util/delegate.h"

namespace {

// On the fail image, right of the heading over the results, so the longest
// time survived never runs into it.
const sf::Vector2f kNewBestOffset(92.0f, -33.0f);
const sf::Color kGold(255, 200, 60);
const sf::Vector2f kDonateSize(58.0f, 23.0f);

}  // namespace

FailScreen::FailScreen() {
    image_.setTexture(ImageManager::GetInstance().GetImage("fail"), true);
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
    if (GameNumbersShown()) {
        deathTime_.Draw("%f", round.GetDeathTime(), target);
        maxBullets_.Draw("%d", round.GetMaxBullets(), target);
        packetsCollected_.Draw("%d", round.GetPacketsCollected(), target);
        if (newBest_) {
            target.draw(newBestText_);
        }
    }
    // Only in a window too small for both side by side.
    if (donateShown_ && layout_.buttonOverImage) {
        donateButton_.Draw(target);
    }
}
