#include "engine/audio/sound_mgr_lua.h"

#include <string>

#include "engine/audio/sound_mgr.h"
#include "util/lua_base.h"
#include "util/report.h"

// The function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

bool RegisterSoundFromScript(lua_State* L, const char* sound, std::size_t soundLength,
                             const char* buffer, std::size_t bufferLength) {
    const util::ScriptCall call(L, "SoundManager.RegisterSound");
    return SoundManager::GetInstance().RegisterSound(std::string(sound, soundLength),
                                                     std::string(buffer, bufferLength));
}

// SoundManager.RegisterSound(soundName, bufferName) -> boolean
int RegisterSound(lua_State* L) {
    std::size_t soundLength = 0;
    std::size_t bufferLength = 0;
    const char* sound =
        util::CheckStringArg(L, 1, "SoundManager.RegisterSound", "sound name", &soundLength);
    const char* buffer =
        util::CheckStringArg(L, 2, "SoundManager.RegisterSound", "buffer name", &bufferLength);
    lua_pushboolean(L, RegisterSoundFromScript(L, sound, soundLength, buffer, bufferLength));
    return 1;
}

}  // namespace

const luaL_Reg kSoundManagerLib[] = {
    {"RegisterSound", RegisterSound},
    {nullptr, nullptr},
};
