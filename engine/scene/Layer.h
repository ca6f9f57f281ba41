#pragma once
// A plain grouping node for a screen's content. It ignores its anchor (its
// position is its lower-left corner), starts as large as the visible area and
// takes no touch by itself. Owned by its parent like any node.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  // Allocates, initialises and autoreleases a layer of the visible size.
  static Layer* create();
  bool init() override;
  bool ignoresAnchor() const override { return true; }

 protected:
  Layer();
  friend class Creator;
};

}  // namespace engine
