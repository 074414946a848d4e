/*
 * Gives friends picture addresses that cannot yield a picture and shows those friends in the
 * mailbox and in the ranking. A scripted web server plays the endless and the slow download and
 * counts the requests. The checks are that the default picture appears, that the screen still
 * answers while a download runs, and that the memory of the process hardly grows.
 */
#include <fstream>

#include "features/social_fixture.h"
#include "features/stage_ready/ranking_list.h"
#include "foundation/resources/resource_manager.h"
#include "protocol/www_request.h"
#include "screens/widgets/icons.h"
#include "startup/stage_manager.h"
#include "support/scripted_server.h"

namespace Tumbleroo::OutGame {
namespace {

using Reply = test_support::ScriptedServer::Reply;

// Takes the memory resident now from the line "VmRSS:" of the process status on Linux. stol skips
// the blanks after the label and stops before the unit, so the result is in kilobytes. Without
// that file or line it is 0.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// Another player's picture is whatever address a lying server hands on: it may name the victim's own files, a
// download without end, or one that never finishes.
class PicturesTest : public SocialFixture {
 protected:
  /// Mail from the first friends, each of whom has one of `addresses` as picture, as the game hears of them.
  void ArrangeFriendsWith(const std::vector<std::string>& addresses) {
    const auto& friends = CurrentUser().GameFriendInfo.GetFriends();
    ASSERT_GE(friends.size(), addresses.size());
    server().Arrange(Account().uid, [&](Server::Player& player) {
      player.account().mailbox.clear();
      for (size_t i = 0; i < addresses.size(); ++i) {
        player.Deliver({Server::MailMessage::HeartGift,
                        {eGoodsType::Heart, 0, 1},
                        "",
                        friends[i]->f_uidx,
                        friends[i]->fb_name,
                        ""});
      }
    });
    WWWRequest::Requestmailbox_info(DelegateSet<cs_mailbox_info_c>::ErrorNDataDel(&UserInfoManager::SetMailInfo));
    Settle();
    // The addresses are written after the answer has settled, which would otherwise replace them.
    // Friend and mail each keep their own copy, the friend for the ranking and the mail for the
    // mailbox, so both are changed, matched by the friend's uid.
    for (size_t i = 0; i < addresses.size(); ++i) {
      friends[i]->fb_pic_url = addresses[i];
      for (const auto& mail : CurrentUser().mailInfo.friendMailList()) {
        if (mail->fuidx() == friends[i]->f_uidx) mail->recievedInfo_.fb_pic_url = addresses[i];
      }
    }
    // The map has shown these friends already, with the pictures that they had then.
    ResourceManager::Instance->ClearAllTexture();
  }

  // Constructed with the fixture, so its addresses are valid before the login and its request log
  // covers the whole test.
  test_support::ScriptedServer web;
};

TEST_F(PicturesTest, HostilePicturesShowTheDefaultWithoutHoldingUpTheGameOrFillingItsMemory) {
  // One gibibyte, far beyond what the memory check at the end allows.
  web.Script("/huge", {Reply::Huge(size_t{1} << 30, false)});
  // The body is exactly as long as the size limit permits, so it is the time limit that has to end
  // this download.
  web.Script("/slow", {Reply::Trickle(std::string(kPlayerPictureLimits.fetch.maxBytes, 'x'))});
  LogIn("lumio");
  const std::vector<std::string> addresses = {"file:///dev/zero", "file:///etc/passwd", web.Url("/huge"),
                                              web.Url("/slow")};
  ArrangeFriendsWith(addresses);
  // Measured after the login and the clearing of the textures, so that only what the pictures add
  // is counted.
  const long before = ResidentKilobytes();
  const Image fallback = ResourceManager::Instance->LoadDefaultPicture();

  Press("Mail");
  Press("FriendTab");
  // The icons are kept as pointers while the tabs change and are looked at again once the
  // downloads have ended. Inactive ones are left out, as they show no sender.
  std::vector<const uIcon*> senders;
  for (const uIcon* icon : Part("FromFriends").GetAllInChildren<uIcon>()) {
    if (icon->object().IsActive()) senders.push_back(icon);
  }
  ASSERT_EQ(senders.size(), addresses.size());
  // The slow one is still coming in, and the screen answers.
  ASSERT_EQ(web.Requests("/slow").size(), 1u);
  Press("GiftTab");
  EXPECT_TRUE(Part("NoGifts").IsActive());
  Press("FriendTab");
  EXPECT_FALSE(Part("NoFriendMail").IsActive());

  // The slow download began when the tab was first opened, so a full time limit from here, plus a
  // second, is sure to be past its end.
  driver().RunSeconds(kPlayerPictureLimits.fetch.maxSeconds + 1);
  for (const uIcon* icon : senders) EXPECT_EQ(icon->texture_->sprite, fallback);
  Back();

  StageManager::Instance()->OnSelectStage(1);
  Settle();
  size_t ranked = 0;
  for (const uRankingElement* row : Part("Rows").GetAllInChildren<uRankingElement>()) {
    const std::string& name = row->object().Find("Name")->Require<Label>().text;
    const auto& friends = CurrentUser().GameFriendInfo.GetFriends();
    const auto known = std::ranges::find_if(friends, [&](const auto& one) { return one->fb_name == name; });
    // Only visible rows of friends with one of the four addresses count. The missing friend is
    // ruled out before its entry is read, and the count makes sure that at least one row was
    // really compared.
    if (!row->object().IsActive() || known == friends.end() || std::ranges::count(addresses, (*known)->fb_pic_url) == 0)
      continue;
    ++ranked;
    EXPECT_EQ(row->object().Find("Picture")->Require<Sprite>().sprite, fallback) << name;
  }
  EXPECT_GT(ranked, 0u);
  // 64 MiB, a sixteenth of the huge reply: holding even a small part of it would show.
  EXPECT_LT(ResidentKilobytes() - before, 64L * 1024);
  // The ranking comes after the mailbox and asks for nothing again: a picture that failed is not
  // fetched a second time.
  EXPECT_EQ(web.Requests("/huge").size(), 1u);
  EXPECT_EQ(web.Requests("/slow").size(), 1u);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
