#include "engine/core/Ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {

// The pool keeps no state in its header, so its queue lives here; main thread only.
// Never destroyed: objects still queued when the process ends stay reachable.
std::vector<Ref*>& poolQueue() {
  static auto* queue = new std::vector<Ref*>();
  return *queue;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
  assert(refCount_ > 0);
  ++refCount_;
}

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) {
  if (object) poolQueue().push_back(object);
}

void AutoreleasePool::drain() {
  // A release may destroy an object whose destructor autoreleases others; those wait.
  std::vector<Ref*> batch;
  batch.swap(poolQueue());
  for (Ref* object : batch) object->release();
}

std::size_t AutoreleasePool::pending() const {
  return poolQueue().size();
}

}  // namespace engine
