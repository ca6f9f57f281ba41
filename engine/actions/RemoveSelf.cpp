/*
 * Takes the target out of its parent in the one update that a zero duration gives.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
  auto* action = new RemoveSelf();
  action->autorelease();
  return action;
}

RemoveSelf* RemoveSelf::clone() const {
  return create();
}

void RemoveSelf::update(double) {
  if (target()) target()->removeFromParent();
}

}  // namespace engine
