/*
 * Plays a list of pictures on a sprite by turning the cycle's progress into a frame index. The
 * first update after a start records the sprite's texture, rect and picture name; later ones
 * change the picture only when the index changes. The end of the cycle or an early stop puts the
 * recorded picture back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(const std::vector<std::string>& files, float delay) {
  // Written as a negation so that a NaN delay is refused too.
  if (files.empty() || !(delay > 0)) return nullptr;
  return createAutoreleased<Animate>(files, delay);
}

bool Animate::init(std::vector<std::string> files, float delay) {
  setDuration(static_cast<double>(delay) * static_cast<double>(files.size()));
  files_ = std::move(files);
  delay_ = delay;
  return true;
}

Animate::~Animate() = default;

Animate* Animate::clone() const {
  return create(files_, delay_);
}

void Animate::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  captured_ = false;
  shown_ = files_.size();
  originalTexture_.reset();
}

void Animate::stop() {
  if (captured_ && !isDone()) restore();
  captured_ = false;
  originalTexture_.reset();
  TimedAction::stop();
}

void Animate::update(double t) {
  if (sprite_ == nullptr) return;
  if (!captured_) {
    captured_ = true;
    originalTexture_ = sprite_->texture();
    originalRect_ = sprite_->textureRect();
    originalName_ = sprite_->pictureName();
  }
  if (t >= 1) {
    restore();
    captured_ = false;
    originalTexture_.reset();
    return;
  }
  const double elapsed = t * duration() + kTimeSlack;
  // With 3 files at 0.5 s, t = 0.5 gives about 0.75 / 0.5, so frame 1. The min keeps the added
  // slack from reaching index 3 near the end.
  const auto frame = std::min(files_.size() - 1, static_cast<std::size_t>(elapsed / delay_));
  if (frame == shown_) return;
  shown_ = frame;
  sprite_->setPictureFile(files_[frame]);
}

void Animate::restore() {
  // Going through the name keeps the sprite's read-back right; the texture itself wins if the
  // cache has since forgotten or replaced that file.
  if (!originalName_.empty()) sprite_->setPictureFile(originalName_);
  if (sprite_->texture() != originalTexture_.get()) sprite_->setTexture(originalTexture_.get());
  // Set last, so the recorded rect stands whatever the calls above did to it.
  sprite_->setTextureRect(originalRect_);
  shown_ = files_.size();
}

}  // namespace engine
