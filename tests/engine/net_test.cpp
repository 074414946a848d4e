/*
 * Checks web requests and the form encoding against a scripted server that each test gets anew
 * from the fixture. A request shows its outcome only once the network has been given a turn, by a
 * frame, a sleep or an explicit update, so the tests do one of these before they read a body or an
 * error.
 */
#include "engine/io/files.h"
#include "engine/net/network.h"
#include "engine/net/web_request.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Pair;
using Reply = test_support::ScriptedServer::Reply;

class NetTest : public test_support::EngineTest {
 protected:
  test_support::ScriptedServer server;
};

TEST_F(NetTest, AFormIsPostedInOrderAndAnsweredOnTheNextFrame) {
  server.Serve("/page", "reply");
  WebForm form;
  form.AddField("uid", 42);
  form.AddField("nick", "a&b=c+d 별");
  const WebRequest request = WebRequest::Post(server.Url("/page"), form);
  EXPECT_FALSE(request.IsDone());
  RunFrames();
  EXPECT_EQ(request.body(), "reply");
  const auto received = server.Requests().at(0);
  // The order of adding shows only in the raw body, where uid comes first; the server's decoded
  // fields list nick before uid.
  EXPECT_TRUE(received.body.starts_with("uid=42&nick="));
  EXPECT_THAT(received.fields, ElementsAre(Pair("nick", "a&b=c+d 별"), Pair("uid", "42")));
}

// What the game encodes, the server decodes to the same fields; and what other clients write is read as they mean it.
TEST(WebFormTest, ADecodedFormIsTheEncodedOneAndOtherClientsSpellingsAreRead) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  WebForm form;
  form.AddField("uid", 42);
  // The literal %41 must come back as these three characters and not as "A", so the percent sign
  // itself has to be encoded.
  form.AddField("nick", "a&b=c+d %41 별");
  form.AddField("", "");
  form.AddField("nick", everyByte);
  form.AddField("empty", "");
  EXPECT_EQ(WebForm::Decode(form.Encode()), form);

  const struct {
    // Empty pieces between ampersands are skipped, a piece without "=" is a name with an empty
    // value, and only the first "=" splits, so "b==" gives "=". A broken escape stays as written:
    // in "%%41" the first percent sign has no two hex digits after it and is kept, then %41
    // becomes "A".
    std::string_view body;
    std::vector<WebForm::Field> fields;
  } kCases[] = {
      {"a=x+y&b=%7e%7E", {{"a", "x y"}, {"b", "~~"}}},
      {"&&a&=v&b==", {{"a", ""}, {"", "v"}, {"b", "="}}},
      {"a=%&b=%4&c=%zz&d=%%41", {{"a", "%"}, {"b", "%4"}, {"c", "%zz"}, {"d", "%A"}}},
      {"n%61me=1", {{"name", "1"}}},
      {"", {}},
  };
  for (const auto& [body, fields] : kCases) EXPECT_EQ(WebForm::Decode(body).fields(), fields) << body;
}

TEST_F(NetTest, EveryFailureEndsWithAnErrorAndNoBody) {
  server.Script("/broken", {Reply::Status(500)});
  server.Script("/cut", {Reply::CutOff("half of this arrives")});
  for (const std::string& url : {server.Url("/broken"), server.Url("/cut"), server.Url("/unknown"),
                                 std::string("http://127.0.0.1:1/"), std::string("ftp://127.0.0.1/"), std::string(),
                                 "file://" + (home.path() / "missing").string(), "file://" + home.path().string()}) {
    const WebRequest request = WebRequest::Get(url);
    RunFrames();
    EXPECT_TRUE(request.IsDone()) << url;
    EXPECT_NE(request.error(), "") << url;
    // Matters most for the reply that is cut off: the half that did arrive must not pass for a
    // body.
    EXPECT_EQ(request.body(), "") << url;
  }
}

TEST_F(NetTest, AnAddressFromAReplyIsFetchedOnlyOverTheWebAndWithinItsLimits) {
  transferPatience = 100ms;
  constexpr FetchLimits kLimits{.maxBytes = 4096, .maxSeconds = 5};
  constexpr size_t kGigabyte = size_t{1} << 30;
  server.Serve("/small", "a picture");
  server.Script("/announced", {Reply::Huge(kGigabyte, true)});
  server.Script("/unannounced", {Reply::Huge(kGigabyte, false)});
  // The body is exactly as long as maxBytes allows, so only the time limit can end this request.
  server.Script("/slow", {Reply::Trickle(std::string(kLimits.maxBytes, 'x'))});

  const WebRequest small = WebRequest::GetFromWeb(server.Url("/small"), kLimits);
  const WebRequest slow = WebRequest::GetFromWeb(server.Url("/slow"), kLimits);
  const std::vector<std::string> refused = {
      "file:///dev/zero",       "file:///etc/passwd",      "FILE:///etc/passwd", "/etc/passwd", "ftp://127.0.0.1/", "",
      server.Url("/announced"), server.Url("/unannounced")};
  for (const std::string& url : refused) {
    const WebRequest request = WebRequest::GetFromWeb(url, kLimits);
    RunFrames(2);
    EXPECT_TRUE(request.IsDone()) << url;
    EXPECT_NE(request.error(), "") << url;
    EXPECT_EQ(request.body(), "") << url;
  }
  EXPECT_EQ(small.body(), "a picture");

  EXPECT_FALSE(slow.IsDone());
  RunSeconds(kLimits.maxSeconds);
  EXPECT_TRUE(slow.IsDone());
  EXPECT_NE(slow.error(), "");
  // Running out of time must not lead to a second try.
  EXPECT_LT(server.Requests("/slow").size(), 2u);
}

TEST_F(NetTest, OnlyADetachedRequestOutlivesItsOwner) {
  // The returned request is destroyed at the end of the statement, before a frame has run, and so
  // never reaches the server.
  std::ignore = WebRequest::Get(server.Url("/dropped"));
  WebRequest::Get(server.Url("/report")).Detach();
  RunFrames();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/report");
}

// The window sleeps between frames this way, so that an answer that comes meanwhile is there when the next frame looks.
TEST_F(NetTest, AnAnswerThatComesDuringASleepIsTakenInWithoutAFrame) {
  server.Serve("/page", "reply");
  const WebRequest request = WebRequest::Get(server.Url("/page"));
  // Sleeps of a tenth of a second with no frame between them, as many as a busy machine needs.
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
    const auto until = std::chrono::steady_clock::now() + 100ms;
    Network::SleepUntil(until);
    EXPECT_GE(std::chrono::steady_clock::now(), until);
  }
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.body(), "reply");
}

TEST_F(NetTest, AStalledTransferIsWaitedForOnceAndFailsInGameTime) {
  server.Script("/slow", {Reply::StallHalfway(std::string(1000, 'x'))});
  const WebRequest request = WebRequest::Get(server.Url("/slow"));
  EXPECT_FALSE(Network::WaitForTransfers(20ms));
  // This would last up to an hour if the stalled transfer were waited for again; having used up
  // its wait above, it no longer counts.
  EXPECT_TRUE(Network::WaitForTransfers(1h));
  while (request.progress() < 0.5f && !request.IsDone()) Network::Update(0);
  // Half of the 1000 bytes are in. The updates that got here passed 0 seconds, so they used up
  // none of the idle limit tested next.
  EXPECT_EQ(request.progress(), 0.5f);

  RunSeconds(Network::kIdleLimitSeconds - 1);
  EXPECT_FALSE(request.IsDone());
  RunSeconds(2);
  EXPECT_NE(request.error(), "");
}

}  // namespace
}  // namespace engine
