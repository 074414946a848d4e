/*
 * Takes gifts and friends' mail out of the mailbox screen and compares three views of the result:
 * what the screen shows, what the game's user data holds and what the server's account holds. Mail
 * is first put into the server's account, then requested again so that the game hears of it, and
 * only then is the screen opened. Two further cases draw the mailbox and measure the picture or a
 * label.
 */
#include "engine/render/screenshot.h"
#include "engine/scene/screen.h"
#include "features/mail/mail_list.h"
#include "features/social_fixture.h"
#include "protocol/www_request.h"

namespace Tumbleroo::OutGame {
namespace {

using Server::MailMessage;

class MailTest : public SocialFixture {
 protected:
  /// Opens a mailbox that holds just these gifts, the last on top.
  void OpenWith(const std::vector<Server::Amount>& gifts) {
    // Arranging changes only the server's account. The game learns of it through the request
    // below, whose answer must have settled before the mailbox is opened, or the rows would be
    // built from the old mail.
    server().Arrange(Account().uid, [&](Server::Player& player) {
      player.account().mailbox.clear();
      for (const Server::Amount& gift : gifts) player.Deliver({MailMessage::Welcome, gift});
    });
    WWWRequest::Requestmailbox_info(DelegateSet<cs_mailbox_info_c>::ErrorNDataDel(&UserInfoManager::SetMailInfo));
    Settle();
    Press("Mail");
  }
  // Element 000 is the top row. A gift that is taken leaves the list and the next one moves up to
  // 000, so repeated calls work through the mailbox, while a refused gift stays on top.
  void TakeTop() { Press("MailScrollViewElement_000/Take"); }
};

TEST_F(MailTest, GiftsAreTakenUpToTheGoodsLimits) {
  LogIn("guest", [](Server::Player& player) { player.SetCount(eGoodsType::Heart, 0, 13); });
  const int gold = Held(eGoodsType::Gold);
  OpenWith({{eGoodsType::Heart, 0, 1}, {eGoodsType::Heart, 0, 2}, {eGoodsType::Gold, 0, 1500}});
  EXPECT_THAT(Texts(), Contains("+1,500"));
  // The top two go through: first the 1,500 gold, then the two hearts, which bring 13 to 15. Each
  // shows a popup that has to be closed before the next row can be pressed.
  for (int i = 0; i < 2; ++i) {
    TakeTop();
    EXPECT_EQ(Screens().PopupKind(), Popup::POP_ItemGet);
    Back();
  }
  // One more heart would make 16. The take is refused with a message, and the mail stays both in
  // the tab's count and on the server.
  TakeTop();
  Dismiss("reward_max");
  EXPECT_EQ(TextOf("GiftTab/Count"), "1");
  EXPECT_EQ(Held(eGoodsType::Gold), gold + 1500);
  EXPECT_EQ(Held(eGoodsType::Heart), 15);
  EXPECT_EQ(Account().currencies[eGoodsType::Heart], 15);
  EXPECT_EQ(Account().mailbox.size(), 1u);
}

TEST_F(MailTest, TheMailboxComesBackAfterACharacterAPieceOrAnItem) {
  constexpr int kLily = 209101, kBram = 203101, kBooster = 120040;
  LogIn();
  OpenWith(
      {{eGoodsType::Item, kBooster, 2}, {eGoodsType::CharacterPiece, kBram, 1}, {eGoodsType::Character, kLily, 1}});
  // Read before anything is taken, as the last check expects exactly two more. The new account
  // must already hold this item, since its entry is dereferenced here.
  const int boosters = UserInfoManager::Instance()->GetItemInfo(kBooster)->vol;
  // The gifts come off in reverse order of delivery: the character, then the piece, then the item,
  // which is shown without leaving the mailbox.
  for (const Sub presenter : {Sub::SU_CharacterGet, Sub::SU_CharacterPuzzle, Sub::SU_Mail}) {
    TakeTop();
    EXPECT_EQ(Screens().SubKind(), presenter);
    driver().RunSeconds(6);
    // A presentation may leave a popup, a screen or both in front of the mailbox, so Back is
    // pressed until neither is left, at most twice. The assertion after it ends the test if the
    // mailbox did not return.
    for (int screens = 0; screens < 2 && (Screens().CurPopUpUI_ || Screens().SubKind() != Sub::SU_Mail); ++screens)
      Back();
    ASSERT_EQ(Screens().SubKind(), Sub::SU_Mail);
  }
  EXPECT_TRUE(UserInfoManager::Instance()->IsHaveMIDX(kLily));
  EXPECT_TRUE(CurrentUser().characterPuzzleInfo.SearchCharInfoFromIdx(kBram));
  EXPECT_EQ(UserInfoManager::Instance()->GetItemInfo(kBooster)->vol, boosters + 2);
  EXPECT_TRUE(Account().mailbox.empty());
  Back();
  EXPECT_EQ(Screens().SubKind(), Sub::None);
}

// While the first gift still runs, the second is refused and stays on top. After an hour the first
// has run out, and the same row can be taken.
TEST_F(MailTest, UnlimitedHeartsAreTakenOneAtATime) {
  LogIn();
  OpenWith({{eGoodsType::InfiniteHeart, 0, 30}, {eGoodsType::InfiniteHeart, 0, 30}});
  TakeTop();
  Back();
  EXPECT_FALSE(CurrentUser().goodsInfo.IsUnlimitHeartTimeEnd());
  TakeTop();
  Dismiss("heart_max_limit");

  driver().Skip(3600);
  TakeTop();
  Back();
  EXPECT_TRUE(Part("NoGifts").IsActive());
  // The text for an empty list belongs to the selected tab: this one stays hidden although there
  // is no friend mail either.
  EXPECT_FALSE(Part("NoFriendMail").IsActive());
  EXPECT_FALSE(Part("GiftTab/Badge").IsActive());
}

TEST_F(MailTest, AnExpiryUpdatesTheBadgesAndLeavesTheSelectedTabAlone) {
  LogIn();
  OpenWith({{eGoodsType::Gold, 0, 1}});
  Press("FriendTab");
  // end_date serves here as the seconds that are left, so one second more puts the gift past its
  // end.
  driver().Skip(CurrentUser().mailInfo.giftMailList().front()->recievedInfo_.end_date + 1);
  Settle();
  EXPECT_FALSE(Part("GiftTab/Badge").IsActive());
  EXPECT_FALSE(Part("NoGifts").IsActive());
  EXPECT_TRUE(Part("NoFriendMail").IsActive());

  // Any row will do, as only its formatting is asked. The two largest units are shown: 27 hours
  // give 1d 3h, 7,500 seconds give 02h 05m and 69 seconds give 01m 09s. Days and the hours beside
  // them are not padded.
  const auto& row = *Part("Gifts").GetInChildren<uMailScrollViewElementBase>();
  EXPECT_EQ(row.GetRemainTimeText({int64_t{27} * 3600}), "1d 3h");
  EXPECT_EQ(row.GetRemainTimeText({2 * 3600 + 300}), "02h 05m");
  EXPECT_EQ(row.GetRemainTimeText({69}), "01m 09s");
}

TEST_F(MailTest, MailThatWasTakenAlreadyLeavesWithoutAnError) {
  LogIn();
  OpenWith({{eGoodsType::Gold, 0, 1}});
  // The server's mailbox is emptied behind the game's back, so the row that is still on screen
  // stands for mail that no longer exists. Taking it must only remove the row.
  server().Arrange(Account().uid, [](Server::Player& player) { player.account().mailbox.clear(); });
  TakeTop();
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_TRUE(Part("NoGifts").IsActive());
}

// A popup's dimmer darkens the room above and below the game as it darkens the game, rather than leaving the map's
// soft copy bright around a dark frame.
TEST_F(MailTest, APopupDarkensTheRoomBesideTheGame) {
  LogIn();
  // A 720 by 1280 frame scaled to 150 wide is about 267 high, which leaves some 66 of the 400 rows
  // on either side. The 40 rows that bandLight reads lie within that band.
  engine::Screen::SetWindowPixels({150, 400});
  driver().RunSeconds(0.5);
  const auto bandLight = [] {
    const engine::Bitmap shot = engine::TakeScreenshot();
    int64_t sum = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const uint32_t pixel = shot.at(x, y);
        sum += (pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff);
      }
    }
    // The mean over the band of red, green and blue added together, so it ranges from 0 to 765,
    // not to 255.
    return sum / (int64_t{40} * shot.width);
  };
  const int64_t open = bandLight();
  Press("Mail");
  driver().RunSeconds(1);
  const int64_t behind = bandLight();
  // The window size is not part of the test object, so it is put back for whatever runs next.
  engine::Screen::SetWindowPixels({720, 1280});
  EXPECT_GT(open, 60) << "the map's soft copy fills the band";
  EXPECT_LT(behind, open / 2) << "the band is dimmed with the game";
}

