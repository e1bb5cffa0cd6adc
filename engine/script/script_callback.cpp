#include "engine/script/script_callback.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>
#include <utility>

#include "engine/script/missing_names.h"
#include "engine/script/script_deadline.h"
#include "engine/script/script_exit.h"
#include "engine/script/script_memory.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// Registry key of the interpreter's marker (a full user data whose finalizer
// runs inside lua_close): this variable's address. Scripts cannot reach the
// registry; even so the marker is taken only when its metatable is the one
// made for it (kept under gLifeMetatableKey), as luaL_checkudata does.
char gLifeKey;
// Registry key of the marker's metatable.
char gLifeMetatableKey;

struct LifeBlock {
    bool ready;
    std::shared_ptr<ScriptLife> life;
};

// The block of the value at the top of the stack when it is a marker: a full
// user data with the marker's metatable. Allocates nothing.
LifeBlock* ToLifeBlock(lua_State* L) {
    if (lua_type(L, -1) != LUA_TUSERDATA || lua_getmetatable(L, -1) == 0) {
        return nullptr;
    }
    lua_pushlightuserdata(L, &gLifeMetatableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool marker = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return marker ? static_cast<LifeBlock*>(lua_touserdata(L, -1)) : nullptr;
}

// Finalizer of the marker: the interpreter is closing.
int CloseLife(lua_State* L) {
    lua_settop(L, 1);
    LifeBlock* const block = ToLifeBlock(L);
    if (block != nullptr && block->ready) {
        block->life->open = false;
        block->life.~shared_ptr<ScriptLife>();
        block->ready = false;
    }
    return 0;
}

// The marker of `L`'s interpreter, or null when it has none.
std::shared_ptr<ScriptLife> FindLife(lua_State* L) {
    lua_pushlightuserdata(L, &gLifeKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    LifeBlock* const block = ToLifeBlock(L);
    lua_pop(L, 1);
    if (block == nullptr || !block->ready) {
        return nullptr;
    }
    return block->life;
}

// True when `L` is the main thread of its interpreter.
bool IsMainThread(lua_State* L) {
    const bool main = lua_pushthread(L) == 1;
    lua_pop(L, 1);
    return main;
}

// How many script frames below the one that failed a handler's message
// names: enough to show the call site of a helper that was refused.
constexpr int kCallerLines = 3;

// Message handler of the protected call: puts the file and line of the
// innermost script code in front of the message unless the message already
// starts with a position (as the interpreter's own errors and error() with a
// string do), then names up to kCallerLines script frames that called it,
// one a line ("\n\tcalled from file:line"). An error in the handler's own
// body has no script caller and keeps its one line. Uses no C++ object with
// a destructor: pushing may longjmp.
int AddPosition(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    const int base = lua_gettop(L);
    lua_Debug frame;
    int level = 0;
    for (; lua_getstack(L, level, &frame) != 0; ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (frame.currentline > 0) {
            char where[LUA_IDSIZE + 24];
            std::snprintf(where, sizeof where, "%s:%d:", frame.short_src, frame.currentline);
            if (std::strncmp(message, where, std::strlen(where)) != 0) {
                lua_pushfstring(L, "%s %s", where, message);
            } else {
                lua_pushstring(L, message);
            }
            break;
        }
    }
    if (lua_gettop(L) == base) {
        lua_pushstring(L, message);
        return 1;
    }
    int told = 0;
    for (++level; told < kCallerLines && lua_getstack(L, level, &frame) != 0; ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (frame.currentline > 0) {
            lua_pushfstring(L, "\n\tcalled from %s:%d", frame.short_src, frame.currentline);
            ++told;
        }
    }
    lua_concat(L, told + 1);
    return 1;
}

// Splits "file:line: text" into the position with its colon and the text;
// a message without a position gives an empty position.
std::pair<std::string, std::string> SplitPosition(const std::string& message) {
    for (std::size_t colon = message.find(':'); colon != std::string::npos;
         colon = message.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) {
            ++end;
        }
        if (end > colon + 1 && end < message.size() && message[end] == ':') {
            std::size_t text = end + 1;
            if (text < message.size() && message[text] == ' ') {
                ++text;
            }
            return {message.substr(0, end + 1), message.substr(text)};
        }
    }
    return {std::string(), message};
}

// "0.5 s"
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

struct HandlerCall {
    int ref;
    const HandlerArg* args;
    int count;
    int status;  // of the handler's own call
    bool yes;    // the handler returned true
};

void PushArg(lua_State* L, const HandlerArg& arg) {
    switch (arg.kind) {
        case HandlerArg::Kind::Number:
            lua_pushnumber(L, arg.number);
            break;
        case HandlerArg::Kind::Text:
            lua_pushstring(L, arg.text);
            break;
        case HandlerArg::Kind::Pointer:
            lua_pushlightuserdata(L, arg.pointer);
            break;
        case HandlerArg::Kind::Boolean:
            lua_pushboolean(L, arg.number != 0.0 ? 1 : 0);
            break;
    }
}

// Calls the handler with its arguments, under AddPosition; returns nothing,
// or the handler's error message with its status in `data`. Runs protected:
// pushing the message handler and the arguments allocates.
int HandlerBody(lua_State* L, void* data) {
    HandlerCall* call = static_cast<HandlerCall*>(data);
    lua_pushcfunction(L, AddPosition);
    lua_rawgeti(L, LUA_REGISTRYINDEX, call->ref);
    for (int i = 0; i < call->count; ++i) {
        PushArg(L, call->args[i]);
    }
    call->status = lua_pcall(L, call->count, 1, 1);
    if (call->status == 0) {
        call->yes = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
        return 0;
    }
    return 1;
}

}  // namespace

