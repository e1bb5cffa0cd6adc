// A score the scripts keep for the round in play (Game.SetScore,
// Game.GetScore: game/round/round_score_lua): none at each round's start,
// any finite number once a script sets one. The world reads it at the
// round's end for the fail screen and the records (game/records/records.h),
// which then remember that the resource folder keeps scores.
#ifndef ZARVOK_GAME_ROUND_SCORE_H
#define ZARVOK_GAME_ROUND_SCORE_H

#include <optional>

// The round's score: none again (a round starts; tests start so).
void ResetRoundScore();
// Sets the round's score; false, nothing changed, for a number that is not
// finite.
bool SetRoundScore(double score);
// The round's score, or none when no script set one since the round started.
std::optional<double> RoundScore();

#endif  // ZARVOK_GAME_ROUND_SCORE_H
