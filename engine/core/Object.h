#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
/// What weak references share with their object; it outlives the object for as long as one of them is left.
struct Lifeline {
    int holders = 1;
    bool alive = true;
};
void letGo(Lifeline* lifeline);
}  // namespace detail

/// The base of everything that is counted. An object from make() is freed at the end of the first frame in which
/// nothing owns it, never earlier, so a handler may close its own panel and carry on. Main thread only.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// How many Refs own this object.
    int ownerCount() const { return owners_; }

    /// Frees what nobody owns. The director calls this between frames.
    static void collectUnowned();

private:
    template <class T>
    friend class Ref;
    template <class T>
    friend class Weak;
    template <class T, class... Args>
    friend T* make(Args&&...);

    void disown();
    void handToFrame();
    detail::Lifeline* shareLifeline();

    int owners_ = 0;
    bool counted_ = false;  // false for singletons and members, which are never collected
    bool queued_ = false;
    detail::Lifeline* lifeline_ = nullptr;
};

/// A new object that lives to the end of the frame unless a parent or a Ref keeps it.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    static_cast<Object*>(object)->handToFrame();
    return object;
}

/// Two-phase construction: make(), then `init(args...)`. Null when that fails.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = make<T>();
    return object->init(std::forward<Args>(args)...) ? object : nullptr;
}

/// The one T of the process, built on first use and never destroyed, so that nothing depends on the order of exit.
template <class T>
T& immortal() {
    static T* const instance = new T;
    return *instance;
}

/// An owning handle. T may be incomplete wherever no pointer is assigned.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : pointer_(object), object_(object) { own(); }
    Ref(const Ref& other) : pointer_(other.pointer_), object_(other.object_) { own(); }
    Ref(Ref&& other) noexcept { swap(other); }
    ~Ref() {
        if (object_) object_->disown();
    }
    Ref& operator=(Ref other) noexcept {
        swap(other);
        return *this;
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    operator T*() const { return pointer_; }

private:
    void own() {
        if (object_) ++object_->owners_;
    }
    void swap(Ref& other) {
        std::swap(pointer_, other.pointer_);
        std::swap(object_, other.object_);
    }

    T* pointer_ = nullptr;
    Object* object_ = nullptr;
};

/// A handle that only watches, and reads as null once its object has been freed. T may be incomplete, as for Ref.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : pointer_(object), lifeline_(object ? static_cast<Object*>(object)->shareLifeline() : nullptr) {}
    Weak(const Weak& other) : pointer_(other.pointer_), lifeline_(other.lifeline_) {
        if (lifeline_) ++lifeline_->holders;
    }
    Weak(Weak&& other) noexcept { swap(other); }
    ~Weak() {
        if (lifeline_) detail::letGo(lifeline_);
    }
    Weak& operator=(Weak other) noexcept {
        swap(other);
        return *this;
    }

    T* get() const { return lifeline_ && lifeline_->alive ? pointer_ : nullptr; }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

    /// True when it did name an object and that object has gone.
    bool expired() const { return lifeline_ && !lifeline_->alive; }

private:
    void swap(Weak& other) {
        std::swap(pointer_, other.pointer_);
        std::swap(lifeline_, other.lifeline_);
    }

    T* pointer_ = nullptr;
    detail::Lifeline* lifeline_ = nullptr;
};

}  // namespace engine
