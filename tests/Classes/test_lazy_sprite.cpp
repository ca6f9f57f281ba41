// The downloaded sprite through the engine headless: the HTTP client's stand-in answers the
// requests a frame later (a loopback server stands for a failing house-ad server), the texture
// cache decodes the cache file and delivers in the next frame, and a log sink records every
// line. The sprite's lifetime is read through its callback's captures, which go with it.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LazySprite.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine/services/LoopbackServer.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace {

using engine::HttpClient;

// The pair belongs together: each colon, slash and dot of the URL becomes one underscore, so "://"
// turns into three. Change both or neither, as tests read the cache file back by kIconName.
constexpr const char* kIconUrl =
    "http://ads.tasselfin.example/us/pelomira_android/img/homeicon1.png";
constexpr const char* kIconName =
    "http___ads_tasselfin_example_us_pelomira_android_img_homeicon1_png";

// googletest builds a new fixture for each test, so the recorded calls and log lines start empty.
// harness_ is declared first and therefore destroyed last, after the members the callbacks and the
// sink write to.
class LazySpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() makes googletest skip the test body, so no test runs on an engine
    // that did not boot.
    ASSERT_TRUE(harness_.booted());
    // create() adds its sprites to runningScene(), so a scene has to run before any test body
    // starts.
    engine::Director::instance().runWithScene(engine::Scene::create());
    harness_.step(0);
    // The sink may be called from a thread other than the test's, as two tests use real HTTP
    // workers; the mutex guards logs_ against logs() reading it meanwhile.
    engine::setLogSink([this](const engine::LogRecord& record) {
      std::lock_guard<std::mutex> lock(logMutex_);
      logs_.push_back(record);
    });
    HttpClient::instance().setStandIn(true);
    // The sides differ, 24 by 16, so a mix-up of width and height would show in the size checks.
    ASSERT_TRUE(engine::testing::writePng(harness_.assets().file("icon.png"), 24, 16,
                                          engine::Color4B(10, 200, 30)));
    png_ = harness_.assets().read("icon.png");
    ASSERT_FALSE(png_.empty());
  }
  // The sink captures this, and the fixture is destroyed after TearDown(); a sink left in place
  // would write to a dead object.
  void TearDown() override { engine::setLogSink(nullptr); }

  // Returns a copy made under the lock, so the caller can walk the lines while more are being
  // logged.
  std::vector<engine::LogRecord> logs() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return logs_;
  }

  // A sprite whose callback records its calls; `alive` loses a holder when the sprite goes.
  LazySprite* create(const std::string& url, const std::string& folder, bool addToScene) {
    // The callback holds a copy of alive, so the shared count stays raised as long as the sprite
    // keeps its callback. That lets a test see the sprite's end without touching a pointer that
    // may be dead.
    LazySprite* sprite = LazySprite::createWithURL(
        url,
        [token = alive, this](LazySprite* loaded) {
          static_cast<void>(token);
          loadedWith_.push_back(loaded);
        },
        folder);
    // With addToScene the scene holds a reference. Without it the caller must hold one, as the
    // folder test does with a RefPtr, or rely on the request's reference.
    if (sprite != nullptr && addToScene) {
      engine::Director::instance().runningScene()->addChild(sprite);
    }
    return sprite;
  }
  // The fixture's own copy counts as 1, so a higher count means at least one callback still
  // exists. With several sprites it cannot say which one, so tests with a loop ask after the last
  // removal.
  bool spriteAlive() const { return alive.use_count() > 1; }

  // Answers the only waiting request.
  void answer(bool succeeded, const std::string& body, long status) {
    // Exactly one request must wait, or the answer could go to the wrong sprite. A failed ASSERT
    // here leaves this helper but not the test that called it.
    const std::vector<HttpClient::Pending> pending = HttpClient::instance().pendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    ASSERT_TRUE(HttpClient::instance().answer(pending[0].id, succeeded, body, status));
  }

  engine::testing::Harness harness_;
  std::string png_;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::vector<LazySprite*> loadedWith_;
  std::mutex logMutex_;
  std::vector<engine::LogRecord> logs_;
};

TEST_F(LazySpriteTest, CacheFileNamesStayInsideTheCacheFolder) {
  struct Case {
    const char* url;
    const char* name;
  };
  // Worked example: "../" gives three underscores, so "../../etc/passwd" starts with six. An empty
  // URL gives an empty name, and the path is then the folder itself.
  const std::array<Case, 7> kCases{{
      {kIconUrl, kIconName},
      {"https://host:8080/a/b.c", "https___host_8080_a_b_c"},
      {"..", "__"},
      {"../../etc/passwd", "______etc_passwd"},
      {"/absolute/path", "_absolute_path"},
      {"a:b/c.d:e/f.g", "a_b_c_d_e_f_g"},
      {"", ""},
  }};
  const std::string folder = engine::FileUtils::instance().writablePath() + "LazySprite/";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    const std::string name = LazySprite::replaceURLtoFilePath(c.url);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(name.find_first_of("/."), std::string::npos);
    // lexically_normal() resolves ".." in the text alone, so the file need not exist. rfind() with
    // start position 0 can match only at the front, which makes the next check a "starts with".
    const std::filesystem::path file = std::filesystem::path(folder + name).lexically_normal();
    EXPECT_EQ(file.string().rfind(folder, 0), 0u) << file;
  }
}

