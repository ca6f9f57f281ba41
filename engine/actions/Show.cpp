/*
 * Switches the target's visibility on during update, and does nothing when there is no target.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
  return createAutoreleased<Show>();
}

Show* Show::clone() const {
  return create();
}

void Show::update(double) {
  if (target()) target()->setVisible(true);
}

}  // namespace engine
