#include "engine/game_api/game_lua.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_mgr.h"
#include "engine/game_api/game_events.h"
#include "engine/game_api/quit_request.h"
#include "util/lua_base.h"
#include "util/report.h"

// Arguments are checked before any C++ object exists: a script error leaves
// by longjmp and would skip destructors.

namespace {

// Game.Quit(): the game ends once the current frame is over, as after a
// released Escape. Calling it again changes nothing.
int Quit(lua_State*) {
    RequestQuit();
    return 0;
}

// The message for a volume outside 0 to 100, in a fixed buffer.
void ReportClamped(lua_State* L, const char* function, lua_Number asked, float used) {
    char line[200];
    std::snprintf(line, sizeof line, "%s: volume %.14g is outside 0 to 100; %g is used", function,
                  asked, static_cast<double>(used));
    util::ReportOnce(L, line);
}

// A script volume kept within 0 to 100 before narrowing (a huge number has no
// float); NaN stays NaN.
float WithinVolume(lua_Number volume) {
    return std::isnan(volume) ? static_cast<float>(volume)
                              : static_cast<float>(std::fmin(std::fmax(volume, 0.0), 100.0));
}

// Game.SetMusicVolume(volume) -> the volume now in effect.
int SetMusicVolume(lua_State* L) {
    const lua_Number volume = util::CheckNumberArg(L, 1, "Game.SetMusicVolume", "volume");
    if (std::isnan(volume)) {
        util::ReportOnce(L, "Game.SetMusicVolume: volume is not a number (NaN); unchanged");
    }
    // Kept within range before narrowing: a huge number has no float.
    const lua_Number within =
        std::isnan(volume)
            ? volume
            : std::fmin(std::fmax(volume, MusicPlayer::kMinVolume), MusicPlayer::kMaxVolume);
    const float used = MusicPlayer::GetInstance().SetVolume(static_cast<float>(within));
    if (volume < MusicPlayer::kMinVolume || volume > MusicPlayer::kMaxVolume) {
        ReportClamped(L, "Game.SetMusicVolume", volume, used);
    }
    lua_pushnumber(L, used);
    return 1;
}

// Game.GetMusicVolume() -> number
int GetMusicVolume(lua_State* L) {
    lua_pushnumber(L, MusicPlayer::GetInstance().GetVolume());
    return 1;
}

// Game.PlaySound(name [, volume]) -> true when the sound was registered.
bool PlaySoundFromScript(lua_State* L, const char* name, std::size_t length, float volume) {
    const std::string sound(name, length);
    SoundManager& sounds = SoundManager::GetInstance();
    if (!sounds.HasSound(sound)) {
        util::ReportOnce(L, "Game.PlaySound: no sound named \"" + sound +
                                "\" was registered (SoundManager.RegisterSound)");
        return false;
    }
    // The manager's own messages (too many sounds at once) name the call.
    const util::ScriptCall call(L, "Game.PlaySound");
    sounds.Play(sound, false, 1.0f, volume, sf::Vector3f(0, 0, 0));
    return true;
}

int PlaySound(lua_State* L) {
    std::size_t length = 0;
    const char* name = util::CheckStringArg(L, 1, "Game.PlaySound", "name", &length);
    float volume = SoundManager::kMaxVolume;
    if (!lua_isnoneornil(L, 2)) {
        const lua_Number asked = util::CheckNumberArg(L, 2, "Game.PlaySound", "volume");
        if (std::isnan(asked)) {
            util::ReportOnce(L, "Game.PlaySound: volume is not a number (NaN); 100 is used");
        } else {
            volume = WithinVolume(asked);
            if (asked < SoundManager::kMinVolume || asked > SoundManager::kMaxVolume) {
                ReportClamped(L, "Game.PlaySound", asked, volume);
            }
        }
    }
    lua_pushboolean(L, PlaySoundFromScript(L, name, length, volume) ? 1 : 0);
    return 1;
}

// Game.SetSoundVolume(volume) -> the effects volume now in effect.
int SetSoundVolume(lua_State* L) {
    const lua_Number volume = util::CheckNumberArg(L, 1, "Game.SetSoundVolume", "volume");
    if (std::isnan(volume)) {
        util::ReportOnce(L, "Game.SetSoundVolume: volume is not a number (NaN); unchanged");
    }
    const float used = SoundManager::GetInstance().SetEffectsVolume(WithinVolume(volume));
    if (volume < SoundManager::kMinVolume || volume > SoundManager::kMaxVolume) {
        ReportClamped(L, "Game.SetSoundVolume", volume, used);
    }
    lua_pushnumber(L, used);
    return 1;
}

// Game.GetSoundVolume() -> number
int GetSoundVolume(lua_State* L) {
    lua_pushnumber(L, SoundManager::GetInstance().GetEffectsVolume());
    return 1;
}

bool PlayMusicFromScript(lua_State* L, const char* path, std::size_t length) {
    std::string problem;
    if (!MusicPlayer::GetInstance().Switch(std::string(path, length), problem)) {
        util::ReportOnce(L, "Game.PlayMusic: " + problem + "; the music playing goes on");
        return false;
    }
    return true;
}

// Game.PlayMusic(path) -> true when the music in the resource folder at path
// now plays.
int PlayMusic(lua_State* L) {
    std::size_t length = 0;
    const char* path = util::CheckStringArg(L, 1, "Game.PlayMusic", "path", &length);
    lua_pushboolean(L, PlayMusicFromScript(L, path, length) ? 1 : 0);
    return 1;
}

}  // namespace

const luaL_Reg kGameLib[] = {
    {"Quit", Quit},
    {"SetMusicVolume", SetMusicVolume},
    {"GetMusicVolume", GetMusicVolume},
    {"PlaySound", PlaySound},
    {"SetSoundVolume", SetSoundVolume},
    {"GetSoundVolume", GetSoundVolume},
    {"PlayMusic", PlayMusic},
    {"On", GameOn},
    {"Off", GameOff},
    {nullptr, nullptr},
};
