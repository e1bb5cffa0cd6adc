// A function-local static that is never destroyed.
#ifndef ZARVOK_UTIL_NEVER_DESTROYED_H
#define ZARVOK_UTIL_NEVER_DESTROYED_H

#include <new>
#include <utility>

namespace util {

// Holds a T built in place and never runs its destructor, so the T stays
// usable while other statics are destroyed at exit (a message told from an
// exit handler or from another static's destructor). Meant for
// function-local statics only: what the T owns is released by the end of
// the process, not by this wrapper.
template <typename T>
class NeverDestroyed {
public:
    template <typename... Args>
    explicit NeverDestroyed(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace util

#endif  // ZARVOK_UTIL_NEVER_DESTROYED_H
