/*
 * Walks node trees recursively to find nodes and to list them as they are drawn. Searches visit
 * hidden nodes too, while the drawing list leaves them out. The returned pointers are plain, so
 * they are good only while the tree keeps its nodes.
 */
#include "support/NodeQuery.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine::testing {

namespace {

// A parent comes before all its children here, even those with negative z.
void collect(Node* node, const std::function<bool(const Node*)>& pred, std::vector<Node*>& out) {
  if (pred(node)) out.push_back(node);
  for (Node* child : node->children()) collect(child, pred, out);
}

void collectDrawn(Node* node, std::vector<Node*>& out) {
  if (!node->isVisible()) return;
  const auto& children = node->children();
  std::size_t i = 0;
  // Relies on children being sorted by z: with -1, 0 and 2, the order is -1, the node, 0, 2.
  for (; i < children.size() && children[i]->localZOrder() < 0; ++i) collectDrawn(children[i], out);
  out.push_back(node);
  for (; i < children.size(); ++i) collectDrawn(children[i], out);
}

}  // namespace

Node* childByTagPath(Node* root, std::initializer_list<int> tags) {
  Node* node = root;
  for (int tag : tags) {
    if (node == nullptr) return nullptr;
    node = node->childByTag(tag);
  }
  return node;
}

Node* childAt(Node* node, int index) {
  if (node == nullptr || index < 0) return nullptr;
  const auto& children = node->children();
  return static_cast<std::size_t>(index) < children.size() ? children[index] : nullptr;
}

std::vector<Node*> findNodes(Node* root, const std::function<bool(const Node*)>& pred) {
  std::vector<Node*> out;
  // An empty pred would throw when called, so it yields no matches.
  if (root != nullptr && pred) collect(root, pred, out);
  return out;
}

Node* findNode(Node* root, const std::function<bool(const Node*)>& pred) {
  // The whole subtree is searched, so pred still runs on nodes after the first match.
  const std::vector<Node*> all = findNodes(root, pred);
  return all.empty() ? nullptr : all.front();
}

std::vector<Node*> nodesInDrawingOrder(Node* root) {
  std::vector<Node*> out;
  if (root != nullptr) collectDrawn(root, out);
  return out;
}

Rect worldBox(const Node* node) {
  if (node == nullptr) return {};
  const Size size = node->contentSize();
  return node->worldTransform().applyToRect({0, 0, size.width, size.height});
}

}  // namespace engine::testing