// Another player's name is drawn in the victim's mailbox, whatever marks it stacks: within the glyph pages, and
// within the name's row.
TEST_F(MailTest, ANameOfStackedMarksIsDrawnWithinItsRow) {
  std::string name = "Z";
  for (int i = 0; i < 500; ++i) name += "\u0301";
  LogIn();
  server().Arrange(Account().uid, [&](Server::Player& player) {
    player.account().mailbox.clear();
    player.Deliver(
        {.message = MailMessage::HeartGift, .goods = {eGoodsType::Heart, 0, 1}, .senderUid = 2, .senderName = name});
  });
  WWWRequest::Requestmailbox_info(DelegateSet<cs_mailbox_info_c>::ErrorNDataDel(&UserInfoManager::SetMailInfo));
  Settle();
  Press("Mail");
  Press("FriendTab");
  // The screenshot forces the frame to be drawn, and with it the name's glyphs; a failure there
  // would surface here, before the label is measured.
  EXPECT_GT(engine::TakeScreenshot().width, 0);
  const auto& message = Part("FromFriends/MailScrollViewElement_000/Message").Require<engine::Label>();
  EXPECT_THAT(message.PlainText(), HasSubstr("Z"));
  EXPECT_LE(message.PrintedSize().y, message.size.y);
}

TEST_F(MailTest, AcceptingARequestSendsAHeart) {
  LogIn("lumio");
  Press("Mail");
  Press("FriendTab");
  // A reference to the game's own list, which shrinks when the mail is taken. The size therefore
  // has to be copied before the press.
  const auto& mail = CurrentUser().mailInfo.friendMailList();
  const size_t before = mail.size();
  const auto request = std::ranges::find(mail, 805, [](const auto& one) { return one->recievedInfo_.msg_idx; });
  ASSERT_NE(request, mail.end());
  // Rows are named by their place in the list, in three digits: the fifth mail is element 004. The
  // place is worked out before the press, as taking the mail changes the list.
  Press(Format("FromFriends/MailScrollViewElement_{0:000}/Take", request - mail.begin()));
  Dismiss("heart_request_send01");
  EXPECT_EQ(mail.size(), before - 1);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
