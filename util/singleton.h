// Lazily created, process-wide single instances.
//
// A class becomes a singleton by deriving publicly from IGetInstance<itself>
// and befriending IGetInstance<itself> so the accessor can construct it. The
// instance lives in static storage owned by the accessor; its destruction is
// registered with std::atexit once its constructor has completed, so the
// singletons go in the reverse order of their completed constructions.
#ifndef ZARVOK_UTIL_SINGLETON_H
#define ZARVOK_UTIL_SINGLETON_H

#include <cstdlib>
#include <new>

namespace util {

template <typename T>
class IGetInstance {
public:
    virtual ~IGetInstance() = default;

    // Returns the single T, constructing it on the first call. A call made while
    // T's constructor is still running returns the object under construction.
    static T& GetInstance() {
        if (!created_) {
            created_ = true;
            try {
                ::new (static_cast<void*>(Storage())) T();
            } catch (...) {
                created_ = false;
                throw;
            }
            std::atexit(&Destroy);
        }
        return *Instance();
    }

protected:
    IGetInstance() = default;
    IGetInstance(const IGetInstance&) = delete;
    IGetInstance& operator=(const IGetInstance&) = delete;

private:
    // Raw storage for the instance; a function-local array because T is still
    // incomplete where this base class is instantiated.
    static unsigned char* Storage() {
        alignas(T) static unsigned char storage[sizeof(T)];
        return storage;
    }

    static T* Instance() { return std::launder(reinterpret_cast<T*>(Storage())); }

    static void Destroy() {
        if (created_) {
            Instance()->~T();
            created_ = false;
        }
    }

    static inline bool created_ = false;
};

}  // namespace util

#endif  // ZARVOK_UTIL_SINGLETON_H
