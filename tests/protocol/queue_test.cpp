/*
 * Tests the queue that sends requests one after another, and the callbacks that handle the
 * replies. A request goes in through a WWWRequest function, frames carry it to the scripted
 * server, and its outcome appears in heard, in the popup or in the prompts' outcomes. The first
 * part covers order, duplicates, time-outs, bad replies and the trace. The tests under the name
 * Errors cover how a refusal passes through a set of callbacks and what follows when its popup is
 * closed.
 */
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_table.h"
#include "protocol/client_context.h"
#include "protocol/packet.h"
#include "scripted_pages.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace std::chrono_literals;

class Queue : public ScriptedPages {
 protected:
  void AskForHearts() { WWWRequest::Requestheart_info(Noting<cs_heart_info_c>("hearts")); }
  void AskForItems() { WWWRequest::Requestitem_info(Noting<cs_item_info_c>("items")); }
  void StartStage() { WWWRequest::Requestgame_start(Noting<cs_game_start_c>("start"), 1, {}); }
};

TEST_F(Queue, SendsOneRequestAtATimeAndDropsOnlyTheTwinOfTheOneInFlight) {
  Serve("cs_heart_info");
  // Byte order marks before and after the JSON, even two in a row, must not make the reply
  // unreadable.
  Serve("cs_item_info", "\xEF\xBB\xBF\xEF\xBB\xBF{}\xEF\xBB\xBF");
  AskForHearts();
  // Puts the hearts request in flight. Only a request like the one in flight is dropped as a twin,
  // so this has to happen before the second call.
  RunFrames();
  EXPECT_TRUE(queue().IsRequest());
  EXPECT_TRUE(prompts->busy);

  AskForHearts();
  AskForItems();
  // Neither of the two item requests is in flight yet, so both are kept and both call back.
  AskForItems();
  const DummyUserinfo other(1234, 0);
  // The same page for another user is a different form and no twin, so it is sent as well.
  WWWRequest::Requestheart_info(std::nullopt, &other);
  EXPECT_THAT(Sent("cs_item_info"), IsEmpty());

  Settle();
  EXPECT_THAT(heard, ElementsAre("hearts", "items", "items"));
  EXPECT_THAT(Sent("cs_heart_info"), ElementsAre("uid=7&ukey=424242", "uid=1234&ukey=0"));
  EXPECT_FALSE(prompts->busy);
}

TEST_F(Queue, AStageStartPushesEverythingElseAside) {
  for (const char* page : {"cs_heart_info", "cs_item_info", "cs_game_start"}) Serve(page);
  AskForHearts();
  AskForItems();
  RunFrames();
  // Interrupts the hearts request in flight and discards the waiting items; neither of them calls
  // back.
  StartStage();
  RunFrames();
  // With the start in flight, a second start and any other request are turned away, which leaves a
  // single start in heard.
  StartStage();
  AskForHearts();
  Settle();
  EXPECT_THAT(heard, ElementsAre("start"));
}

TEST_F(Queue, AStageStartQueuedByACallbackIsSent) {
  Serve("cs_heart_info");
  Serve("cs_game_start");
  // The start is queued while the hearts request is still being finished, and finishing it must
  // not throw the new request away.
  WWWRequest::Requestheart_info(DelegateSet<cs_heart_info_c>::OnlyDataDel([this](const auto&) { StartStage(); }));
  Settle();
  EXPECT_THAT(heard, ElementsAre("start"));
}

