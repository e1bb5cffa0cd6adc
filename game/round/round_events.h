// The round's events for scripts (Game.On), fired through the engine's
// dispatch (engine/game_api/game_events.h):
//   "roundStart"       ()
//   "roundEnd"         (time survived, most bullets in flight, packets collected,
//                      true for a cleared round and false otherwise)
//   "packetCollected"  (packets collected so far in the round, the packet's
//                      kind or nil)
//   "playerHit"        (the bullet's x, y) before the hit ends the round
//   "update"           (the step's length) once a step of a round in play
//                      and not paused (game/round/step_clock.h)
// Declared with the game's other events (game/screens/script_events.h).
#ifndef ZARVOK_GAME_ROUND_EVENTS_H
#define ZARVOK_GAME_ROUND_EVENTS_H

extern const char* const kRoundStartEvent;
extern const char* const kRoundEndEvent;
extern const char* const kPacketCollectedEvent;
extern const char* const kPlayerHitEvent;
extern const char* const kUpdateEvent;

// Each does nothing quickly when the event has no handler.
void FireRoundStart();
void FireRoundEnd(double timeSurvived, int maxBullets, int packets, bool cleared);
// `kind` null for a packet without one.
void FirePacketCollected(int packets, const char* kind);
void FireUpdate(float step);
// A bullet at (x, y) hits the player: true when a handler returned true (the
// hit is absorbed). Every handler hears it, whatever the others answered.
bool FirePlayerHit(float x, float y);
// Whether "playerHit" has a handler: without one, a hit ends the round
// without a call.
bool HasPlayerHitHandlers();

#endif  // ZARVOK_GAME_ROUND_EVENTS_H