TEST_F(LazySpriteTest, TheFolderNameGetsOneFinalSlash) {
  struct Case {
    const char* folder;
    const char* expected;  // under the writable folder
  };
  const std::array<Case, 2> kCases{{{"LazySprite/", "LazySprite/"}, {"LazySprite", "LazySprite/"}}};
  const std::string writable = engine::FileUtils::instance().writablePath();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    // The sprite has no parent here, so the RefPtr keeps it valid for the checks after the request
    // has let go.
    engine::RefPtr<LazySprite> sprite = create(kIconUrl, c.folder, false);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->folderPath(), writable + c.expected);
    EXPECT_EQ(sprite->filePath(), writable + c.expected + kIconName);
    EXPECT_EQ(sprite->texture(), nullptr) << "empty at first";
    // Each round has to settle its own request, since answer() in the next round insists on a
    // single waiting one.
    answer(false, "", 404);
    harness_.step();
  }
}

TEST_F(LazySpriteTest, TheDownloadedPictureShowsAndTheCallbackRuns) {
  LazySprite* sprite = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(sprite, nullptr);
  // Read before any step(), which is what proves that creating the sprite sends the request
  // without waiting for a frame.
  std::vector<HttpClient::Pending> pending = HttpClient::instance().pendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].url, kIconUrl) << "sent at once";
  harness_.step();
  EXPECT_EQ(sprite->referenceCount(), 2) << "the parent and the request";

  answer(true, png_, 200);
  harness_.step();  // the response: the file is written, the load starts
  EXPECT_EQ(harness_.writable().read(std::string("LazySprite/") + kIconName), png_);
  // The callback belongs to the texture, not to the download: after the response frame the file is
  // there but nothing has been reported yet.
  EXPECT_TRUE(loadedWith_.empty());
  EXPECT_EQ(sprite->referenceCount(), 2) << "the parent and the texture load";
  harness_.step();  // the texture

  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 24);
  EXPECT_EQ(sprite->textureRect().origin, engine::Vec2(0, 0));
  EXPECT_EQ(sprite->textureRect().size, engine::Size(24, 16));
  EXPECT_EQ(sprite->contentSize(), engine::Size(24, 16));
  EXPECT_EQ(loadedWith_, std::vector<LazySprite*>{sprite});
  EXPECT_EQ(sprite->referenceCount(), 1) << "only the parent is left";
  // The streamed message is evaluated only when the check fails, that is when there is a line, so
  // front() is not called on an empty list.
  EXPECT_TRUE(logs().empty()) << logs().front().message;

  // This drops the last reference, so the pointer must not be used afterwards; only the token can
  // be asked.
  sprite->removeFromParent();
  EXPECT_FALSE(spriteAlive());
}

TEST_F(LazySpriteTest, AFailedDownloadLogsTwoLinesAndLeavesTheSpriteEmpty) {
  LoopbackServer server;
  ASSERT_NE(server.port(), 0);
  // From here requests go over a real connection to the loopback server, so pendingRequests() and
  // answer() play no part in this test.
  HttpClient::instance().setStandIn(false);
  const std::array<const char*, 3> kPaths{"/broken", "/missing", "/close"};
  for (const char* path : kPaths) {
    SCOPED_TRACE(path);
    {
      // The checks below count exact lines per path, so those of the previous round must go first.
      std::lock_guard<std::mutex> lock(logMutex_);
      logs_.clear();
    }
    LazySprite* sprite = create(server.url(path), "LazySprite/", true);
    ASSERT_NE(sprite, nullptr);
    // A real worker thread: wait for it, bounded, then let the response come in.
    ASSERT_TRUE(HttpClient::instance().waitUntilIdle(std::chrono::seconds(10)));
    harness_.step();
    harness_.step();

    const std::vector<engine::LogRecord> lines = logs();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].platform);
    // The two lines differ in kind: the bare cache path goes out as an ordinary line, the second
    // as a platform error. The checks fix parts of the second one's text, so a change to that
    // message in LazySprite must be carried over here.
    EXPECT_EQ(lines[0].message, sprite->filePath());
    EXPECT_TRUE(lines[1].platform);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    EXPECT_NE(lines[1].message.find("Classes/LazySprite"), std::string::npos) << lines[1].message;
    EXPECT_NE(lines[1].message.find("httpRequestCallback"), std::string::npos);
    EXPECT_NE(lines[1].message.find("126"), std::string::npos);

    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), engine::Size(0, 0));
    EXPECT_FALSE(std::filesystem::exists(sprite->filePath())) << "nothing written";
    EXPECT_TRUE(loadedWith_.empty());
    EXPECT_EQ(sprite->referenceCount(), 1) << "the request gave its reference up";
    sprite->removeFromParent();
  }
  // The count is back at 1 only if the callbacks of all three rounds are gone.
  EXPECT_FALSE(spriteAlive());
}

