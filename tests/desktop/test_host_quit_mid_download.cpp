// The desktop host run in this process with a stand-in application whose launch puts a
// downloaded sprite on screen while its server keeps it waiting: quitting then must free the
// sprite with the rest of the session (the leak checker of the test process sees anything left).

#include <gtest/gtest.h>
#include <jni.h>

#include <fstream>
#include <memory>
#include <string>

#include "LazySprite.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

// Where the stand-in application downloads from, and what its sprite's callback holds.
std::string gIconUrl;
std::weak_ptr<int> gSpriteToken;

class DownloadingApplication : public engine::Application {
 public:
  bool onLaunch() override {
    auto token = std::make_shared<int>(0);
    gSpriteToken = token;
    engine::Scene* scene = engine::Scene::create();
    LazySprite* sprite = LazySprite::createWithURL(
        gIconUrl, [token](LazySprite*) { static_cast<void>(token); }, "LazySprite/");
    if (scene == nullptr || sprite == nullptr) return false;
    scene->addChild(sprite);
    engine::Director::instance().runWithScene(scene);
    return true;
  }
  void onEnterBackground() override { engine::Director::instance().stopAnimation(); }
  void onEnterForeground() override { engine::Director::instance().startAnimation(); }
  void initContextAttributes() override {}
};

void makeDownloadingApplication(JNIEnv* /*env*/) {
  // Registered with the engine for the rest of the process, as the game's own is.
  static DownloadingApplication* application = new DownloadingApplication();
  static_cast<void>(application);
}

TEST(DesktopHostQuit, QuittingMidDownloadFreesTheDownloadedSprite) {
  LoopbackServer server;
  ASSERT_NE(server.port(), 0);
  gIconUrl = server.url("/slow");  // answers nothing until the server stops
  engine::testing::TempDir dir;
  std::ofstream(dir.file("session.txt")) << "wait 0.2\nquit\n";
  desktop::HostOptions options;
  options.headless = true;
  options.dataDir = dir.file("data");
  options.script = dir.file("session.txt");

  desktop::DesktopHost host(options, &makeDownloadingApplication);
  EXPECT_EQ(host.run(), 0);
  EXPECT_TRUE(gSpriteToken.expired()) << "the sprite outlived the session";
}

}  // namespace
