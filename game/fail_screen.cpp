#include "game/fail_screen.h"

#include <cmath>

#include "engine/game_api/game_control.h"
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
    imageTexture_ = ImageManager::GetInstance().GetImage("fail");
    image_.setTexture(imageTexture_, true);
    image_.setPosition(kWidth * 0.5f, kHeight * 0.5f);
    SetCenterRelative(image_, 0.5f, 0.5f);
    smoothImage_ = imageTexture_.isSmooth();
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
    // Pixel for pixel: the panel's corner on a whole pixel of a target whose
    // view is not scaled (the default window; a window resized or full
    // screen scales it).
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::Vector2f corner = image_.getTransform().transformPoint(0.0f, 0.0f);
    const bool pixelForPixel = static_cast<float>(port.width) == view.getSize().x &&
                               static_cast<float>(port.height) == view.getSize().y &&
                               corner.x == std::floor(corner.x) && corner.y == std::floor(corner.y);
    imageTexture_.setSmooth(smoothImage_ && !pixelForPixel);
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
