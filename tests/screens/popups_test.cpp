/*
 * Drives the popup layer with callbacks that write into the journal, answers by click or back key,
 * and compares the journal, so that the order and the number of calls are checked together.
 * TakeJournal empties the journal between steps, whereas reading the field directly keeps the
 * earlier entries. Blank screens stand in where a test needs no more than the opening and closing.
 */
#include "platform/local_platform.h"
#include "screens_fixture.h"

namespace Tumbleroo::OutGame {
namespace {

class Popups : public ScreensFixture {
 protected:
  // The name becomes the "Message" text, which tells which question is in front, and also the
  // start of the journal entry, which tells how it was answered.
  auto Ask(const std::string& name) {
    return Screens().OpenPopUpUI(Popup::POP_TwoBtn,
                                 std::make_shared<popTwoBtnData>("", name, Note(name + " yes"), Note(name + " no")));
  }
  auto Tell(const std::string& name, const std::string& button = "") {
    return Screens().OpenPopUpUI(Popup::POP_OneBtn, std::make_shared<popOneBtnData>("", name, Note(name), button));
  }
};

TEST_F(Popups, TheFirstPressDecidesAndRunsOnce) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Confirm", "Cancel", "q yes"}, {"Cancel", "Confirm", "q no"}, {"Confirm", "Confirm", "q yes"}};
  for (const auto& [first, second, outcome] : cases) {
    Ask("q")->onClosed_ = Note("closed");
    Click(first);
    // After two frames the popup is still closing, so the second click reaches its button again.
    // Neither that click nor the back key may add an entry.
    RunFrames(2);
    Click(second);
    Back();
    EXPECT_THAT(TakeJournal(), ElementsAre("closed", outcome));
  }
}

TEST_F(Popups, AQuestionOpenedDuringOrByTheCloseStaysOpenUnanswered) {
  Ask("first");
  Click("Confirm");
  RunFrames(2);
  // This question arrives while the first is still closing, and its own close asks another. Each
  // must survive the close that it overlaps.
  Ask("second")->onClosed_ = [&] { Ask("third"); };
  Wait();
  EXPECT_THAT(TakeJournal(), ElementsAre("first yes"));
  Back();
  EXPECT_THAT(TakeJournal(), ElementsAre("second no"));
  EXPECT_EQ(TextOf("Message"), "third");
}

TEST_F(Popups, AnOverwrittenOrCoveredMessageStillRunsItsActionOnce) {
  Tell("reward", "Take");
  Ask("q");
  Back();
  EXPECT_EQ(TextOf("Confirm/Label"), "Take");
  // This message takes over the popup that shows the reward, and its button falls back to "OK".
  // The reward's action is still owed and runs when the message is closed.
  Screens().SimpleOneBtnPopUp("", "resumed");
  EXPECT_EQ(TextOf("Confirm/Label"), "OK");
  Back();
  EXPECT_THAT(TakeJournal(), ElementsAre("q no", "reward"));

  Tell("dropped");
  // Closing by code is no answer: the action of "dropped" stays unrun and must not slip into the
  // next message.
  Screens().ClosePopUpUI();
  Tell("next");
  Back();
  EXPECT_THAT(journal, ElementsAre("next"));
}

TEST_F(Popups, RewardsShowTheFirstThingAndAlwaysGoOn) {
  // With nothing to show there is no popup to wait for, so the callback runs within the call.
  Screens().CheckAllTypesRewardAndShowGetPopup({}, {}, {}, Note("nothing"));
  EXPECT_THAT(TakeJournal(), ElementsAre("nothing"));

  Screens().ItemGetPopUp(eGoodsType::Gold, 0, 1500, nullptr, "Attendance");
  EXPECT_EQ(TextOf("Amount"), "+1,500");
  const std::string withoutMail = TextOf("Description");
  Back();

  mail_box_info mail;
  mail.goods_type = static_cast<int>(eGoodsType::Gold);
  mail.goods_vol = 1500;
  Screens().CheckAllTypesRewardAndShowGetPopup({}, {mail}, {}, Note("mail"));
  EXPECT_EQ(TextOf("Title"), "Reward!");
  EXPECT_THAT(TextOf("Description"), testing::StartsWith(withoutMail + "\n"));
  Back();
  EXPECT_THAT(journal, ElementsAre("mail"));
}

TEST_F(Popups, APieceGainPlaysItsPuzzleAndThenItsReward) {
  Blank(Sub::SU_CharacterPuzzle);
  char_piece piece;
  piece.char_midx = 203101;
  piece.piece = "1000";
  CurrentUser().characterPuzzleInfo.UpdatePuzzleInfos({piece}, 0, false);
  Screens().CheckAllTypesRewardAndShowGetPopup({}, {}, {char_info()}, Note("end"));
  // The first back key ends the puzzle screen and leads to the reward popup; the second closes
  // that, and the callback comes last.
  Back();
  EXPECT_EQ(TextOf("Amount"), "+1");
  Back();
  EXPECT_THAT(journal, ElementsAre("open SU_CharacterPuzzle", "close SU_CharacterPuzzle", "end"));
}

TEST_F(Popups, ServerNotices) {
  Blank(Sub::SU_ImageNotice);
  const auto show = [&](int type) {
    notice_list notice;
    notice.msg_type = type;
    notice.link_url = "https://tumbleroo.example/new";
    Screens().OpenServerNoticePopup(&notice, false, Note("on"));
    Back();
    return TakeJournal();
  };
  EXPECT_THAT(show(11), ElementsAre("on"));
  EXPECT_TRUE(CurrentUser().noticeInfo_.isNoticeAlreadyShown(11));
  EXPECT_THAT(show(21), ElementsAre("on")) << "an offer that cannot be bought";
  EXPECT_THAT(show(12), ElementsAre("open SU_ImageNotice", "close SU_ImageNotice", "on"));
  CurrentUser().noticeInfo_.SetShownNotice(12);
  EXPECT_THAT(show(12), IsEmpty());
  EXPECT_THAT(show(4), ElementsAre("on"));
  // Each notice carried the link, so a single entry proves that just one of those shown so far
  // opened it.
  EXPECT_THAT(platform::LocalPlatform::Current().outbox, ElementsAre("open https://tumbleroo.example/new"));
  EXPECT_FALSE(Application::Current().quitRequested);
  show(5);
  EXPECT_TRUE(Application::Current().quitRequested);
}

TEST_F(Popups, TooFewGoodsLeadToTheirShop) {
  Blank(Popup::POP_HeartCharge);
  CurrentUser().goodsInfo.SetGoodsCount(eGoodsType::Heart, 1);
  // One heart covers a need of 1 but not of 2, and the shortfall opens the question whose Confirm
  // leads to the shop.
  EXPECT_TRUE(Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType::Heart, 1));
  EXPECT_FALSE(Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType::Heart, 2));
  Click("Confirm");
  Wait();
  EXPECT_EQ(Screens().PopupKind(), Popup::POP_HeartCharge);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
