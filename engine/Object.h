#pragma once

#include <memory>

namespace vantor {

// Base of everything that lives in a scene and can be destroyed. Holders keep
// a Ptr<T>, which reads as null once the object is gone, so game code can ask
// "does this slot still exist?" without dangling pointers.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifeToken() const { return life_; }

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Weak reference to an Object (GameObject or Component).
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : raw_(p), token_(p ? p->lifeToken() : std::weak_ptr<void>()) {}
    template <class U>
    Ptr(const Ptr<U>& other) : Ptr(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ptr& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* raw_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace vantor
