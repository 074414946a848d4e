#include "engine/render/screenshot.h"
#include "features/social_fixture.h"
#include "protocol/www_request.h"
#include "screens/framework/open_options.h"
#include "startup/stage_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using Server::MailMessage;

/// What another player or a lying server may call someone: every script, every length, and code points that are no
/// letter at all.
std::vector<std::string> HostileNames() {
  std::string marks = "Z";
  for (int i = 0; i < 500; ++i) marks += "\u0301";
  std::string joiners = "\U0001F469";
  for (int i = 0; i < 1000; ++i) joiners += "\u200d\U0001F469";
  std::string turns;
  for (int i = 0; i < 300; ++i) turns += "\u202e\u2067\u200f\u061c";
  turns += "end";
  std::string mixed;
  for (const char* part : {"Ana", "שלום", "سلام", "नमस्ते", "สวัสดี", "漢字", "한글", "かな"}) mixed += part;
  std::string nul = "Nul";
  nul += '\0';
  nul += "After";
  return {
      marks,
      joiners,
      turns,
      mixed,
      std::string(10000, 'W'),
      [] {
        std::string hebrew;
        for (int i = 0; i < 5000; ++i) hebrew += "ש";
        return hebrew;
      }(),
      "Ctl\x01\x07\x1b[31m\t\n\rEnd",
      // Broken UTF-8: a lone continuation byte, a cut sequence, and an encoded surrogate half.
      "Bad\x80\xff\xe2\x82\xed\xa0\x80",
      nul,
      "\u0651\u0651\u0651\u064b\u064b",
      "\ufeff\ufffe\U0010ffff\U000e0001",
      "",
  };
}

// Names are drawn wherever the game shows them, without an exception, within what the pages hold, and each within
// the box of its label.
class HostileNamesTest : public SocialFixture {
 protected:
  /// Draws the frame and checks every label of the front-most screen that shows one of `names`. How many did.
  size_t ExpectDrawnWithinTheirBoxes(const std::vector<std::string>& names, std::string_view where) {
    EXPECT_GT(engine::TakeScreenshot().width, 0) << where;
    const Object& screen = Screens().CurPopUpUI_ ? Screens().CurPopUpUI_->object() : Screens().CurSubUI_->object();
    size_t shown = 0;
    for (const Label* label : screen.GetAllInChildren<Label>()) {
      if (!label->object().IsActive()) continue;
      const auto named = std::ranges::find_if(names, [&](const std::string& name) {
        return name.size() > 2 && label->text.find(name) != std::string::npos;
      });
      if (named == names.end()) continue;
      ++shown;
      const Vec2 printed = label->PrintedSize();
      EXPECT_LE(printed.y, label->ActualSize().y + 1) << where << ": " << label->object().name << " " << named->size();
      EXPECT_LE(printed.x, label->ActualSize().x + 1) << where << ": " << label->object().name << " " << named->size();
    }
    return shown;
  }
};

TEST_F(HostileNamesTest, AreDrawnInTheMailboxTheFriendsListTheRankingAndTheProfile) {
  LogIn("lumio");
  const std::vector<std::string> all = HostileNames();
  const auto& friends = CurrentUser().GameFriendInfo.GetFriends();
  ASSERT_GE(friends.size(), 2u);
  for (size_t first = 0; first < all.size(); first += friends.size()) {
    const std::vector<std::string> names(
        all.begin() + static_cast<ptrdiff_t>(first),
        all.begin() + static_cast<ptrdiff_t>(std::min(all.size(), first + friends.size())));
    server().Arrange(Account().uid, [&](Server::Player& player) {
      player.account().mailbox.clear();
      for (size_t i = 0; i < names.size(); ++i) {
        player.Deliver({.message = MailMessage::HeartGift,
                        .goods = {eGoodsType::Heart, 0, 1},
                        .senderUid = friends[i]->f_uidx,
                        .senderName = names[i]});
      }
    });
    WWWRequest::Requestmailbox_info(DelegateSet<cs_mailbox_info_c>::ErrorNDataDel(&UserInfoManager::SetMailInfo));
    Settle();
    for (size_t i = 0; i < names.size(); ++i) friends[i]->fb_name = names[i];

    Press("Mail");
    Press("FriendTab");
    EXPECT_GT(ExpectDrawnWithinTheirBoxes(names, "mailbox"), 0u);
    Back();

    Press("Friends");
    Press("SendTab");
    EXPECT_GT(ExpectDrawnWithinTheirBoxes(names, "friends"), 0u);
    Back();

    StageManager::Instance()->OnSelectStage(1);
    Settle();
    EXPECT_GT(ExpectDrawnWithinTheirBoxes(names, "ranking"), 0u);
    Back();

    const auto option = std::make_shared<UserInfoUIOpenOption>();
    option->uid_ = friends.front()->f_uidx;
    Open(Sub::SU_UserInfo, option);
    ExpectDrawnWithinTheirBoxes(names, "profile");
    Back();
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
