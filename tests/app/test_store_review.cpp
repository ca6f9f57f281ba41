// The yard's store-review prompt over launches through the real host bridge: a real embedded
// VM with the recording host activity sees the store page opened. The prompt comes at the
// first yard of every third launch until it is answered: yes opens the store and ends it, no
// ends it, close puts it off to the next third launch.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Main.h"
#include "app/RecordingHost.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"

namespace {

constexpr float kW = 640;
constexpr float kH = 1136;

class StoreReviewTest : public gametest::RecordingHostTest<gametest::YardFixture> {
 protected:
  // The yard is booted and the launch keys cleared before the host exists.
  void SetUp() override {
    YardFixture::SetUp();
    bootYard();
    for (const char* key : {"StoreReviewFlag", "AppLauncFlag"}) DataControlUD::saveBool(key, false);
    DataControlUD::saveInt("AppLaunchCount", 0);
    startRecordingHost();
    if (HasFatalFailure()) return;
    recorded();
  }

  // The host calls since the last look, the calling thread's name dropped.
  static std::vector<std::string> recorded() {
    static std::size_t seen = 0;
    std::vector<std::string> calls = RecordingHostTest::recorded();
    std::vector<std::string> fresh;
    for (std::size_t i = seen; i < calls.size(); ++i) {
      fresh.push_back(calls[i]);
    }
    seen = calls.size();
    return fresh;
  }

  // What the launch does for the prompt: one more launch, the flag armed.
  static void launch(int n) {
    DataControlUD::saveInt("AppLaunchCount", n);
    DataControlUD::saveBool("AppLauncFlag", true);
  }

  // The prompt's dim layer on the yard, or null.
  static engine::ColorLayer* prompt(Main* yard) {
    if (yard == nullptr) return nullptr;
    for (engine::Node* child : yard->children()) {
      auto* layer = dynamic_cast<engine::ColorLayer*>(child);
      if (layer == nullptr) continue;
      const auto texts = labels(layer);
      if (!texts.empty() && texts[0]->text() == "We ask for your cooperation.") return layer;
    }
    return nullptr;
  }
};

TEST_F(StoreReviewTest, ThePromptShowsItsBoardAtTheFirstYardOfTheThirdLaunch) {
  launch(3);
  Main* yard = enterYard();
  engine::ColorLayer* layer = prompt(yard);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(DataControlUD::loadBool("AppLauncFlag")) << "disarmed once shown";
  EXPECT_EQ(layer->localZOrder(), 1244);
  EXPECT_EQ(layer->tag(), engine::Node::kNoTag);
  const auto texts = labels(layer);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->position(), (engine::Vec2{0.5f * kW, 0.62f * kH}));
  EXPECT_EQ(texts[0]->anchorPoint(), (engine::Vec2{0.5f, 1.0f}));
  EXPECT_EQ(texts[1]->text(), "Please evaluate this app to keep updating :)");
  EXPECT_EQ(texts[1]->position(), (engine::Vec2{0.5f * kW, 0.53f * kH}));
  EXPECT_EQ(buttons(layer, "btn_yes.png")[0]->position(), (engine::Vec2{0.3f * kW, 0.37f * kH}));
  EXPECT_EQ(buttons(layer, "btn_no.png")[0]->position(), (engine::Vec2{0.7f * kW, 0.37f * kH}));
  EXPECT_EQ(buttons(layer, "btn_close.png")[0]->position(), (engine::Vec2{0.5f * kW, 0.25f * kH}));
  for (engine::Node* child : layer->children()) EXPECT_EQ(child->localZOrder(), 1245);
  // The rest of the yard sits under the prompt.
  EXPECT_EQ(harness->whoWouldClaimNode(0.125f * kW, 0.14f * kH), layer);

  EXPECT_EQ(prompt(enterYard()), nullptr) << "not at the second yard of the same launch";
}

TEST_F(StoreReviewTest, LaunchesThreeSixAndNineAskUntilTheQuestionIsAnswered) {
  struct Answer {
    const char* button;
    const char* sound;
    bool opensStore;
    bool ends;
  };
  const Answer yes{"btn_yes.png", "se_kettei", true, true};
  const Answer no{"btn_no.png", "se_cancel", false, true};
  const Answer close{"btn_close.png", "se_cancel", false, false};
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // one for each prompt, in order
    std::vector<int> asked;       // the launches that show it
  };
  const std::array<Case, 4> cases{{
      {"yes at 3", {yes}, {3}},
      {"no at 3", {no}, {3}},
      {"close at 3, then no at 6", {close, no}, {3, 6}},
      {"close at 3 and 6, then yes at 9", {close, close, yes}, {3, 6, 9}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataControlUD::saveBool("StoreReviewFlag", false);
    std::size_t answered = 0;
    std::vector<int> asked;
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE("launch " + std::to_string(n));
      launch(n);
      Main* yard = enterYard();
      engine::ColorLayer* layer = prompt(yard);
      if (layer == nullptr) continue;
      asked.push_back(n);
      ASSERT_LT(answered, c.answers.size());
      const Answer& answer = c.answers[answered++];
      effects();
      tap(buttons(layer, answer.button)[0]);
      EXPECT_EQ(effects(), std::vector<std::string>{answer.sound});
      EXPECT_EQ(prompt(yard), nullptr) << "every answer closes it";
      EXPECT_EQ(recorded(), answer.opensStore ? std::vector<std::string>{"openStore"}
                                              : std::vector<std::string>{});
      EXPECT_EQ(DataControlUD::loadBool("StoreReviewFlag"), answer.ends);
    }
    EXPECT_EQ(asked, c.asked);
  }
}

}  // namespace
