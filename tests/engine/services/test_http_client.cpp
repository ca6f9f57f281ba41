// The HTTP client against a loopback server that the test starts itself, and in its
// stand-in mode. Responses must reach the main thread through the main-thread queue only.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "engine/app/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using namespace std::chrono_literals;

// Waits (bounded) for the workers, then runs one frame's worth of posted functions.
void deliverNextFrame(HttpClient& client) {
  // A failed ASSERT returns from this helper only. The queue then stays unrun and the calling test
  // goes on, so fetch hands back an empty optional, which its callers check first.
  ASSERT_TRUE(client.waitUntilIdle(10s));
  engine::MainThreadQueue::instance().runPending();
}

// The client is one instance shared by the whole process, while the server belongs to the fixture
// and is new for each test. SetUp therefore sets the client's limits again each time.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.port(), 0);
    // Some tests below shorten or lengthen these timeouts and do not put them back; this call does
    // so for the next test of the fixture.
    HttpClient::instance().setTimeouts(2000ms, 3000ms);
    // The two oversized rows of the first test depend on this limit.
    HttpClient::instance().setMaxBodyBytes(1024);
  }

  // Sends one GET and returns its response once delivered, with the delivering thread.
  std::optional<HttpResponse> fetch(const std::string& url) {
    // The callback writes here by reference, which works because deliverNextFrame runs the queue
    // before this function returns. It stays empty when no answer was delivered.
    std::optional<HttpResponse> got;
    HttpClient& client = HttpClient::instance();
    client.send({url, [&](HttpClient& from, const HttpResponse& r) {
                   EXPECT_EQ(&from, &client);
                   EXPECT_EQ(std::this_thread::get_id(), mainThread_);
                   got = r;
                 }});
    // Blocks until the answer is in, so requests made through fetch go out one after another.
    deliverNextFrame(client);
    return got;
  }

  LoopbackServer server_;
  // Taken while the fixture is constructed, which happens on the thread that also runs the test
  // body, so it names the thread on which callbacks must arrive.
  std::thread::id mainThread_ = std::this_thread::get_id();
};

// One row: the path to ask for and what the response must hold. The error text has no column,
// because it must be empty exactly when the request succeeded.
struct Exchange {
  const char* path;
  bool succeeded;
  long status;
  const char* body;
};

// Two kinds of failure differ in what they keep. A complete exchange with a refusing status (404,
// 500) still delivers its body, while a transfer that was cut short or grew too big keeps the
// status 200 but delivers an empty body. A connection closed without a response gives status 0.
TEST_F(HttpClientTest, SuccessOnlyForACompleteTransferWithA2xxStatus) {
  constexpr std::array<Exchange, 9> kCases{{
      {"/ok", true, 200, "hello"},
      {"/empty", true, 204, ""},
      {"/redirect", true, 200, "hello"},
      {"/missing", false, 404, "not here"},
      {"/broken", false, 500, "oops"},
      {"/close", false, 0, ""},
      {"/partial", false, 200, ""},
      {"/big", false, 200, ""},     // over the 1024-byte limit, length announced
      {"/stream", false, 200, ""},  // over the limit, no length announced
  }};
  for (const Exchange& c : kCases) {
    SCOPED_TRACE(c.path);
    const auto response = fetch(server_.url(c.path));
    // Must be an ASSERT, since the checks below read through the optional.
    ASSERT_TRUE(response.has_value()) << "every request gets exactly one answer";
    EXPECT_EQ(response->succeeded, c.succeeded);
    EXPECT_EQ(response->statusCode, c.status);
    EXPECT_EQ(response->body, c.body);
    // The response names the URL that was asked for. For /redirect this means the original
    // address, although status and body come from the page the redirect led to.
    EXPECT_EQ(response->url, server_.url(c.path));
    EXPECT_EQ(response->error.empty(), c.succeeded) << response->error;
  }
}

// A server that does not answer in time must end in an ordinary failed response with an error
// text, delivered through the queue like any other, and not in a request that hangs.
TEST_F(HttpClientTest, ASlowServerFailsAtTheTimeout) {
  HttpClient::instance().setTimeouts(500ms, 500ms);
  const auto started = std::chrono::steady_clock::now();
  const auto response = fetch(server_.url("/slow"));
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(response.has_value());
  EXPECT_FALSE(response->succeeded);
  EXPECT_FALSE(response->error.empty());
  // Ten times the 500 ms limit leaves room for a busy machine, yet stays well under the 10 s that
  // deliverNextFrame would wait.
  EXPECT_LT(took, 5s);
}

