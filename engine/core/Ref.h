#pragma once
// Weak handles to objects and components: a destroyed target reads as empty (once it is destroyed at
// the end of a frame). Static registries hold only Refs, and their `reset()` puts them back for tests.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Thrown when an empty handle is dereferenced.
class NullReference : public std::runtime_error {
  public:
    explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

// Base of everything a Ref can point at. The token lives as long as the target is not freed.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<char> lifetimeToken() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.token()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Lifetime*>(target)->lifetimeToken() : std::weak_ptr<char>();
    }

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }

    const std::weak_ptr<char>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T& checked() const {
        T* p = get();
        if (!p) throw NullReference("dereferenced an empty reference");
        return *p;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
