#include "game/app/frame_pacing.h"

#include <algorithm>

#include "engine/input/input_mgr.h"
#include "game/settings/config.h"

unsigned int PacedFrameLimit(unsigned int configured, bool idle) {
    if (!idle || (configured != 0 && configured <= kIdleFrameRate)) {
        return configured;
    }
    return kIdleFrameRate;
}

unsigned int PaceFrames(sf::Window& window, bool idle) {
    const bool slow = idle || !InputManager::GetInstance().HasFocus();
    const unsigned int limit =
        PacedFrameLimit(static_cast<unsigned int>(kFrameLimit < 0 ? 0 : kFrameLimit), slow);
    window.setFramerateLimit(limit);
    return limit;
}

bool FramePacer::Draws(sf::Time now) {
    if (!drawNext_ && now < dueAt_) {
        return false;
    }
    lastDrawn_ = now;
    return true;
}

sf::Time FramePacer::EndFrame(Motion motion, bool hadEvents, double tooltipIn, sf::Time now) {
    // A tooltip fading in moves.
    if (tooltipIn == 0.0) {
        motion = Motion::Moving;
    }
    // This frame's update changed the picture when it answered events or
    // when it began with something moving (the last step of a movement);
    // what follows from them may take a few frames more. A slow background
    // shows at its own rate.
    if (motion == Motion::Moving || hadEvents || before_ == Motion::Moving) {
        lastChange_ = now;
    }
    drawNext_ = now - lastChange_ < kSettleTime;
    before_ = motion;
    if (motion == Motion::Moving) {
        return sf::Time::Zero;
    }
    dueAt_ =
        lastDrawn_ + (motion == Motion::Slow ? sf::seconds(1.0f / kSlowFrameRate) : kStillRedraw);
    if (tooltipIn > 0.0) {
        dueAt_ = std::min(dueAt_, now + sf::seconds(static_cast<float>(tooltipIn)));
    }
    if (drawNext_ || now >= dueAt_) {
        return sf::Time::Zero;
    }
    return std::min(kLongestEventWait, dueAt_ - now);
}