// A refused scheme is still answered: the callback comes with a failure and no body, so a caller
// need not handle a request that vanishes.
TEST_F(HttpClientTest, OnlyHttpSchemesAreSpoken) {
  const std::array<const char*, 3> kUrls{"file:///etc/hostname", "ftp://127.0.0.1/x",
                                         "gopher://127.0.0.1/"};
  for (const char* url : kUrls) {
    SCOPED_TRACE(url);
    const auto response = fetch(url);
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->succeeded);
    EXPECT_TRUE(response->body.empty());
  }
}

// Looks at the counter at three points: right after send, after the worker has finished, and after
// a frame. Only the last may show a call.
TEST_F(HttpClientTest, TheCallbackRunsInALaterFrameOnly) {
  HttpClient& client = HttpClient::instance();
  int calls = 0;
  client.send({server_.url("/ok"), [&](HttpClient&, const HttpResponse&) { ++calls; }});
  EXPECT_EQ(calls, 0) << "never from inside send";
  ASSERT_TRUE(client.waitUntilIdle(10s));
  EXPECT_EQ(calls, 0) << "the worker only posts";
  // Exactly one entry also requires the queue to be empty when the test begins, so a function left
  // over from an earlier test would fail here.
  EXPECT_EQ(engine::MainThreadQueue::instance().size(), 1u);
  engine::Director::instance().step(1.0f / 60);  // the frame loop runs what was posted
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ConcurrentRequestsEachReachTheirOwnCallback) {
  HttpClient& client = HttpClient::instance();
  // /ok appears twice on purpose: two requests with the same URL must still fill their own slots,
  // 0 and 2.
  const std::array<std::string, 4> paths{"/ok", "/missing", "/ok", "/broken"};
  // Sized up front, so the slots never move while callbacks hold a reference. No lock is needed,
  // as the callbacks run one by one on the main thread.
  std::array<std::optional<HttpResponse>, 4> got;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The index is captured by value. By reference, the callbacks would use the loop variable
    // after the loop has ended, since they run only in deliverNextFrame.
    client.send(
        {server_.url(paths[i]), [&got, i](HttpClient&, const HttpResponse& r) { got[i] = r; }});
  }
  // One call is enough for all four: it waits until no worker is busy and then runs whatever they
  // posted.
  deliverNextFrame(client);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    ASSERT_TRUE(got[i].has_value());
    EXPECT_EQ(got[i]->url, server_.url(paths[i]));
    EXPECT_EQ(got[i]->succeeded, paths[i] == "/ok");
  }
  // Four requests reached the server, so the repeated /ok was neither merged with the first nor
  // answered from a cache.
  EXPECT_EQ(server_.requestsServed(), 4);
}

TEST_F(HttpClientTest, ShutdownAbortsRunningTransfersAndDropsTheirAnswers) {
  HttpClient& client = HttpClient::instance();
  // With 60 s as the second limit the transfer cannot run into that timeout within the 10 s
  // allowed below, so a quick return shows that shutdown itself ended it.
  HttpClient::instance().setTimeouts(2000ms, 60000ms);
  int calls = 0;
  client.send({server_.url("/slow"), [&](HttpClient&, const HttpResponse&) { ++calls; }});
  const auto started = std::chrono::steady_clock::now();
  client.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_EQ(client.inFlight(), 0u);
  // Runs the queue once more to show that no answer slipped into it during the shutdown and
  // reaches the callback.
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ShutdownDropsAnswersAlreadyWaitingForTheNextFrame) {
  HttpClient& client = HttpClient::instance();
  int calls = 0;
  // Finished and posted, but the frame that would deliver it comes only after the shutdown.
  client.send({server_.url("/ok"), [&](HttpClient&, const HttpResponse&) { ++calls; }});
  // Makes sure the answer is already in the queue; otherwise this would test the abort of a
  // running transfer, as the test above does.
  ASSERT_TRUE(client.waitUntilIdle(10s));
  client.shutdown();
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(calls, 0);
  // Requests sent after the shutdown are answered as usual.
  const auto later = fetch(server_.url("/ok"));
  // A shutdown is not final: the client takes up work again with the next send.
  ASSERT_TRUE(later.has_value());
  EXPECT_TRUE(later->succeeded);
}

// Records the thread on which the last copy of a callback's capture goes.
struct DestructionWitness {
  explicit DestructionWitness(std::thread::id* where) : where(where) {}
  // The callback holds the witness through a shared_ptr, so this runs once, when the last copy
  // goes, and the stored id names the thread that let go of it.
  ~DestructionWitness() { *where = std::this_thread::get_id(); }
  std::thread::id* where;
};

