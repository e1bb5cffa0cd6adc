/*
 * Keeps the scripts' waves and packets in a single function-local Plan that lasts between rounds.
 * The Plan… and Restore… functions write it, while PlannedWaves and PlannedPackets read it. Each
 * list has a custom flag, so an empty custom list stays distinct from falling back to the built-in
 * one.
 */
#include "game/round/round_plan.h"

namespace {

// The flags separate a script's empty list from the built-in plan.
struct Plan {
    bool customWaves = false;
    std::vector<PlannedWave> waves;
    bool customPackets = false;
    std::vector<PlannedPacket> packets;
};

Plan& CurrentPlan() {
    static Plan plan;
    return plan;
}

}  // namespace

bool BulletBehaviour::IsPlain() const {
    // Compares each field with its default. The color counts only through `colored`.
    return accel == 0.0f && turn == 0.0f && life <= 0.0f && radius < 0.0f && scale < 0.0f &&
           !faceFlight && !colored && tag[0] == '\0';
}

void PlanWaves(const PlannedWave* waves, int count) {
    Plan& plan = CurrentPlan();
    plan.customWaves = true;
    // A negative count gives an empty but still custom list.
    plan.waves.assign(waves, waves + (count > 0 ? count : 0));
}

void RestoreBuiltInWaves() {
    Plan& plan = CurrentPlan();
    plan.customWaves = false;
    plan.waves.clear();
}

const std::vector<PlannedWave>* PlannedWaves() {
    const Plan& plan = CurrentPlan();
    // Null means the built-in waves, while a custom empty list returns a pointer to an empty
    // vector.
    return plan.customWaves ? &plan.waves : nullptr;
}

void PlanPackets(const PlannedPacket* packets, int count) {
    Plan& plan = CurrentPlan();
    plan.customPackets = true;
    plan.packets.assign(packets, packets + (count > 0 ? count : 0));
}

void RestoreBuiltInPackets() {
    Plan& plan = CurrentPlan();
    plan.customPackets = false;
    plan.packets.clear();
}

const std::vector<PlannedPacket>* PlannedPackets() {
    const Plan& plan = CurrentPlan();
    return plan.customPackets ? &plan.packets : nullptr;
}

void ClearRoundPlan() {
    // Restores both lists, so no custom plan carries over.
    RestoreBuiltInWaves();
    RestoreBuiltInPackets();
}
