#include "engine/game_api/game_lua.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_mgr.h"
#include "engine/game_api/game_control_lua.h"
#include "engine/game_api/game_events.h"
#include "engine/game_api/quit_request.h"
#include "engine/game_api/save_store.h"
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

// Keeps the value at stack index 2 under the string at index 1; false after
// telling why. Reads the stack without allocating in the interpreter, so the
// strings built here never meet a script error.
bool SaveValue(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        util::ReportOnce(L, std::string("Game.Save: argument 1 (key) must be a string, got ") +
                                luaL_typename(L, 1));
        return false;
    }
    std::size_t keyLength = 0;
    const char* keyText = lua_tolstring(L, 1, &keyLength);
    const std::string key(keyText, keyLength);
    if (IsReservedKey(key)) {
        util::ReportOnce(L, "Game.Save: keys starting with \"" + std::string(kReservedKeyPrefix) +
                                "\" belong to the game (records and settings); \"" + key +
                                "\" not saved");
        return false;
    }
    SaveStore::Value value;
    switch (lua_type(L, 2)) {
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, 2, &length);
            value = std::string(text, length);
            break;
        }
        case LUA_TNUMBER:
            value = static_cast<double>(lua_tonumber(L, 2));
            break;
        case LUA_TBOOLEAN:
            value = lua_toboolean(L, 2) != 0;
            break;
        default:
            util::ReportOnce(
                L, std::string("Game.Save: argument 2 (value) must be a string, number or "
                               "boolean, got ") +
                       luaL_typename(L, 2));
            return false;
    }
    std::string problem;
    if (!GameSaveStore().Set(key, value, problem)) {
        util::ReportOnce(L, "Game.Save: " + problem + "; not saved");
        return false;
    }
    return true;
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

void ReportLoadKey(lua_State* L) {
    util::ReportOnce(
        L, std::string("Game.Load: argument 1 (key) must be a string, got ") + luaL_typename(L, 1));
}

// Game.Save(key, value) -> true when kept and written, false otherwise.
int Save(lua_State* L) {
    const bool saved = SaveValue(L);
    lua_pushboolean(L, saved ? 1 : 0);
    return 1;
}

// Game.Load(key) -> the value saved under key, or nil.
int Load(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        ReportLoadKey(L);
        lua_pushnil(L);
        return 1;
    }
    std::size_t keyLength = 0;
    const char* key = lua_tolstring(L, 1, &keyLength);
    const SaveStore::Value* value = GameSaveStore().Find(std::string_view(key, keyLength));
    if (value == nullptr) {
        lua_pushnil(L);
    } else if (const auto* text = std::get_if<std::string>(value)) {
        lua_pushlstring(L, text->data(), text->size());
    } else if (const auto* number = std::get_if<double>(value)) {
        lua_pushnumber(L, *number);
    } else {
        lua_pushboolean(L, std::get<bool>(*value) ? 1 : 0);
    }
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
    {"Save", Save},
    {"Load", Load},
    {"On", GameOn},
    {"Off", GameOff},
    {"GetRound", GameGetRound},
    {"StartRound", GameStartRound},
    {"SetConfig", GameSetConfig},
    {"ShowCounters", GameShowCounters},
    {"GetRecords", GameGetRecords},
    {nullptr, nullptr},
};
