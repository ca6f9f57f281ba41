#pragma once
// Intrusive reference counting for every engine object that the scene graph
// owns (nodes, actions, textures). A new object starts with count 1 and is
// handed to the autorelease pool by `create` functions; the pool drops that
// reference at the end of the frame, so an object survives only while a
// parent, the engine or the game still holds it.

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Adds one reference.
  void retain();
  // Drops one reference; the object is deleted when the count reaches 0.
  void release();
  // Queues one release for the end of the current frame; returns this.
  Ref* autorelease();
  int referenceCount() const { return refCount_; }
  // Whether anyone holds this beside the one reference the caller owns (a pending autorelease
  // counts as a holder): false once the caller's is the last.
  bool heldElsewhere() const { return refCount_ > 1; }

 protected:
  Ref() = default;

 private:
  int refCount_ = 1;
};

// Releases every queued object once; the director drains it at the end of each frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* object);
  // Releases the objects queued so far; objects queued while draining wait for the next drain.
  void drain();
  std::size_t pending() const;
};

// Owning handle for engine-side holders (the director's scenes, caches).
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  // Takes over the reference p was made with, without adding one: for an object made outside
  // the pool (createAutoreleased hands out objects the pool already holds).
  static RefPtr adopt(T* p) {
    RefPtr held;
    held.p_ = p;
    return held;
  }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~RefPtr() {
    if (p_) p_->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

 private:
  T* p_ = nullptr;
};

// The one way engine objects are made: allocated, initialised, handed to the pool. A class whose
// constructor or initialiser is not public names `friend class engine::Creator;`.
class Creator {
 public:
  // T() then init(args...); see createAutoreleased.
  template <class T, class... Args>
  static T* create(Args&&... args) {
    return build<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
  }
  // T() then (object.*initialiser)(args...); see createAutoreleasedWith.
  template <class T, class Init, class... Args>
  static T* createWith(Init T::*initialiser, Args&&... args) {
    return build<T>([&](T& object) { return (object.*initialiser)(std::forward<Args>(args)...); });
  }

 private:
  template <class T, class Init>
  static T* build(const Init& init) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!init(*object)) {
      delete object;
      return nullptr;
    }
    object->autorelease();
    return object;
  }
};

// Allocates T, runs its init(args...) and hands it to the pool; null when the allocation or init
// fails (the half-made object is deleted, never pooled).
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  return Creator::create<T>(std::forward<Args>(args)...);
}

// The same through another initialiser: createAutoreleasedWith<Sprite>(&Sprite::initWithFile, f).
template <class T, class Init, class... Args>
T* createAutoreleasedWith(Init T::*initialiser, Args&&... args) {
  return Creator::createWith<T>(initialiser, std::forward<Args>(args)...);
}

}  // namespace engine
