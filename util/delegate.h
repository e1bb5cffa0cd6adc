// One-argument delegates and the owning list that calls them in order.
#ifndef ZARVOK_UTIL_DELEGATE_H
#define ZARVOK_UTIL_DELEGATE_H

#include <list>
#include <typeinfo>

namespace util {

// A callable target taking one T.
template <typename T>
class IDelegate1 {
public:
    virtual ~IDelegate1() = default;
    // True when the delegate's own concrete class is exactly `type`.
    virtual bool MatchesType(const std::type_info& type) const = 0;
    virtual void Call(T arg) = 0;
    // True when `other` would run the same target.
    virtual bool Equals(const IDelegate1<T>* other) const = 0;
};

// A delegate around a plain function.
template <typename T>
class FuncDelegate1 : public IDelegate1<T> {
public:
    using Function = void (*)(T);

    explicit FuncDelegate1(Function target) : target_(target) {}

    bool MatchesType(const std::type_info& type) const override {
        return type == typeid(FuncDelegate1<T>);
    }
    void Call(T arg) override {
        if (target_) {
            target_(arg);
        }
    }
    bool Equals(const IDelegate1<T>* other) const override {
        if (other == nullptr || !other->MatchesType(typeid(FuncDelegate1<T>))) {
            return false;
        }
        return static_cast<const FuncDelegate1<T>*>(other)->target_ == target_;
    }

private:
    Function target_;
};

// An ordered list that owns its delegates. Lists are made with `new` and handed
// to the widget that raises the event, which then owns and deletes the list.
template <typename T>
class DelegateList1 {
public:
    DelegateList1() = default;
    DelegateList1(const DelegateList1&) = delete;
    DelegateList1& operator=(const DelegateList1&) = delete;
    ~DelegateList1();

    // Takes ownership of `delegate` and appends it; a delegate equal to one
    // already held is reported, then appended all the same.
    DelegateList1& Add(IDelegate1<T>* delegate);

    // Calls every delegate in the order of adding; null entries are dropped.
    void Call(T arg);

    std::size_t Size() const { return delegates_.size(); }

private:
    std::list<IDelegate1<T>*> delegates_;
};

// Wraps a free function in a newly allocated delegate, owned by the caller
// until it is added to a list.
template <typename T>
IDelegate1<T>* MakeFuncDelegate(void (*function)(T)) {
    return new FuncDelegate1<T>(function);
}

}  // namespace util

#include "util/delegate_impl.h"

#endif  // ZARVOK_UTIL_DELEGATE_H