void RegisterScriptLife(lua_State* L) {
    if (FindLife(L) != nullptr) {
        return;
    }
    // Every call that may raise an error comes before the shared pointer
    // exists, so an error cannot skip its destructor.
    auto* block = static_cast<LifeBlock*>(lua_newuserdata(L, sizeof(LifeBlock)));
    block->ready = false;
    // One metatable for every marker of the interpreter: a marker made again
    // (its entry replaced) must still be known as one when it is finalised.
    lua_pushlightuserdata(L, &gLifeMetatableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushcfunction(L, CloseLife);
        lua_setfield(L, -2, "__gc");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_pushlightuserdata(L, &gLifeMetatableKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &gLifeKey);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    new (&block->life) std::shared_ptr<ScriptLife>(std::make_shared<ScriptLife>());
    block->life->main = L;
    block->life->open = true;
    block->ready = true;
}

ScriptCallback* ScriptCallback::Make(lua_State* L, int index, const char* what) {
    if (!lua_isfunction(L, index)) {
        return nullptr;
    }
    // Where the function was written, for the watchdog's message; reading it
    // allocates nothing.
    lua_Debug info;
    lua_pushvalue(L, index);
    lua_getinfo(L, ">S", &info);
    char defined[LUA_IDSIZE + 24] = "";
    if (info.linedefined > 0) {
        std::snprintf(defined, sizeof defined, "%s:%d", info.short_src, info.linedefined);
    }
    lua_pushvalue(L, index);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    std::shared_ptr<ScriptLife> life = FindLife(L);
    if (life == nullptr && IsMainThread(L)) {
        RegisterScriptLife(L);
        life = FindLife(L);
    }
    if (life == nullptr) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return nullptr;
    }
    // Owned by the delegate list it is added to.
    auto* callback = new ScriptCallback(std::move(life), ref, what);
    callback->label_ = callback->what_ + " handler";
    if (defined[0] != '\0') {
        callback->label_ += std::string(" (") + defined + ")";
    }
    return callback;
}

ScriptCallback::ScriptCallback(std::shared_ptr<ScriptLife> life, int ref, const char* what)
    : life_(std::move(life)), ref_(ref), what_(what) {}

