/*
 * Detaches the target from its parent on update, and does nothing when there is no target.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
  return createAutoreleased<RemoveSelf>();
}

RemoveSelf* RemoveSelf::clone() const {
  return create();
}

void RemoveSelf::update(double) {
  if (target()) target()->removeFromParent();
}

}  // namespace engine
