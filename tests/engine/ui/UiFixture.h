#pragma once
// Shared set-up of the widget suites: the harness (headless 640 × 1136 frame,
// design size 640 × 1136) with one scene and one layer on display, pictures
// generated into its asset folder, touches queued at design coordinates and
// delivered by stepping real frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace uitest {

using engine::Color4B;
using engine::Vec2;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(harness_->booted());
    root_ = harness_->assets().path();
    engine::FileUtils::instance().setSearchPaths({"ui"});
    scene_ = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene_->addChild(layer_);
    engine::Director::instance().runWithScene(scene_);
    step();
  }

  void TearDown() override { harness_.reset(); }

  engine::Layer* layer() const { return layer_; }
  engine::Scene* scene() const { return scene_; }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) harness_->step();
  }
  void advance(float seconds) { harness_->advance(seconds); }

  // Each queues one event and runs the frame that delivers it.
  void began(float x, float y) {
    harness_->touchBegan(0, x, y);
    step();
  }
  void moved(float x, float y) {
    harness_->touchMoved(0, x, y);
    step();
  }
  void ended(float x, float y) {
    harness_->touchEnded(0, x, y);
    step();
  }
  void tap(float x, float y) { harness_->tap(x, y); }
  // Began at from, `steps` evenly spaced moves to `to`, then ended at `to`.
  void drag(Vec2 from, Vec2 to, int steps) { harness_->drag(from, to, steps); }
  // As drag, but the finger rests at `to` for longer than the speed window before it lifts,
  // so a scrolling view stays where the finger left it.
  void dragAndHold(Vec2 from, Vec2 to, int steps) {
    harness_->touchBegan(0, from.x, from.y);
    step();
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      harness_->touchMoved(0, from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
      step();
    }
    advance(0.2f);
    ended(to.x, to.y);
  }
  engine::TouchListener* whoWouldClaim(float x, float y) const {
    return harness_->whoWouldClaim(x, y);
  }
  // The pixel under a design point, as the last frame drew it.
  Color4B pixelAt(float x, float y) const { return harness_->pixelAtDesign(x, y); }

  // A full-screen layer added at z whose swallowing listener claims every touch (a popup's guard,
  // or a catch-all below the widgets); began, when given, counts the touches it claimed.
  engine::ColorLayer* addSwallowingLayer(Color4B color, int z, int* began = nullptr) {
    engine::ColorLayer* cover = engine::ColorLayer::create(color);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [began](const engine::Touch&) {
      if (began != nullptr) ++*began;
      return true;
    };
    cover->addTouchListener(listener);
    layer()->addChild(cover, z);
    return cover;
  }

  // The yard's set-up: a horizontal view over the whole visible area, areas × 640 wide inside,
  // at tag 3.
  engine::ScrollView* makeYard(float areas) {
    engine::ScrollView* view = engine::ScrollView::create();
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceEnabled(false);
    view->setContentSize({640, 1136});
    view->setInnerContainerSize({640 * areas, 1136});
    view->setAnchorPoint(0, 0.5f);
    view->setPosition(0, 568);
    layer()->addChild(view, 1, 3);
    return view;
  }

  // A PNG of one colour under the search path "ui"; returns the name to load it by.
  std::string picture(const std::string& name, int w, int h, Color4B color) const {
    EXPECT_TRUE(engine::testing::writePng(absolutePath(name), w, h, color));
    return name;
  }
  std::string absolutePath(const std::string& name) const { return root_ + "ui/" + name; }

 private:
  std::unique_ptr<engine::testing::Harness> harness_;
  std::string root_;
  engine::Scene* scene_ = nullptr;
  engine::Layer* layer_ = nullptr;
};

// Records a widget's events in order.
struct EventLog {
  std::vector<engine::TouchEventType> events;
  engine::Widget::TouchCallback callback() {
    return [this](engine::Widget*, engine::TouchEventType type) { events.push_back(type); };
  }
};

inline const char* name(engine::TouchEventType type) {
  switch (type) {
    case engine::TouchEventType::Began:
      return "Began";
    case engine::TouchEventType::Moved:
      return "Moved";
    case engine::TouchEventType::Ended:
      return "Ended";
    case engine::TouchEventType::Cancelled:
      return "Cancelled";
  }
  return "?";
}

inline std::string describe(const std::vector<engine::TouchEventType>& events) {
  std::string out;
  for (auto type : events) out += std::string(out.empty() ? "" : ",") + name(type);
  return out;
}

}  // namespace uitest