TEST_F(LazySpriteTest, LeavingBeforeTheDownloadEndsWritesTheFileAndFreesTheSprite) {
  LazySprite* sprite = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(sprite, nullptr);
  // Copied now because the sprite is gone by the time the texture cache is asked about this path.
  const std::string file = sprite->filePath();
  harness_.step();
  sprite->removeFromParent();  // the screen goes
  EXPECT_TRUE(spriteAlive()) << "the request still holds it";

  answer(true, png_, 200);
  // The first frame brings the response, and the second is where a texture would arrive, so a load
  // started by mistake would have shown.
  harness_.step();
  harness_.step();
  EXPECT_EQ(harness_.writable().read(std::string("LazySprite/") + kIconName), png_);
  EXPECT_FALSE(engine::Director::instance().textureCache().contains(file)) << "no texture load";
  EXPECT_TRUE(loadedWith_.empty());
  EXPECT_FALSE(spriteAlive());
  EXPECT_TRUE(logs().empty());
}

TEST_F(LazySpriteTest, LeavingDuringTheTextureLoadShowsNothingAndFreesTheSprite) {
  LazySprite* sprite = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(sprite, nullptr);
  harness_.step();
  answer(true, png_, 200);
  harness_.step();
  // The file's existence proves that the response has been handled, so the removal below falls
  // between download and texture.
  ASSERT_TRUE(std::filesystem::exists(sprite->filePath())) << "downloaded, the load started";
  sprite->removeFromParent();
  EXPECT_TRUE(spriteAlive()) << "the load still holds it";

  // The finished load finds a sprite without a parent: it is still alive at that moment, yet its
  // callback is not run, and the load's reference is the last to go.
  harness_.step();
  EXPECT_TRUE(loadedWith_.empty());
  EXPECT_FALSE(spriteAlive());
}

TEST_F(LazySpriteTest, AShutdownDuringTheDownloadGivesTheRequestsReferenceUp) {
  LazySprite* sprite = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(sprite, nullptr);
  harness_.step();
  ASSERT_EQ(sprite->referenceCount(), 2) << "the parent and the request";
  // The host quits mid-download: no answer and no later frame will come.
  HttpClient::instance().shutdown();
  // Checked without a step(): shutdown() itself has to release the reference before it returns.
  EXPECT_EQ(sprite->referenceCount(), 1) << "only the parent is left";
  sprite->removeFromParent();
  EXPECT_FALSE(spriteAlive());

  // A sprite whose screen has gone already goes with the shutdown itself.
  create(kIconUrl, "LazySprite/", false);
  harness_.step();
  EXPECT_TRUE(spriteAlive()) << "the request holds it";
  // The client accepts requests again after the first shutdown(), so this one has a fresh
  // reference to drop. Nothing else holds the sprite.
  HttpClient::instance().shutdown();
  EXPECT_FALSE(spriteAlive());
  EXPECT_TRUE(loadedWith_.empty());
}

