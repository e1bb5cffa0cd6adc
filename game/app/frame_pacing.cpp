#include "game/app/frame_pacing.h"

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
