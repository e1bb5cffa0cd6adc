#include "engine/game_api/game_events.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_names.h"
#include "engine/script/script_callback.h"
#include "util/report.h"

namespace {

struct Handler {
    std::unique_ptr<ScriptCallback> callback;
    bool removed = false;
};

struct Registry {
    // The names declared, and the handlers of each, by the event's number.
    // A deque: declaring one more moves none of the lists a firing walks.
    std::vector<const char*> names;
    std::deque<std::vector<Handler>> handlers;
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
bool Fire(int event, const HandlerArg* args, int count) {
    Registry& registry = Events();
    if (event < 0 || event >= static_cast<int>(registry.handlers.size())) {
        return false;
    }
    std::vector<Handler>& list = registry.handlers[static_cast<std::size_t>(event)];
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
    return FindGameEvent(lua_tostring(L, 1));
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
        for (const char* name : Events().names) {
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
    Events().handlers[static_cast<std::size_t>(event)].push_back(std::move(handler));
}

// Marks the earliest handler of `event` that holds the function at argument
// 2 as removed; false when there is none. lua_rawgeti and lua_rawequal
// allocate nothing.
bool Remove(lua_State* L, int event) {
    Registry& registry = Events();
    std::vector<Handler>& list = registry.handlers[static_cast<std::size_t>(event)];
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

const char* const kFrameEvent = "frame";
const char* const kKeyPressedEvent = "keyPressed";
const char* const kKeyReleasedEvent = "keyReleased";
const char* const kMousePressedEvent = "mousePressed";
const char* const kMouseReleasedEvent = "mouseReleased";
const char* const kPadPressedEvent = "padPressed";
const char* const kPadReleasedEvent = "padReleased";

int DeclareGameEvent(const char* name) {
    const int found = FindGameEvent(name);
    if (found >= 0) {
        return found;
    }
    Registry& registry = Events();
    registry.names.push_back(name);
    registry.handlers.emplace_back();
    return static_cast<int>(registry.names.size()) - 1;
}

int FindGameEvent(const char* name) {
    const std::vector<const char*>& names = Events().names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(name, names[i]) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int GameEventCount() {
    return static_cast<int>(Events().names.size());
}

const char* GameEventName(int event) {
    return Events().names[static_cast<std::size_t>(event)];
}

int GameOn(lua_State* L) {
    if (RefuseArguments(L, "Game.On")) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const int event = EventAt(L);
    // Make references the function in the registry (which may raise a script
    // error) before anything here owns memory.
    ScriptCallback* callback = ScriptCallback::Make(L, 2, GameEventName(event));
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

bool FireGameEvent(int event, const HandlerArg* args, int count) {
    return Fire(event, args, count);
}

void FireFrame(float dt) {
    const HandlerArg arg = HandlerArg::Of(static_cast<double>(dt));
    Fire(DeclareGameEvent(kFrameEvent), &arg, 1);
}

void FireKey(int key, bool pressed) {
    const char* name = KeyName(key);
    if (name == nullptr) {
        return;
    }
    const HandlerArg arg = HandlerArg::Of(name);
    Fire(DeclareGameEvent(pressed ? kKeyPressedEvent : kKeyReleasedEvent), &arg, 1);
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
    Fire(DeclareGameEvent(pressed ? kMousePressedEvent : kMouseReleasedEvent), args, 3);
}

void FirePad(unsigned int pad, unsigned int button, bool pressed) {
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(button)),
        HandlerArg::Of(static_cast<double>(pad)),
    };
    Fire(DeclareGameEvent(pressed ? kPadPressedEvent : kPadReleasedEvent), args, 2);
}

int CountGameEventHandlers(int event) {
    int count = 0;
    const Registry& registry = Events();
    if (event < 0 || event >= static_cast<int>(registry.handlers.size())) {
        return 0;
    }
    for (const Handler& handler : registry.handlers[static_cast<std::size_t>(event)]) {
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
