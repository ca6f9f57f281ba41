#pragma once
// Read-only questions about a node tree that tests ask: paths of tags,
// searches, drawing order and world boxes. Nothing here changes the tree.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace engine::testing {

// Follows tags from root, one level each (first match per level);
// null as soon as a level has no such child.
Node* childByTagPath(Node* root, std::initializer_list<int> tags);
// Child `index` in drawing order, or null.
Node* childAt(Node* node, int index);
// Every node of the subtree (root included), depth first in drawing order, that satisfies pred.
std::vector<Node*> findNodes(Node* root, const std::function<bool(const Node*)>& pred);
// The first such node, or null.
Node* findNode(Node* root, const std::function<bool(const Node*)>& pred);
// Every visible node of the subtree in the order it is drawn (invisible subtrees skipped).
std::vector<Node*> nodesInDrawingOrder(Node* root);
// The node's content rect in world (scene) space, axis-aligned.
Rect worldBox(const Node* node);

}  // namespace engine::testing
