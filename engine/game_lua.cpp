#include "engine/game_lua.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/music_player.h"
#include "engine/quit_request.h"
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
void ReportClamped(lua_State* L, lua_Number asked, float used) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "Game.SetMusicVolume: volume %.14g is outside 0 to 100; %g is used", asked,
                  static_cast<double>(used));
    util::ReportOnce(L, line);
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
        ReportClamped(L, volume, used);
    }
    lua_pushnumber(L, used);
    return 1;
}

// Game.GetMusicVolume() -> number
int GetMusicVolume(lua_State* L) {
    lua_pushnumber(L, MusicPlayer::GetInstance().GetVolume());
    return 1;
}

}  // namespace

const luaL_Reg kGameLib[] = {
    {"Quit", Quit},
    {"SetMusicVolume", SetMusicVolume},
    {"GetMusicVolume", GetMusicVolume},
    {nullptr, nullptr},
};