TEST_F(HttpClientTest, ShutdownReleasesWhatEveryDroppedRequestHoldsOnTheMainThread) {
  struct Case {
    const char* name;
    bool standIn;
    const char* path;
    // Brings the request to the state it is dropped in.
    void (*arrange)(HttpClient&, HttpClient::RequestId);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // The empty ones need no step, since the request is in the wanted state right after send.
  const std::array<Case, 4> cases{{
      {"a transfer still running", false, "/slow", [](HttpClient&, HttpClient::RequestId) {}},
      {"an answer waiting for the next frame", false, "/ok",
       [](HttpClient& client, HttpClient::RequestId) { ASSERT_TRUE(client.waitUntilIdle(10s)); }},
      {"a stand-in request never answered", true, "/ok", [](HttpClient&, HttpClient::RequestId) {}},
      {"a stand-in answer waiting for the next frame", true, "/ok",
       [](HttpClient& client, HttpClient::RequestId id) {
         ASSERT_TRUE(client.answer(id, true, "PNG"));
       }},
  }};
  HttpClient& client = HttpClient::instance();
  client.setTimeouts(2000ms, 60000ms);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.setStandIn(c.standIn);
    // A default id stands for no thread, so the comparison below also fails when the capture was
    // not released at all.
    std::thread::id releasedOn;
    int calls = 0;
    {
      // The inner block ends this local pointer before the shutdown. If it lived on, the last copy
      // would be the test's own and releasedOn would still be unset when it is checked.
      auto witness = std::make_shared<DestructionWitness>(&releasedOn);
      const auto id = client.send(
          {server_.url(c.path), [witness, &calls](HttpClient&, const HttpResponse&) { ++calls; }});
      c.arrange(client, id);
    }
    client.shutdown();
    // What the callback holds (a node kept for its download, say) goes before the shutdown
    // returns, since no later frame may come, and only ever on the main thread.
    EXPECT_EQ(releasedOn, mainThread_);
    engine::MainThreadQueue::instance().runPending();
    EXPECT_EQ(calls, 0);
  }
  // The mode belongs to the shared client and would otherwise carry over into later tests that
  // need the network.
  client.setStandIn(false);
}

TEST(HttpClientStandIn, ShutdownDropsAnswersGivenBeforeIt) {
  HttpClient& client = HttpClient::instance();
  client.setStandIn(true);
  int calls = 0;
  const auto id =
      client.send({"http://ads.example/x", [&](HttpClient&, const HttpResponse&) { ++calls; }});
  ASSERT_TRUE(client.answer(id, true, "PNG"));
  client.shutdown();
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientStandIn, RequestsWaitForAnAnswerDeliveredTheNextFrame) {
  HttpClient& client = HttpClient::instance();
  client.setStandIn(true);
  std::vector<std::string> log;
  auto record = [&log](HttpClient&, const HttpResponse& r) {
    log.push_back(r.url + (r.succeeded ? " ok " : " failed ") + std::to_string(r.statusCode) + " " +
                  r.body);
  };
  const auto first = client.send({"http://ads.example/one.png", record});
  const auto second = client.send({"http://ads.example/two.png", record});

  // Lists the requests still without an answer, in the order in which they were sent.
  const auto pending = client.pendingRequests();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].id, first);
  EXPECT_EQ(pending[0].url, "http://ads.example/one.png");
  EXPECT_EQ(pending[1].url, "http://ads.example/two.png");
  EXPECT_EQ(client.inFlight(), 0u) << "nothing goes on the network";

  // Answered in reverse order, so the log can tell that delivery follows the order of the answers
  // and not that of the sends.
  EXPECT_TRUE(client.answer(second, false, "gone", 404));
  // No status is given here; the log below expects 200 for a success without one.
  EXPECT_TRUE(client.answer(first, true, "PNG"));
  EXPECT_FALSE(client.answer(first, true, "again")) << "answered once only";
  // An id with no waiting request is refused by the return value.
  EXPECT_FALSE(client.answer(999, true, ""));
  EXPECT_TRUE(client.pendingRequests().empty());
  EXPECT_TRUE(log.empty()) << "delivered in the next frame, not from answer";

  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"http://ads.example/two.png failed 404 gone",
                                           "http://ads.example/one.png ok 200 PNG"}));
}

// An answer marked as failed, with neither status nor body, must still look like a real failure:
// it gets status 500 and an error text.
TEST(HttpClientStandIn, AFailureWithoutAStatusReportsAServerError) {
  HttpClient& client = HttpClient::instance();
  client.setStandIn(true);
  std::optional<HttpResponse> got;
  const auto id =
      client.send({"http://ads.example/x", [&](HttpClient&, const HttpResponse& r) { got = r; }});
  ASSERT_TRUE(client.answer(id, false, ""));
  engine::MainThreadQueue::instance().runPending();
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->succeeded);
  EXPECT_EQ(got->statusCode, 500);
  EXPECT_FALSE(got->error.empty());
}

}  // namespace
