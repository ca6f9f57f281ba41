#include "support/NodeQuery.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine::testing {

namespace {

void collect(Node* node, const std::function<bool(const Node*)>& pred, std::vector<Node*>& out) {
  if (pred(node)) out.push_back(node);
  for (Node* child : node->children()) collect(child, pred, out);
}

void collectDrawn(Node* node, std::vector<Node*>& out) {
  if (!node->isVisible()) return;
  const auto& children = node->children();
  std::size_t i = 0;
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
  if (root != nullptr && pred) collect(root, pred, out);
  return out;
}

Node* findNode(Node* root, const std::function<bool(const Node*)>& pred) {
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
  const Affine world = node->worldTransform();
  const Size size = node->contentSize();
  const Vec2 corners[] = {world.apply({0, 0}), world.apply({size.width, 0}),
                          world.apply({0, size.height}), world.apply({size.width, size.height})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::testing
