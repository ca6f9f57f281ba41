/*
 * Switches the target's visibility off on update, and does nothing when there is no target.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
  return createAutoreleased<Hide>();
}

Hide* Hide::clone() const {
  return create();
}

void Hide::update(double) {
  if (target()) target()->setVisible(false);
}

}  // namespace engine
