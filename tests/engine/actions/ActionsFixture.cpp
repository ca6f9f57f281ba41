#include "ActionsFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileUtils.h"

namespace engine::testing {

int CountedNode::alive = 0;

void ActionsTest::SetUp() {
  ASSERT_FALSE(assets_.path().empty());
  FileUtils::instance().setAssetRoot(assets_.path());
  scene_ = Scene::create();
  Director::instance().runWithScene(scene_);
  frame(0);
  ASSERT_EQ(Director::instance().runningScene(), scene_);
}

void ActionsTest::TearDown() {
  Director::instance().reset();
}

Node* ActionsTest::addNode(Vec2 position) {
  Node* node = Node::create();
  node->setPosition(position);
  Director::instance().runningScene()->addChild(node);
  return node;
}

CountedNode* ActionsTest::addCounted() {
  CountedNode* node = CountedNode::create();
  Director::instance().runningScene()->addChild(node);
  return node;
}

void ActionsTest::writePicture(const std::string& name, int w, int h) {
  ASSERT_TRUE(assets_.write(name, "")) << name;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
  const int saved = IMG_SavePNG(surface, assets_.file(name).c_str());
  SDL_FreeSurface(surface);
  ASSERT_EQ(saved, 0) << IMG_GetError();
}

}  // namespace engine::testing
