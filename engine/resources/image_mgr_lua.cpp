#include "engine/resources/image_mgr_lua.h"

#include <exception>
#include <string>

#include "engine/resources/image_mgr.h"
#include "util/assert.h"
#include "util/lua_base.h"
#include "util/report.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

const char kImageType[] = "Image";

// What an Image value holds: a tag, then the image. Its tag is the address
// of kImageTag, which only PushImage writes: scripts cannot write into a
// user datum, so a block given the "Image" metatable by other means (the
// debug library can put it on an io file handle, or put another table in the
// registry under "Image") is never taken for an image.
struct ImageBlock {
    const void* tag;
    Picture* image;
};
const char kImageTag = 0;

// Pushes a new Image value for `image`, with the registry's "Image"
// metatable when that is still a table.
void PushImage(lua_State* L, Picture* image) {
    ImageBlock* block = static_cast<ImageBlock*>(lua_newuserdata(L, sizeof(ImageBlock)));
    block->tag = &kImageTag;
    block->image = image;
    luaL_getmetatable(L, kImageType);
    if (lua_istable(L, -1)) {
        lua_setmetatable(L, -2);
        return;
    }
    lua_pop(L, 1);
    util::ReportOnce(L,
                     "ImageManager.GetImage: the registry's \"Image\" entry is no longer a table; "
                     "the image comes without its methods");
}

// The manager calls, kept apart so that their strings are gone before the
// results are pushed (pushing may raise a memory error).
bool LoadImageFromScript(lua_State* L, const char* path, std::size_t pathLength, const char* name,
                         std::size_t nameLength) {
    const util::ScriptCall call(L, "ImageManager.LoadImage");
    // No exception may cross the interpreter's C frames.
    try {
        return ImageManager::GetInstance().LoadImage(std::string(path, pathLength),
                                                     std::string(name, nameLength));
    } catch (const std::exception& error) {
        util::ReportOnce(std::string("the image could not be loaded (") + error.what() +
                         "); nothing is stored");
        return false;
    }
}

Picture* GetImageForScript(lua_State* L, const char* name, std::size_t nameLength) {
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
    PushImage(L, GetImageForScript(L, name, nameLength));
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
    Picture* image = ToScriptImage(L, 1);
    if (image == nullptr) {
        return util::ArgError(L, 1, "Image:SetSmooth", "image", "an Image");
    }
    // Told once the value is known to be an image (a wrong one ends the script).
    if (count != 2) {
        TellSetSmoothArguments(L, count - 1);
    }
    image->SetSmooth(lua_toboolean(L, 2) != 0);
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

Picture* ToScriptImage(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ImageBlock)) {
        return nullptr;
    }
    const ImageBlock* block = static_cast<const ImageBlock*>(lua_touserdata(L, index));
    return block->tag == &kImageTag ? block->image : nullptr;
}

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