TEST_F(Queue, ATimeOutAsksBeforeEachResendAndGivesUpAfterTheSecond) {
  transferPatience = 500ms;
  Script("cs_heart_info", {Reply::Stall()});
  AskForHearts();
  AskForItems();
  // Fifteen seconds of game time are still too few for the time-out popup.
  RunSeconds(15);
  EXPECT_FALSE(prompts->popup);

  for (size_t sends = 1; sends <= 2; ++sends) {
    RunUntilPopup();
    EXPECT_EQ(prompts->popup, "error02");
    EXPECT_FALSE(prompts->busy);
    // Time passes with the popup open, yet the number of sends stays the same: the resend waits
    // until the popup is closed.
    RunSeconds(1);
    EXPECT_EQ(Sent("cs_heart_info").size(), sends);
    prompts->Close();
  }
  // The third time-out follows the second resend. It shows error01, empties the queue together
  // with the waiting items, and quits once closed.
  RunUntilPopup();
  EXPECT_EQ(prompts->popup, "error01");
  EXPECT_THAT(Sent("cs_heart_info"),
              ElementsAre("uid=7&ukey=424242", "uid=7&ukey=424242&repeatcount=1", "uid=7&ukey=424242&repeatcount=2"));
  EXPECT_TRUE(queue().IsIdle());
  prompts->Close();
  EXPECT_THAT(prompts->outcomes, ElementsAre("quit"));
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Queue, AnEndlessRequestOutlastsEveryKindOfTransportTrouble) {
  transferPatience = 1s;
  queue().ClearCallback();
  // Four failures of different kinds come before the good reply, which makes five sends in all.
  Script("cs_item_buy",
         {Reply::Status(500), Reply::Stall(), Reply::CutOff("{    }"), Reply::Status(404), Reply::Ok("{}")});
  WWWRequest::Requestitem_buy(Noting<cs_item_buy_c>("bought"), 3, WWWRequest::kEndless);
  Settle();
  // An endless request marks its repeats with a count that stays at 0, where a limited one counts
  // 1 and 2.
  const std::string form = "uid=7&ukey=424242&shop_idx=3", again = form + "&repeatcount=0";
  EXPECT_THAT(Sent("cs_item_buy"), ElementsAre(form, again, again, again, again));
  EXPECT_THAT(heard, ElementsAre("bought"));
}

TEST_F(Queue, ABadReplyNeverReachesTheSuccessCallbacks) {
  struct Case {
    Reply reply;
    std::string popup;
    // Tells whether closing the popup quits, and whether the item request waiting behind the bad
    // one is still served.
    bool quits, queueGoesOn;
  };
  // The first two never deliver a complete reply and also clear the queue. The others arrive but
  // cannot be used, so the queue goes on. 2147483648 is one more than a 32-bit integer holds, and
  // -1e300 is far below its range.
  const Case cases[] = {
      {Reply::Status(503), "error01", true, false},
      {Reply::CutOff("{    }"), "error01", true, false},
      {Reply::Ok(""), "error01", true, true},
      {Reply::Ok("<html>"), "172", true, true},
      {Reply::Ok("[]"), "172", true, true},
      {Reply::Ok(R"({"heart": "many"})"), "172", true, true},
      {Reply::Ok(R"({"heart": 2147483648})"), "172", true, true},
      {Reply::Ok(R"({"heart": -1e300})"), "172", true, true},
      {Reply::Ok("null"), "2", false, true},
  };
  // An error of -1 counts as success, since the items callback still runs.
  Serve("cs_item_info", R"({"error": -1})");
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.reply.body);
    heard.clear();
    prompts->outcomes.clear();
    Script("cs_heart_info", {expected.reply});
    AskForHearts();
    AskForItems();
    RunUntilPopup();
    EXPECT_EQ(prompts->popup, expected.popup);
    prompts->Close();
    Settle();
    EXPECT_EQ(prompts->outcomes.size(), expected.quits);
    // The flag serves as the length of the list: one "items" if the queue goes on, none otherwise.
    EXPECT_EQ(heard, std::vector<std::string>(expected.queueGoesOn, "items"));
  }
}

TEST_F(Queue, ACallbackThatThrowsDoesNotBlockIt) {
  Serve("cs_heart_info");
  Serve("cs_item_info");
  // The exception is kept for TakeExceptions and the queue moves on to the items.
  WWWRequest::Requestheart_info(
      DelegateSet<cs_heart_info_c>::OnlyDataDel([](const auto&) { throw std::runtime_error("slip"); }));
  AskForItems();
  Settle();
  EXPECT_THAT(TakeExceptions(), ElementsAre("slip"));
  EXPECT_THAT(heard, ElementsAre("items"));
}

