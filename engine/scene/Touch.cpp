/*
 * Hands out touch listeners through createAutoreleased, the factory TransitionFade also uses.
 */
#include "engine/scene/Touch.h"

namespace engine {

TouchListener* TouchListener::create() {
  return createAutoreleased<TouchListener>();
}

}  // namespace engine
