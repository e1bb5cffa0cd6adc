/*
 * Forwards the frame's mouse edges that fall inside the picture, then every pad edge, to scripts
 * through FireMouse and FirePad.
 */
#include "game/screens/script_input.h"

#include "engine/game_api/game_events.h"
#include "engine/input/input_mgr.h"
#include "game/settings/config.h"

void FireMouseAndPadEvents() {
    const InputManager& input = InputManager::GetInstance();
    for (const InputManager::MouseEdge& edge : input.GetMouseEdges()) {
        // The bounds are half-open, so an x equal to kWidth counts as outside, like a negative
        // one.
        const bool inPicture = edge.x >= 0 && edge.y >= 0 && static_cast<float>(edge.x) < kWidth &&
                               static_cast<float>(edge.y) < kHeight;
        if (inPicture) {
            FireMouse(edge.button, edge.down, edge.x, edge.y);
        }
    }
    for (const InputManager::PadEdge& edge : input.GetPadEdges()) {
        FirePad(edge.pad, edge.button, edge.down);
    }
}
