#pragma once

#include "drive/menu_commands.h"
#include "foundation/text/string_local_util.h"
#include "protocol/packets/elements.h"
#include "screens/outgame_ui_manager.h"
#include "server/rules/player.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {

using Server::Fault;
using Server::Player;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::Not;

/// The whole game with a player who is past the first run.
class PlayerTest : public test_support::GameTest {
 protected:
  using Sub = eOutGameSubUIType;
  using Popup = eOutGamePopUpUIType;

  /// `arrange` changes the account before the game first sees it.
  void LogIn(std::function<void(Player&)> arrange = nullptr, const std::string& provider = "guest") {
    server().ArrangeNewAccounts([arrange = std::move(arrange)](Player& player) {
      player.UseCharacter(Player::kStarterCharacters[0]);
      player.FinishTutorials();
      if (arrange) arrange(player);
    });
    drive::LogIn(driver(), provider);
  }

  /// Starts the game again, so that the user data is what the server has.
  void Restart() {
    driver().Restart();
    drive::LogIn(driver());
  }

  Server::GameServer& server() { return *driver().game().embeddedServer(); }
  static int Count(eGoodsType goods) { return CurrentUser().goodsInfo.GetGoodsCount(goods); }
  static std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }

  /// Taps, and lets requests and animations end.
  void Press(std::string_view name) {
    driver().Press(name);
    Settle();
  }
  void Back() {
    driver().Back();
    Settle();
  }
  void Settle() { driver().RunSeconds(1); }
  void WaitFor(Sub screen) {
    driver().RunUntil(EnumName(screen), [screen] { return Screens().SubKind() == screen; });
    Settle();
  }
  std::vector<std::string> Texts() { return driver().VisibleTexts(); }

  /// Gives the game a notice that began yesterday and ends so many hours from now, on the hour.
  static notice_list AddNotice(int type, int hoursLeft, std::string imageUrl = "") {
    const DateTime::Fields end = Time::UtcNow().AddSeconds(int64_t{hoursLeft} * UserClock::kSecondsPerHour).fields();
    notice_list notice;
    notice.msg_type = type;
    notice.start_day = "2020-01-01 00:00:00";
    notice.end_day = Format("{0}-{1:00}-{2:00} {3:00}:00:00", end.year, end.month, end.day, end.hour);
    notice.end_time = end.hour;
    notice.image_url = std::move(imageUrl);
    CurrentUser().noticeInfo_.UpdateNoticeInfo({notice});
    return notice;
  }
};

}  // namespace Tumbleroo::OutGame
