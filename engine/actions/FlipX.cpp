/*
 * Copies flipped_ to the target on update; the checked cast skips a target that is not a Sprite.
 */
#include "engine/actions/FlipX.h"

#include "engine/scene/Sprite.h"

namespace engine {

FlipX* FlipX::create(bool flipped) {
  return createAutoreleased<FlipX>(flipped);
}

FlipX* FlipX::clone() const {
  return create(flipped_);
}

void FlipX::update(double) {
  if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setFlippedX(flipped_);
}

}  // namespace engine
