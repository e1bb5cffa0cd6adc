/*
 * One function-local static Plan holds what scripts chose. Each custom flag tells planned lists
 * apart from built-in ones, so an empty planned list still replaces the built-in waves or packets.
 * Planning copies the given entries; restoring drops them and clears the flag.
 */
#include "engine/game_api/round_plan.h"

namespace {

// The flags are kept apart from the vectors because an empty vector may be a real plan of no waves
// or no packets.
struct Plan {
    bool customWaves = false;
    std::vector<WaveSpec> waves;
    bool customPackets = false;
    std::vector<PacketSpec> packets;
};

Plan& CurrentPlan() {
    static Plan plan;
    return plan;
}

}  // namespace

void PlanWaves(const WaveSpec* waves, int count) {
    Plan& plan = CurrentPlan();
    plan.customWaves = true;
    // A count of 0 or less gives an empty plan that still replaces the built-in list.
    plan.waves.assign(waves, waves + (count > 0 ? count : 0));
}

void RestoreBuiltInWaves() {
    Plan& plan = CurrentPlan();
    plan.customWaves = false;
    plan.waves.clear();
}

// Null means built-in; a non-null pointer may point at an empty list.
const std::vector<WaveSpec>* PlannedWaves() {
    const Plan& plan = CurrentPlan();
    return plan.customWaves ? &plan.waves : nullptr;
}

void PlanPackets(const PacketSpec* packets, int count) {
    Plan& plan = CurrentPlan();
    plan.customPackets = true;
    plan.packets.assign(packets, packets + (count > 0 ? count : 0));
}

void RestoreBuiltInPackets() {
    Plan& plan = CurrentPlan();
    plan.customPackets = false;
    plan.packets.clear();
}

const std::vector<PacketSpec>* PlannedPackets() {
    const Plan& plan = CurrentPlan();
    return plan.customPackets ? &plan.packets : nullptr;
}

void ClearRoundPlan() {
    RestoreBuiltInWaves();
    RestoreBuiltInPackets();
}
