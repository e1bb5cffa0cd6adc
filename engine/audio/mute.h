// All sound silenced at once, music and effects, with the volumes kept.
#ifndef ZARVOK_ENGINE_AUDIO_MUTE_H
#define ZARVOK_ENGINE_AUDIO_MUTE_H

// Silences every sound and the music (true) or brings them back at their
// volumes (false), through the listener's volume, which scales them all.
void SetAllMuted(bool muted);
// False until SetAllMuted(true).
bool IsAllMuted();

#endif  // ZARVOK_ENGINE_AUDIO_MUTE_H