TEST_F(Queue, SecretsAreSentButNeverShown) {
  // Has to exist before the request is made, so that it catches all that is logged on the way.
  const Log::Capture log;
  // Text in front and a missing closing brace make the reply unreadable, which causes a report to
  // cs_check_d that quotes it. The masking therefore has to work on raw text and not only on valid
  // JSON.
  Serve("cs_lumio_withdraw", R"(Warning: [zat] => t0ken {"ukey": 555555, "uid": 7)");
  WWWRequest::Requestlumio_withdraw(Noting<cs_lumio_withdraw_c>(""), "p", "i", "t0ken", "guest");
  Settle();
  EXPECT_THAT(Sent("cs_lumio_withdraw"), ElementsAre("uid=7&ukey=424242&playerid=p&idpid=i&zat=t0ken&idpcode=guest"));

  const auto reports = server.Requests("/front_server/cs_check_d.php");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = reports[0].fields.at("code");
  EXPECT_EQ(report, R"(Warning: [zat] => *** {"ukey": ***, "uid": 7)");
  for (const std::string& shown : {log.text(), LumioPlatform::PlatformManager::Instance().strDebug}) {
    EXPECT_THAT(shown, HasSubstr("ukey=***&playerid=p&idpid=i&zat=***&idpcode=guest"));
    for (const char* secret : {"424242", "555555", "t0ken"}) EXPECT_THAT(shown, Not(HasSubstr(secret)));
  }
}

// A long session keeps only the latest of the trace, within its size, however long a line is.
TEST_F(Queue, TheTraceKeepsItsLatestLinesWithinItsSize) {
  // A reference, so it shows the trace as it is after each later call.
  const std::string& trace = LumioPlatform::PlatformManager::Instance().strDebug;
  constexpr size_t kMost = size_t{128} * 1024;
  // Writes about 790,000 bytes, some six times the limit of 131,072.
  for (int line = 0; line < 5000; ++line)
    ClientContext::Trace(Format("line {0} ", line) + std::string(line % 300, '.'));
  EXPECT_GE(trace.size(), kMost / 2);
  // The capacity is checked and not just the size, because a string keeps its memory when it gets
  // shorter.
  EXPECT_LE(trace.capacity(), kMost);
  // Old text is removed up to the start of a line, so no partial line is left at the front.
  EXPECT_THAT(trace, testing::StartsWith("line "));
  EXPECT_THAT(trace, testing::EndsWith("line 4999 " + std::string(4999 % 300, '.') + "\n"));
  // A single line three times as long as the limit is cut as well, and its end is what stays.
  ClientContext::Trace(std::string(3 * kMost, 'x'));
  EXPECT_LE(trace.capacity(), kMost);
  EXPECT_THAT(trace, testing::EndsWith("xx\n"));
}

TEST_F(Queue, ReportsGoPastIt) {
  const DummyUserinfo early(1234, 0);
  WWWRequest::Requestcheck_e(WWWRequest::FTEType::Lumio_End, &early);
  // Max has no report code of its own, so cs_check_d receives a message about it instead of
  // cs_check_e.
  WWWRequest::Requestcheck_e(WWWRequest::FTEType::Max);
  EXPECT_TRUE(queue().IsIdle());
  EXPECT_THAT(Sent("cs_check_e"),
              ElementsAre(testing::MatchesRegex("ukey=0&uid=1234&code=Lumio_End&uuid=.*&check=3&playerid=")));
  EXPECT_THAT(Sent("cs_check_d"), ElementsAre(HasSubstr("code=Not%20Define%20Code%20%3A%20Max")));

  // Even a refused report has to call its end callback.
  Serve("cs_check_d", Refusal(1));
  WWWRequest::Requestcheck_d("queued", nullptr, [this] { heard.push_back("end"); });
  Settle();
  Object::Create("Sender").Add<WWWResponse>().StartRoutine(WWWRequest::WWWEndCheck(
      std::make_shared<cs_review_set_packet>(early), "review", [this] { heard.push_back("checked"); }));
  RunFrames(2);
  EXPECT_THAT(heard, ElementsAre("end", "checked"));
}

using Errors = Queue;