ScriptCallback::~ScriptCallback() {
    if (life_->open) {
        luaL_unref(life_->main, LUA_REGISTRYINDEX, ref_);
    }
}

void ScriptCallback::Call(UIWidget* widget) {
    const HandlerArg arg = HandlerArg::Of(static_cast<void*>(widget));
    CallWith(&arg, 1);
}

bool ScriptCallback::CallWith(const HandlerArg* args, int count) {
    if (!life_->open || switchedOff_) {
        return false;
    }
    lua_State* L = life_->main;
    if (!ScriptFrameHasRoom()) {
        // The first handler skipped in a frame is told, once per handler,
        // with a count of the frames it came first in at exit.
        if (TakeFirstFrameSkip()) {
            util::ReportPerPlace("frame budget: " + label_,
                                 label_ + " and the handlers after it skipped: this frame's " +
                                     "handlers have used the " +
                                     Seconds(ScriptFrameBudgetSeconds()) +
                                     " all handlers of one frame may use together");
        }
        return false;
    }
    const int top = lua_gettop(L);
    if (!lua_checkstack(L, 4 + count)) {
        return false;
    }
    HandlerCall call{ref_, args, count, 0, false};
    int status = 0;
    bool stopped = false;
    const double began = ScriptClockNow();
    {
        const ScriptDeadline deadline(L, kHandlerSeconds, label_.c_str());
        status = util::ProtectedCall(L, HandlerBody, &call, 0, LUA_MULTRET);
        stopped = (status != 0 || call.status != 0) && ScriptDeadlinePassed();
    }
    ChargeScriptFrame(ScriptClockNow() - began);
    timeLimitStops_ = stopped ? timeLimitStops_ + 1 : 0;
    void* allocator = nullptr;
    const bool bounded = lua_getallocf(L, &allocator) == ScriptAllocator;
    const bool memoryTold =
        bounded && TellScriptMemoryRefusal(*static_cast<ScriptMemory*>(allocator));
    if (status == 0 && call.status == 0) {
        lua_settop(L, top);
        return call.yes;
    }
    // The handler's error, or one raised around it (a script finaliser run
    // by an allocation on the way).
    const bool memory = status == LUA_ERRMEM || call.status == LUA_ERRMEM;
    if (ScriptExitRequested()) {
        // os.exit unwound the handler: the game is ending, nothing failed.
        lua_settop(L, top);
        return false;
    }
    const std::string message = ExplainMissingCall(util::ErrorText(L));
    lua_settop(L, top);
    if (memory && memoryTold) {
        return false;  // the refusal said where and why
    }
    const auto [where, rest] = SplitPosition(message);
    // One place (file, line and event) is told once: a message that changes
    // every frame (with a time in it) would otherwise fill standard error.
    const std::string place = (where.empty() ? label_ : where) + " " + what_;
    util::ReportPerPlace(place,
                         (where.empty() ? "" : where + " ") + what_ + " handler failed: " + rest);
    if (timeLimitStops_ >= kStopsBeforeSwitchOff) {
        // Each stop costs the frame the whole limit: a handler that always
        // runs into it would hold every frame it is called in.
        switchedOff_ = true;
        util::ReportOnce(label_ + " switched off: stopped by the time limit of " +
                         Seconds(kHandlerSeconds) + " " + std::to_string(timeLimitStops_) +
                         " times in a row; it is no longer called (register it again to "
                         "bring it back)");
    }
    return false;
}

bool ScriptCallback::MatchesType(const std::type_info& type) const {
    return type == typeid(ScriptCallback);
}

bool ScriptCallback::Equals(const util::IDelegate1<UIWidget*>* other) const {
    if (other == nullptr || !other->MatchesType(typeid(ScriptCallback))) {
        return false;
    }
    const auto* callback = static_cast<const ScriptCallback*>(other);
    return callback->life_ == life_ && callback->ref_ == ref_;
}