TEST_F(LazySpriteTest, ABodyThatIsNoPictureLeavesTheSpriteEmptyWithoutAWord) {
  struct Case {
    const char* what;
    std::string body;
  };
  // Both bodies arrive as successful downloads, so they are stored as they are; the decoding is
  // what fails. The rounds share one URL, so the empty body must also replace the error page in
  // the same file.
  const std::array<Case, 2> kCases{{{"an error page", "<html>not found</html>"}, {"empty", ""}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    LazySprite* sprite = create(kIconUrl, "LazySprite/", true);
    ASSERT_NE(sprite, nullptr);
    answer(true, c.body, 200);
    harness_.step();
    harness_.step();
    EXPECT_EQ(harness_.writable().read(std::string("LazySprite/") + kIconName), c.body);
    // For the empty body the comparison above is with an empty string, so this check shows that a
    // file was really written.
    EXPECT_TRUE(std::filesystem::exists(sprite->filePath()));
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_TRUE(loadedWith_.empty());
    EXPECT_EQ(sprite->referenceCount(), 1);
    sprite->removeFromParent();
  }
  EXPECT_FALSE(spriteAlive());
  EXPECT_TRUE(logs().empty());
}

TEST_F(LazySpriteTest, ASecondDownloadOfTheSameUrlShowsTheNewPicture) {
  // The house ads change their icons under the same address.
  LazySprite* first = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(first, nullptr);
  answer(true, png_, 200);
  harness_.step();
  harness_.step();
  ASSERT_NE(first->texture(), nullptr);
  EXPECT_EQ(first->contentSize(), engine::Size(24, 16));

  // The URL, and with it the cache file, stays the same while the size changes. A texture reused
  // by its path would still be 24 wide.
  ASSERT_TRUE(engine::testing::writePng(harness_.assets().file("new.png"), 30, 10,
                                        engine::Color4B(200, 20, 20)));
  LazySprite* second = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(second, nullptr);
  answer(true, harness_.assets().read("new.png"), 200);
  harness_.step();
  harness_.step();
  ASSERT_NE(second->texture(), nullptr);
  EXPECT_EQ(second->contentSize(), engine::Size(30, 10));
  EXPECT_EQ(second->texture()->width(), 30);
  EXPECT_EQ(first->texture()->width(), 24) << "the first sprite keeps what it shows";

  // Same size, same byte count, within the same instant: only the colour differs.
  ASSERT_TRUE(engine::testing::writePng(harness_.assets().file("blue.png"), 30, 10,
                                        engine::Color4B(20, 20, 200)));
  // Guards the premise of this step: with equal byte counts, a comparison of file sizes could not
  // notice the new picture.
  ASSERT_EQ(harness_.assets().read("blue.png").size(), harness_.assets().read("new.png").size());
  LazySprite* third = create(kIconUrl, "LazySprite/", true);
  ASSERT_NE(third, nullptr);
  // Moved to the very point whose pixel is read below, so the colour comes from this sprite.
  third->setPosition(320, 568);
  answer(true, harness_.assets().read("blue.png"), 200);
  harness_.step();
  harness_.step();
  ASSERT_NE(third->texture(), nullptr);
  EXPECT_NE(third->texture(), second->texture());
  const engine::Color4B shown = harness_.pixelAtDesign(320, 568);
  EXPECT_EQ(shown, engine::Color4B(20, 20, 200))
      << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
  // One call for each sprite, in the order of the downloads; the later ones do not call the
  // earlier sprites back.
  EXPECT_EQ(loadedWith_, (std::vector<LazySprite*>{first, second, third}));
}

TEST_F(LazySpriteTest, ADownloadedPictureBeyond4096PixelsASideIsNeverDecoded) {
  LoopbackServer server;
  ASSERT_NE(server.port(), 0);
  HttpClient::instance().setStandIn(false);
  struct Case {
    const char* path;
    int w, h;
    bool shows;
  };
  // The limit is inclusive and holds for each side alone: 4096 by 2 is shown, while 4097 by 2 and
  // 2 by 4097 are refused although they hold few pixels.
  const std::array<Case, 3> kCases{{
      {"/edge.png", 4096, 2, true},
      {"/wide.png", 4097, 2, false},
      {"/tall.png", 2, 4097, false},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // Adding 1 to the path skips its slash, so the route "/edge.png" is served from the asset
    // "edge.png".
    ASSERT_TRUE(engine::testing::writePng(harness_.assets().file(c.path + 1), c.w, c.h,
                                          engine::Color4B(1, 2, 3)));
    server.route(c.path, harness_.assets().read(c.path + 1));
    {
      std::lock_guard<std::mutex> lock(logMutex_);
      logs_.clear();
    }
    // Emptied so that the count below speaks for this round; the pointers left in it belong to
    // sprites already removed.
    loadedWith_.clear();
    LazySprite* sprite = create(server.url(c.path), "LazySprite/", true);
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(HttpClient::instance().waitUntilIdle(std::chrono::seconds(10)));
    harness_.step();  // the response: the file is written, the load starts
    harness_.step();  // the texture, or the refusal
    EXPECT_TRUE(std::filesystem::exists(sprite->filePath())) << "the download itself arrived";
    EXPECT_EQ(sprite->texture() != nullptr, c.shows);
    EXPECT_EQ(loadedWith_.size(), c.shows ? 1u : 0u);
    const std::vector<engine::LogRecord> lines = logs();
    if (c.shows) {
      EXPECT_EQ(sprite->contentSize(),
                engine::Size(static_cast<float>(c.w), static_cast<float>(c.h)));
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(sprite->contentSize(), engine::Size(0, 0));
      // Unlike a body that is no picture, which stays silent, a picture that is too large leaves
      // one line naming the limit.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].message.find("larger than 4096x4096"), std::string::npos)
          << lines[0].message;
    }
    EXPECT_EQ(sprite->referenceCount(), 1);
    sprite->removeFromParent();
  }
  EXPECT_FALSE(spriteAlive());
}

}  // namespace
