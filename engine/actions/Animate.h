#pragma once
// A frame animation of a sprite: picture k of the list shows over
// [k·delay, (k+1)·delay). At the end of the cycle, and when stopped midway,
// the sprite shows again the picture it showed when the cycle began, so a
// repeated animation starts each cycle from the same picture. On a node that
// is not a sprite it only waits.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include <string>
#include <vector>

#include "engine/actions/TimedAction.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Sprite;
class Texture;

class Animate : public TimedAction {
 public:
  // Autoreleased; null when files is empty or delay is not positive.
  static Animate* create(const std::vector<std::string>& files, float delay);
  ~Animate() override;

  void startWithTarget(Node* target) override;
  // Midway, puts the picture of the cycle's start back.
  void stop() override;
  Animate* clone() const override;
  const std::vector<std::string>& files() const { return files_; }
  float delay() const { return delay_; }

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  Animate() = default;
  bool init(std::vector<std::string> files, float delay);
  void restore();

  std::vector<std::string> files_;
  float delay_ = 0;
  Sprite* sprite_ = nullptr;  // the target, when it is a sprite
  bool captured_ = false;
  std::size_t shown_ = 0;  // index of the frame on display, files_.size() for none yet
  RefPtr<Texture> originalTexture_;
  Rect originalRect_;
  std::string originalName_;
};

}  // namespace engine
