// Lazily created, process-wide single instances.
//
// A class becomes a singleton by deriving publicly from IGetInstance<itself>
// and befriending IGetInstance<itself> so the accessor can construct it. The
// instance lives in static storage owned by the accessor; its destruction is
// registered with std::atexit once its constructor has completed, so the
// singletons go in the reverse order of their completed constructions.
//
// There is one instance for the life of the process: once destroyed at exit,
// a singleton is never built again. Before the first singleton is destroyed,
// the hook set with SetBeforeSingletonsDestroyed runs once, while every
// singleton is still alive (the script manager closes its interpreter there,
// so script finalisers never meet a destroyed manager).
#ifndef ZARVOK_UTIL_SINGLETON_H
#define ZARVOK_UTIL_SINGLETON_H

#include <cstdlib>
#include <new>
#include <typeinfo>

namespace util {

// Sets the function run once, just before the first singleton is destroyed at
// exit; null removes it.
void SetBeforeSingletonsDestroyed(void (*hook)());

namespace singleton_detail {

// Runs the hook the first time it is called.
void BeforeDestroying();

// Reports, on standard error, a singleton asked for after it was destroyed
// at exit, and ends the process at once with status 1: there is no object
// left to hand out, and building a second one would break "one instance".
[[noreturn]] void UsedAfterDestruction(const std::type_info& type);

}  // namespace singleton_detail

template <typename T>
class IGetInstance {
public:
    virtual ~IGetInstance() = default;

    // Returns the single T, constructing it on the first call. A call made while
    // T's constructor is still running returns the object under construction.
    // A call after the instance was destroyed at exit does not build it again
    // (see UsedAfterDestruction).
    static T& GetInstance() {
        if (state_ == State::Destroyed) {
            singleton_detail::UsedAfterDestruction(typeid(T));
        }
        if (state_ == State::Absent) {
            state_ = State::Alive;
            try {
                ::new (static_cast<void*>(Storage())) T();
            } catch (...) {
                state_ = State::Absent;
                throw;
            }
            std::atexit(&Destroy);
        }
        return *Instance();
    }

    // True from the start of construction until destruction begins.
    static bool IsAlive() { return state_ == State::Alive; }

protected:
    IGetInstance() = default;
    IGetInstance(const IGetInstance&) = delete;
    IGetInstance& operator=(const IGetInstance&) = delete;

private:
    enum class State { Absent, Alive, Destroyed };

    // Raw storage for the instance; a function-local array because T is still
    // incomplete where this base class is instantiated.
    static unsigned char* Storage() {
        alignas(T) static unsigned char storage[sizeof(T)];
        return storage;
    }

    static T* Instance() { return std::launder(reinterpret_cast<T*>(Storage())); }

    static void Destroy() {
        if (state_ != State::Alive) {
            return;
        }
        singleton_detail::BeforeDestroying();
        // Calls made from inside the destructor still reach the object, as
        // calls from inside the constructor do; afterwards it is gone for good.
        Instance()->~T();
        state_ = State::Destroyed;
    }

    static inline State state_ = State::Absent;
};

}  // namespace util

#endif  // ZARVOK_UTIL_SINGLETON_H
