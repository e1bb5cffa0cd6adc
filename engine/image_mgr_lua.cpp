#include "engine/image_mgr_lua.h"

#include <string>

#include "engine/image_mgr.h"
#include "util/assert.h"
#include "util/lua_base.h"
#include "util/report.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

const char kImageType[] = "Image";

// The manager calls, kept apart so that their strings are gone before the
// results are pushed (pushing may raise a memory error).
bool LoadImageFromScript(lua_State* L, const char* path, std::size_t pathLength, const char* name,
                         std::size_t nameLength) {
    const util::ScriptCall call(L, "ImageManager.LoadImage");
    return ImageManager::GetInstance().LoadImage(std::string(path, pathLength),
                                                 std::string(name, nameLength));
}

sf::Texture* GetImageForScript(lua_State* L, const char* name, std::size_t nameLength) {
    const util::ScriptCall call(L, "ImageManager.GetImage");
    return &ImageManager::GetInstance().GetImage(std::string(name, nameLength));
}

// ImageManager.LoadImage(path, name) -> boolean
int LoadImage(lua_State* L) {
    std::size_t pathLength = 0;
    std::size_t nameLength = 0;
    const char* path = util::CheckStringArg(L, 1, "ImageManager.LoadImage", "path", &pathLength);
    const char* name = util::CheckStringArg(L, 2, "ImageManager.LoadImage", "name", &nameLength);
    lua_pushboolean(L, LoadImageFromScript(L, path, pathLength, name, nameLength));
    return 1;
}

// ImageManager.GetImage(name) -> Image
int GetImage(lua_State* L) {
    std::size_t nameLength = 0;
    const char* name = util::CheckStringArg(L, 1, "ImageManager.GetImage", "name", &nameLength);
    sf::Texture* image = GetImageForScript(L, name, nameLength);
    void* block = lua_newuserdata(L, sizeof(sf::Texture*));
    *static_cast<sf::Texture**>(block) = image;
    luaL_getmetatable(L, kImageType);
    lua_setmetatable(L, -2);
    return 1;
}

// Says what SetSmooth does when it is not given exactly its one flag.
void TellSetSmoothArguments(lua_State* L, int flags) {
    if (flags < 1) {
        util::ReportOnce(L,
                         "Image:SetSmooth: takes one flag (true or false), got none; "
                         "smoothing is switched off");
    } else {
        util::ReportOnce(L, "Image:SetSmooth: takes one flag, got " + std::to_string(flags) +
                                " arguments; only the first counts");
    }
}

// image:SetSmooth(flag): smoothing on unless flag is nil or false.
int SetSmooth(lua_State* L) {
    const int count = lua_gettop(L);
    ZV_ASSERT(lua_gettop(L) == 2);
    void* block = luaL_checkudata(L, 1, kImageType);
    // Only GetImage makes Image values, each one pointer in size; the size
    // check keeps a block given the metatable by other means from being read.
    sf::Texture* image =
        lua_objlen(L, 1) == sizeof(sf::Texture*) ? *static_cast<sf::Texture**>(block) : nullptr;
    if (image == nullptr) {
        return luaL_argerror(L, 1, "Image value without an image");
    }
    // Told once the value is known to be an image (a wrong one ends the script).
    if (count != 2) {
        TellSetSmoothArguments(L, count - 1);
    }
    image->setSmooth(lua_toboolean(L, 2) != 0);
    return 0;
}

// Finalizer of Image values: the manager owns the image, so nothing to do.
int CollectImage(lua_State*) {
    return 0;
}

const luaL_Reg kImageMethods[] = {
    {"SetSmooth", SetSmooth},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg kImageManagerLib[] = {
    {"LoadImage", LoadImage},
    {"GetImage", GetImage},
    {nullptr, nullptr},
};

void RegisterImageMetatable(lua_State* L) {
    lua_newtable(L);
    const int methods = lua_gettop(L);
    luaL_newmetatable(L, kImageType);
    lua_pushvalue(L, methods);
    lua_setfield(L, -2, "__metatable");
    lua_pushvalue(L, methods);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, CollectImage);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    luaL_register(L, nullptr, kImageMethods);
    lua_pop(L, 1);
}
