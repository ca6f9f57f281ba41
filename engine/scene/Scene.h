#pragma once
// The root of a tree that the director puts on display. A scene is as large as
// the visible area and ignores its anchor. Its first child is a default camera
// that draws nothing, so the game's own first layer becomes child 1. The
// director holds the scene on display; the game builds scenes and hands them
// over with runWithScene or replaceScene.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  // Allocates, initialises and autoreleases an empty scene (camera only).
  static Scene* create();
  // Sizes the scene to the visible area and adds the camera at z 0.
  bool init() override;
  bool ignoresAnchor() const override { return true; }
  // The default camera, owned by the scene: child 0 unless the game removed it.
  Node* camera() const { return camera_.get(); }

 protected:
  Scene();
  friend class Creator;

 private:
  // Also held here, so that the accessor never dangles after a removal of every child.
  RefPtr<Node> camera_;
};

}  // namespace engine
