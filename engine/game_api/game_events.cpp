#include "engine/game_api/game_events.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_names.h"
#include "engine/script/script_callback.h"
#include "util/report.h"

namespace {

const char* const kEventNames[kGameEventCount] = {
    "frame",      "keyPressed",      "keyReleased", "screen",       "roundStart",
    "roundEnd",   "packetCollected", "playerHit",   "mousePressed", "mouseReleased",
    "padPressed", "padReleased",     "language",
};

struct Handler {
    std::unique_ptr<ScriptCallback> callback;
    bool removed = false;
};

struct Registry {
    std::vector<Handler> handlers[kGameEventCount];
    // Firings in progress: removed handlers stay in their list, marked, until
    // the outermost firing is over, so no firing loses its place.
    int firing = 0;
};

Registry& Events() {
    static Registry registry;
    return registry;
}

// Drops the removed handlers and those of a closed interpreter.
void Sweep(std::vector<Handler>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Handler& handler) {
                                  return handler.removed || !handler.callback->IsLive();
                              }),
               list.end());
}

// Calls every handler of `event`; true when one of them returned true.
bool Fire(GameEvent event, const HandlerArg* args, int count) {
    Registry& registry = Events();
    std::vector<Handler>& list = registry.handlers[static_cast<int>(event)];
    if (list.empty()) {
        return false;
    }
    bool yes = false;
    ++registry.firing;
    // Handlers added during the firing come after `end`; the list may grow
    // (and move) under a call, so each turn looks its handler up again.
    const std::size_t end = list.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (!list[i].removed) {
            ScriptCallback* callback = list[i].callback.get();
            yes = callback->CallWith(args, count) || yes;
        }
    }
    if (--registry.firing == 0) {
        for (std::vector<Handler>& each : registry.handlers) {
            Sweep(each);
        }
    }
    return yes;
}

const char* MouseButtonName(int button) {
    static const char* const kNames[] = {"Left", "Right", "Middle", "XButton1", "XButton2"};
    return button >= 0 && button < static_cast<int>(sizeof kNames / sizeof kNames[0])
               ? kNames[button]
               : nullptr;
}

// The event named by the string argument 1, or -1. Reads the stack without
// allocating.
int EventAt(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        return -1;
    }
    const char* name = lua_tostring(L, 1);
    for (int i = 0; i < kGameEventCount; ++i) {
        if (std::strcmp(name, kEventNames[i]) == 0) {
            return i;
        }
    }
    return -1;
}

// Tells why argument 1 or 2 of `function` does not qualify; false when both
// do. Allocates nothing in the interpreter.
bool RefuseArguments(lua_State* L, const char* function) {
    if (EventAt(L) < 0) {
        std::string shown = luaL_typename(L, 1);
        if (lua_type(L, 1) == LUA_TSTRING) {
            shown = std::string("\"") + lua_tostring(L, 1) + "\"";
        }
        std::string known;
        for (const char* name : kEventNames) {
            known += std::string(known.empty() ? "" : ", ") + name;
        }
        util::ReportOnce(
            L, std::string(function) + ": unknown event " + shown + "; the events are " + known);
        return true;
    }
    if (!lua_isfunction(L, 2)) {
        util::ReportOnce(L, std::string(function) +
                                ": argument 2 (handler) must be a function, got " +
                                luaL_typename(L, 2));
        return true;
    }
    return false;
}

// Keeps `callback` (made by the caller) as a handler of `event`.
void Keep(int event, ScriptCallback* callback) {
    Handler handler;
    handler.callback.reset(callback);
    Events().handlers[event].push_back(std::move(handler));
}

