/*
 * Lets feature tests play the whole game by button names and read back what is on the screen.
 * `LogIn` comes first, since the helpers work on the logged-in user and the open screens. The
 * helpers that open, press or go back end in `Settle`, so a test can check the result on its next
 * line. `Part` is the common way to an object, and `TextOf` and `Dismiss` build on it.
 */
#pragma once

#include <gmock/gmock.h>

#include "drive/menu_commands.h"
#include "engine/text/label.h"
#include "foundation/text/string_local_util.h"
#include "platform/local_platform.h"
#include "protocol/www_manager.h"
#include "screens/outgame_ui_manager.h"
#include "server/game_server.h"
#include "server/rules/player.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The whole game, logged in and on the map.
class SocialFixture : public test_support::GameTest {
 protected:
  using Sub = eOutGameSubUIType;
  using Popup = eOutGamePopUpUIType;

  /// `arrange` changes the new account, which has reached stage 3.
  void LogIn(std::string_view provider = "guest", std::function<void(Server::Player&)> arrange = nullptr) {
    // Registered before the login, which creates the account. The caller's `arrange` runs last and
    // can therefore override the defaults, for instance by opening more stages.
    server().ArrangeNewAccounts([arrange = std::move(arrange)](Server::Player& player) {
      player.UseCharacter(Server::Player::kPlainCharacter);
      player.OpenUpTo(3);
      player.FinishTutorials();
      if (arrange) arrange(player);
    });
    drive::LogIn(driver(), provider);
  }

  Server::GameServer& server() { return *driver().game().embeddedServer(); }
  // Returned by value: a snapshot of the server's side, to be asked for again after a change.
  // `Held` reads the client's count instead.
  Server::Account Account() { return server().Read(UserInfoManager::Instance()->uid); }
  static int Held(eGoodsType type) { return CurrentUser().goodsInfo.GetGoodsCount(type); }
  static const std::vector<std::string>& Outbox() { return platform::LocalPlatform::Current().outbox; }

  /// Until tweens and requests have ended.
  void Settle() {
    // The first wait gives tweens time to end and requests time to start. The second is for the
    // tweens that the answers set off.
    driver().RunSeconds(0.6);
    // Without a `WWWManager` there is nothing to wait for, so that counts as idle too.
    driver().RunUntil("the requests to end",
                      [] { return !WWWManager::Instance() || WWWManager::Instance()->IsIdle(); });
    driver().RunSeconds(0.6);
  }
  void Open(Sub kind, UIOption option = nullptr) {
    Screens().OpenSubUI(kind, std::move(option));
    Settle();
  }
  void Open(Popup kind, UIOption option = nullptr) {
    Screens().OpenPopUpUI(kind, std::move(option));
    Settle();
  }
  void Press(std::string_view name) {
    driver().Press(name);
    Settle();
  }
  void Back() {
    driver().Back();
    Settle();
  }

  std::vector<std::string> Texts() { return driver().VisibleTexts(); }
  static std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }
  /// An object of the front-most screen.
  static Object& Part(std::string_view path) {
    // An open popup comes before the sub screen, whose objects cannot be reached by `Part` until
    // the popup is closed. One of the two must be open.
    const Object& screen = Screens().CurPopUpUI_ ? Screens().CurPopUpUI_->object() : Screens().CurSubUI_->object();
    Object* part = screen.Find(path);
    // Throwing with the screen's name and the path makes a mistyped path fail the test in plain
    // words.
    if (!part) throw std::runtime_error(screen.name + " has no " + std::string(path));
    return *part;
  }
  static std::string TextOf(std::string_view path) { return Part(path).Require<Label>().text; }

  /// Checks that a notice with that text is up, and confirms it.
  void Dismiss(std::string_view key) {
    // A failed ASSERT leaves only `Dismiss`; the calling test goes on. The key is printed to tell
    // which notice was expected.
    ASSERT_EQ(Screens().PopupKind(), Popup::POP_OneBtn) << key;
    EXPECT_EQ(TextOf("Message"), Text(key));
    Press("Confirm");
  }
};

}  // namespace Tumbleroo::OutGame
