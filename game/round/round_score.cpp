#include "game/round/round_score.h"

#include <cmath>

namespace {

// One round is in play at a time; the score belongs to it, not to a World,
// so a script may set it from any handler of the round.
std::optional<double> gScore;

}  // namespace

void ResetRoundScore() {
    gScore.reset();
}

bool SetRoundScore(double score) {
    if (!std::isfinite(score)) {
        return false;
    }
    gScore = score;
    return true;
}

std::optional<double> RoundScore() {
    return gScore;
}