// Marks the earliest handler of `event` that holds the function at argument
// 2 as removed; false when there is none. lua_rawgeti and lua_rawequal
// allocate nothing.
bool Remove(lua_State* L, int event) {
    Registry& registry = Events();
    std::vector<Handler>& list = registry.handlers[event];
    for (Handler& handler : list) {
        if (handler.removed || !handler.callback->IsLive()) {
            continue;
        }
        handler.callback->PushFunction(L);
        const bool same = lua_rawequal(L, -1, 2) != 0;
        lua_pop(L, 1);
        if (same) {
            handler.removed = true;
            if (registry.firing == 0) {
                Sweep(list);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

const char* GameEventName(GameEvent event) {
    return kEventNames[static_cast<int>(event)];
}

int GameOn(lua_State* L) {
    if (RefuseArguments(L, "Game.On")) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const int event = EventAt(L);
    // Make references the function in the registry (which may raise a script
    // error) before anything here owns memory.
    ScriptCallback* callback = ScriptCallback::Make(L, 2, kEventNames[event]);
    if (callback == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    Keep(event, callback);
    lua_pushboolean(L, 1);
    return 1;
}

int GameOff(lua_State* L) {
    if (RefuseArguments(L, "Game.Off")) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_checkstack(L, 1);
    lua_pushboolean(L, Remove(L, EventAt(L)) ? 1 : 0);
    return 1;
}

void FireFrame(float dt) {
    const HandlerArg arg = HandlerArg::Of(static_cast<double>(dt));
    Fire(GameEvent::Frame, &arg, 1);
}

void FireKey(int key, bool pressed) {
    const char* name = KeyName(key);
    if (name == nullptr) {
        return;
    }
    const HandlerArg arg = HandlerArg::Of(name);
    Fire(pressed ? GameEvent::KeyPressed : GameEvent::KeyReleased, &arg, 1);
}

void FireScreen(const char* screen) {
    const HandlerArg arg = HandlerArg::Of(screen);
    Fire(GameEvent::Screen, &arg, 1);
}

void FireLanguage(const char* language) {
    const HandlerArg arg = HandlerArg::Of(language);
    Fire(GameEvent::Language, &arg, 1);
}

void FireRoundStart() {
    Fire(GameEvent::RoundStart, nullptr, 0);
}

void FireRoundEnd(double timeSurvived, int maxBullets, int packets) {
    const HandlerArg args[] = {
        HandlerArg::Of(timeSurvived),
        HandlerArg::Of(static_cast<double>(maxBullets)),
        HandlerArg::Of(static_cast<double>(packets)),
    };
    Fire(GameEvent::RoundEnd, args, 3);
}

void FirePacketCollected(int packets) {
    const HandlerArg arg = HandlerArg::Of(static_cast<double>(packets));
    Fire(GameEvent::PacketCollected, &arg, 1);
}

bool FirePlayerHit(float x, float y) {
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(x)),
        HandlerArg::Of(static_cast<double>(y)),
    };
    return Fire(GameEvent::PlayerHit, args, 2);
}

bool HasPlayerHitHandlers() {
    return CountGameEventHandlers(GameEvent::PlayerHit) > 0;
}

void FireMouse(int button, bool pressed, int x, int y) {
    const char* name = MouseButtonName(button);
    if (name == nullptr) {
        return;
    }
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(x)),
        HandlerArg::Of(static_cast<double>(y)),
        HandlerArg::Of(name),
    };
    Fire(pressed ? GameEvent::MousePressed : GameEvent::MouseReleased, args, 3);
}

void FirePad(unsigned int pad, unsigned int button, bool pressed) {
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(button)),
        HandlerArg::Of(static_cast<double>(pad)),
    };
    Fire(pressed ? GameEvent::PadPressed : GameEvent::PadReleased, args, 2);
}

int CountGameEventHandlers(GameEvent event) {
    int count = 0;
    for (const Handler& handler : Events().handlers[static_cast<int>(event)]) {
        if (!handler.removed && handler.callback->IsLive()) {
            ++count;
        }
    }
    return count;
}

void ClearGameEvents() {
    Registry& registry = Events();
    for (std::vector<Handler>& list : registry.handlers) {
        if (registry.firing == 0) {
            list.clear();
        } else {
            for (Handler& handler : list) {
                handler.removed = true;
            }
        }
    }
}
