// Member definitions of util::DelegateList1 (included by util/delegate.h).
#ifndef ZARVOK_UTIL_DELEGATE_IMPL_H
#define ZARVOK_UTIL_DELEGATE_IMPL_H

#include "util/assert.h"

namespace util {

template <typename T>
DelegateList1<T>::~DelegateList1() {
    // Each held delegate is owned by the list, so it is deleted here; a null entry left by Add is
    // harmless to delete.
    for (IDelegate1<T>*& delegate : delegates_) {
        delete delegate;
        delegate = nullptr;
    }
}

template <typename T>
DelegateList1<T>& DelegateList1<T>::Add(IDelegate1<T>* delegate) {
    for (IDelegate1<T>* held : delegates_) {
        // A duplicate is only reported, then appended anyway, so one target can run twice per
        // Call.
        if (held != nullptr && held->Equals(delegate)) {
            ZV_ASSERT_TEXT("false");
        }
    }
    delegates_.push_back(delegate);
    return *this;
}

template <typename T>
void DelegateList1<T>::Call(T arg) {
    for (auto it = delegates_.begin(); it != delegates_.end();) {
        // Add accepts null, and Call drops such entries; erase returns the next iterator, which
        // keeps the walk valid.
        if (*it == nullptr) {
            it = delegates_.erase(it);
        } else {
            (*it)->Call(arg);
            ++it;
        }
    }
}

}  // namespace util

#endif  // ZARVOK_UTIL_DELEGATE_IMPL_H