TEST_F(Errors, CallbacksRunInTheirOrder) {
  // Accepts any arguments, so the same helper fits callbacks of every signature.
  const auto note = [this](std::string name) {
    return [this, name = std::move(name)](auto&&...) { heard.push_back(name); };
  };
  auto callbacks = DelegateSet<cs_mailbox_acquire_c>::OnlyDataDel(note("data"));
  // SetCompleteDel replaces the earlier callback, so "replaced" is never heard, while
  // AddCompleteDataDel appends.
  callbacks.SetCompleteDel(note("replaced"));
  callbacks.SetCompleteDel(note("complete"));
  callbacks.AddCompleteDataDel(note("first"));
  callbacks.AddCompleteDataDel(note("second"));
  callbacks.SetErrorDel(note("error"));
  callbacks.AddErrorClassDel(
      [this](const auto* reply) { heard.push_back(reply ? Format("mail {0}", reply->del_seq) : "none"); });
  callbacks.SetErrorStringDel([this](const std::string& text) { heard.push_back(text); });

  Script("cs_mailbox_acquire", {Reply::Ok("{}"), Reply::Ok(R"({"error": 221, "del_seq": 5})"), Reply::Ok("null")});
  // All three are queued before any is in flight, so none is dropped as a twin. The replies are a
  // success, a refusal with a body and an empty result.
  for (int i = 0; i < 3; ++i) WWWRequest::Requestmailbox_acquire(callbacks, 5);
  Settle();
  // Success runs data, the added callbacks in order, then complete. Refusal runs the text, the
  // reply object, then the plain callback. For the null reply the object is a null pointer, noted
  // as none.
  EXPECT_THAT(heard, ElementsAre("data", "first", "second", "complete", "221", "mail 5", "error", "Empty Result",
                                 "none", "error"));
  EXPECT_FALSE(prompts->popup);
}

TEST_F(Errors, WithoutAnErrorCallbackTheBareNameIsShownAndWithoutASetNothing) {
  Serve("cs_heart_info", Refusal(990));
  WWWRequest::Requestheart_info(std::nullopt);
  Settle();
  EXPECT_FALSE(prompts->popup);

  // A set without callbacks is not the same as no set: it shows the error's name, and closing the
  // popup does not quit, although the default handling of code 990 does.
  WWWRequest::Requestheart_info(DelegateSet<cs_heart_info_c>::None());
  Settle();
  EXPECT_EQ(prompts->popup, "ERROR_SVR_OFF");
  prompts->Close();
  EXPECT_THAT(prompts->outcomes, IsEmpty());
}

TEST_F(Errors, EachCodeHasItsFollowUp) {
  const std::pair<int, std::string> cases[] = {{2, "quit"},   {6, "quit"}, {21, "quit"},   {915, "quit"}, {990, "quit"},
                                               {999, "quit"}, {9, "gold"}, {23, "rubies"}, {31, ""},      {983, ""}};
  // The follow-up may start only when the popup is closed. Joining the outcomes turns an empty
  // list into an empty text, which is what 31 and 983 expect.
  for (const auto& [code, outcome] : cases) {
    const BaseProtocolClient reply{code};
    WWWResponse::DefaultErrorParsing(&reply);
    EXPECT_EQ(prompts->popup, std::to_string(code));
    EXPECT_THAT(prompts->outcomes, IsEmpty());
    prompts->Close();
    EXPECT_EQ(Join(std::exchange(prompts->outcomes, {}), ""), outcome) << code;
  }

  // For code 30, closing the first popup opens a second one.
  const BaseProtocolClient full{30};
  WWWResponse::DefaultErrorParsing(&full);
  prompts->Close();
  EXPECT_EQ(prompts->popup, "reward_max");
}

TEST_F(Errors, AStartWithoutHeartsFetchesTheTrueCount) {
  // The client believes in 3 hearts while the server refuses the start. The count is corrected to
  // 0 before the popup is closed, and closing it then leads to the hearts.
  CurrentUser().goodsInfo.SetGoodsCount(eGoodsType::Heart, 3);
  Serve("cs_game_start", Refusal(211));
  Serve("cs_heart_info", R"({"heart": 0, "heart_time": 500})");
  StartStage();
  ASSERT_TRUE(RunUntil([] { return queue().IsIdle(); }));
  EXPECT_EQ(CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Heart), 0);
  prompts->Close();
  EXPECT_THAT(prompts->outcomes, ElementsAre("hearts"));
}

TEST_F(Errors, EveryCodeHasAText) {
  AssetBundleManager::LoadShippedBundles();
  String_Table::Instance().SetStringIndex(1);
  // Walks the whole enum, so a code added without a text in the shipped string table fails here
  // under its name.
  for (const auto code : EnumValues<WWWDefine::ErrorType>()) {
    EXPECT_TRUE(String_Table::Instance().IsKey(std::to_string(static_cast<int>(code)))) << EnumName(code);
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
