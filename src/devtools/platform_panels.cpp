// The panels of the platform tester.
#include <algorithm>

#include "devtools/platform_tests.h"
#include "platform/sdk_extras.h"
#include "protocol/server_state.h"
#include "protocol/www_request.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo {
namespace {

using namespace platform;
using namespace OutGame;
using LumioPlatform::PlatformManager;
using Provider = PlatformManager::eLoginType;

PlatformManager& Accounts() { return PlatformManager::Instance(); }

/// A button for one of the SDK's own screens. With a `linkName`, the link that the screen answers with is logged.
void ViewButton(DebugGui& gui, const std::string& caption, const std::string& view, const std::string& linkName = "") {
  // Button answers true in the pass in which it is pressed, so on the other passes the function
  // ends here and no view is opened.
  if (!gui.Button(caption)) return;
  // The answer may come after this function has returned, so `linkName` is captured by value; a
  // captured reference to the parameter would dangle by then.
  ShowSdkView(view, [linkName](const QZResult& result, const std::string& link) {
    LumioTestBase::DefaultCallback(result);
    if (!linkName.empty()) Log::Info("{0} DeepLink : {1}", linkName, link);
  });
}

// Sends the platform account that is signed in to the game server and copies the reply into the
// shared serverInfo. The uid is zeroed first, so it reads 0 between the request and the reply
// instead of showing the uid of an earlier login.
void LogInToServer() {
  const Ref<serverInfo> user = serverInfo::Instance();
  user->uid = 0;
  auto callbacks = DelegateSet<cs_lumio_login_c>::None();
  callbacks.AddCompleteDataDel(user->Guarded([user](const cs_lumio_login_c& reply) {
    user->uid = reply.uid;
    user->ukey = reply.ukey;
    user->NickName = reply.fb_name;
    user->SelectCharIDX = reply.char_idx;
    user->LastPlayStageId = reply.stage_cur;
    user->IsLogin = true;
  }));
  const DeviceInfoManager& device = DeviceInfoManager::Instance();
  // The cast drops the fraction towards zero: an offset of 9 hours stays 9, 5.5 hours becomes 5
  // and -3.5 becomes -3.
  const auto utcOffset = static_cast<int>((Time::LocalNow() - Time::UtcNow()) / UserClock::kSecondsPerHour);
  WWWRequest::Requestlumio_login(callbacks, /*create=*/1, Accounts().PlayerID(), Accounts().IdpUserID(),
                                 Accounts().AccessToken(), Accounts().IdpCode(), "123", /*os=*/0,
                                 device.cachedCountryCode, device.cachedLanguageCode, "Not Support", "Not Yet Pic Url",
                                 "", utcOffset, device.cachedOSName, device.cachedDeviceModel, device.cachedDeviceId,
                                 user.get());
}

struct LumioLogin : LumioTestBase {
  LumioLogin() : LumioTestBase("Login") {}

  void OnDrawGUI(DebugGui& gui) override {
    // LogInToServer sends the player ID, the provider's user ID and the access token of the
    // account, so its button is held back until a provider login has succeeded.
    if (!Accounts().IsIDPLogin) {
      for (Provider provider : {Provider::Lumio, Provider::Facebook, Provider::Google, Provider::Guest}) {
        // No callback is passed. The panel learns the outcome by reading IsIDPLogin again at a
        // later pass.
        if (gui.Button("Login " + EnumName(provider))) Accounts().Login(provider, nullptr);
      }
      return;
    }
    if (gui.Button("Server Login")) LogInToServer();
    // The connect buttons below are for accounts that are not yet social; a social account is done
    // after the server login.
    if (Accounts().AccountType == PlatformManager::eAccountType::Social) return;
    gui.Label("Connect");
    ViewButton(gui, "Lumio UI Connect", "connect");
    for (Provider provider : {Provider::Lumio, Provider::Facebook}) {
      if (gui.Button(Format("Custom {0} Connect", EnumName(provider)))) Accounts().Connect(provider, nullptr);
    }
  }
};

// Switches between a menu and a friend list through `isShowMessage`. The list draws whatever is in
// the account manager's cache, so "Get SDK Friend Info" has to be pressed first if that cache is
// still empty.
struct LumioFriend : LumioTestBase {
  LumioFriend() : LumioTestBase("Friend") {}

  void OnDrawGUI(DebugGui& gui) override {
    if (!isShowMessage) {
      // The flag takes the button's answer, so the pass with the press still draws the menu and
      // the next one draws the list. "Back" works the same way in reverse, as its branch draws no
      // rows.
      isShowMessage = gui.Button("Show Friend");
      if (gui.Button("Get SDK Friend Info")) Accounts().LoadFriend(nullptr);
    } else if (gui.Button("Back")) {
      isShowMessage = false;
    } else {
      for (const friend_list& gameFriend : gamefriendlist) {
        gui.Label(gameFriend.fb_name);
        gui.Button("Message");
      }
      for (const QZPlayer& player : Accounts().cachedFriendList)
        gui.Label(player.idpProfile.nickname + " " + player.idpProfile.thumbnailImageUrl);
    }
  }

  bool isShowMessage = false;
  /// The server's friends who are also the platform's. Nothing fills it: the server's friend section is not shown.
  std::vector<friend_list> gamefriendlist;
};

struct LumioInvite : LumioTestBase {
  LumioInvite() : LumioTestBase("Invite") {}

  void OnDrawGUI(DebugGui& gui) override {
    // The caption means "invitations possible today". The count is shown for a Lumio login and for
    // no other provider.
    if (Accounts().LoginType == Provider::Lumio)
      gui.Label(Format("오늘 초대가능 수 : {0}", Accounts().cachedLocalPlayer.remainingInviteCount));
    // The caption means "total number of friends who can be invited". It counts the whole cached
    // list, whereas DrawRow below may leave people out.
    if (!Accounts().cachedInviteFriendList.empty())
      gui.Label(Format("초대가능 친구 전체 수 : {0}", Accounts().cachedInviteFriendList.size()));
    if (!isShowInviteList) {
      if (gui.Button("Refresh Invite Friend")) Accounts().LoadInvitableFriendLumio(nullptr);
      isShowInviteList = gui.Button("Send Invite Message");
    } else if (gui.Button("Back")) {
      isShowInviteList = false;
    } else {
      // BeginScroll and EndScroll must stay paired. DrawRow may return early, but that skips one
      // row and still reaches EndScroll.
      gui.BeginScroll(kListHeight);
      for (const auto& person : Accounts().cachedInviteFriendList) DrawRow(gui, person);
      gui.EndScroll();
    }
  }

  // The button size is a share of a 1280 wide layout, about 0.117. The float literal matters: 150
  // / 1280 in integers would be 0.
  static constexpr float kListHeight = 350, kInviteButton = 150.0f / 1280;

  static void DrawRow(DebugGui& gui, const LumioPlatform::InviteFriendInfo& person) {
    constexpr std::array kTestNames{"Greta", "Hugo", "Imani", "Jonas", "Kiki", "Leon", "Mira", "Nico", "Opal"};
    // A case-sensitive substring search, so "Leon" also lets "Leonard" through, while "leon"
    // matches nothing.
    const auto isIn = [&](const char* name) { return person.NickName.find(name) != std::string::npos; };
    if (std::ranges::none_of(kTestNames, isIn)) return;
    // This runs once per drawn row at every pass, so the log keeps growing while the list is open.
    // `lumioprofile` may be null, in which case an empty id is logged and the flag below is left
    // out.
    Log::Debug("{0} _ {1}", person.NickName, person.lumioprofile ? person.lumioprofile->uuid() : "");
    gui.Label(person.NickName);
    if (person.lumioprofile) gui.Flag("M", person.lumioprofile->isAllowedMessage);
    gui.Button("Invite", kInviteButton);
  }

  bool isShowInviteList = false;
};

struct LumioMessage : LumioTestBase {
  LumioMessage() : LumioTestBase("Message") {}

  void OnDrawGUI(DebugGui& gui) override {
    if (gui.Button("Change Lumio AllowMessage")) {
      // The lambda captures nothing: DefaultCallback is static and stores into the shared
      // `lastResult`, so the answer does not depend on this panel still being there.
      QZLumioTalkMessage::ShowAllowMessageSettingView([](const QZResult& result, bool allowed) {
        DefaultCallback(result);
        Log::Info("AllowMessage State : {0}", allowed);
      });
    }
    if (gui.Button("Load Friend")) {
      QZPlayer::LoadFriendPlayers([](const QZResult& result, const std::optional<std::vector<QZPlayer>>& players) {
        DefaultCallback(result);
        // A missing list and an empty one are told apart: an empty list logs a count of 0, a
        // missing one logs the second message.
        players ? Log::Info("Friend Count : {0}", players->size()) : Log::Info("Cached FriendList is null");
      });
    }
    // The size is spelled out because `enabled` comes after it in the parameter list.
    gui.Button("Send Message", DebugGui::kButton, /*enabled=*/false);
  }
};

struct LumioPromotion : LumioTestBase {
  LumioPromotion() : LumioTestBase("Promotion") {}

  void OnDrawGUI(DebugGui& gui) override {
    // Without a `linkName` the answer's result is still stored for OnDrawLastResult, but its link
    // is not logged.
    ViewButton(gui, "Start Promotion", "start promotion");
    ViewButton(gui, "End Promotion", "end promotion");
  }
};

struct LumioPush : LumioTestBase {
  LumioPush() : LumioTestBase("Push") {}

  void OnDrawGUI(DebugGui& gui) override {
    // Shows the state as of the last refresh. The change button asks for the opposite of this
    // stored value and does not update it, so the flag moves when "Refresh Push State" is pressed.
    gui.Flag("Push State", isAccectPush);
    if (gui.Button("Push State Change")) QZPush::Enable(!isAccectPush, DefaultCallback);
    if (gui.Button("Refresh Push State")) isAccectPush = QZPush::IsEnabled();
  }

  bool isAccectPush = false;
};

struct LumioHelp : LumioTestBase {
  LumioHelp() : LumioTestBase("Help") {}

  void OnDrawGUI(DebugGui& gui) override {
    // The last argument prefixes the logged link, here "CSView DeepLink : " followed by the link.
    ViewButton(gui, "Open CS", "customer service", "CSView");
    ViewButton(gui, "Open Notice", "notice", "Notice");
    ViewButton(gui, "Open Community", "community", "Community");
    gui.Button("Open Event", DebugGui::kButton, /*enabled=*/false);
  }
};

struct LumioCoupon : LumioTestBase {
  LumioCoupon() : LumioTestBase("Coupon") {}

  void OnDrawGUI(DebugGui& gui) override { ViewButton(gui, "Show Coupon Popup", "coupon"); }
};

struct LumioMail : LumioTestBase {
  LumioMail() : LumioTestBase("Mail") {}

  void OnDrawGUI(DebugGui& gui) override {
    gui.Button("Not Read Mail Count");
    gui.Button("Refresh Mail Info");
  }
};

struct LumioLeaderBoard : LumioTestBase {
  LumioLeaderBoard() : LumioTestBase("Leaderboard") {}

  void OnDrawGUI(DebugGui& gui) override {
    gui.Label("Score : ");
    // The text is rebuilt from `cachedScore` at each pass, so the number is the lasting state.
    // Text that ParseInt rejects leaves the number as it was.
    std::string score = std::to_string(cachedScore);
    if (gui.TextField(score, /*enabled=*/false)) cachedScore = ParseInt(score).value_or(cachedScore);
    gui.Button("Report Score", DebugGui::kButton, /*enabled=*/false);
  }

  int cachedScore = 0;
};

struct LumioInvitationEvent : LumioTestBase {
  LumioInvitationEvent() : LumioTestBase("Invitation Event") {}

  void OnDrawGUI(DebugGui& gui) override { gui.Label("Not Suport"); }
};

// Creates one panel per type. The fold over the comma operator runs from left to right, so the
// panels end up in the order in which the types are listed.
template <class... Panels>
void Append(std::vector<std::unique_ptr<LumioTestBase>>& panels) {
  (panels.push_back(std::make_unique<Panels>()), ...);
}

}  // namespace

// The result is shared by all panels, so what appears belongs to whichever request answered last,
// whatever panel is open. Nothing is drawn before the first answer.
void LumioTestBase::OnDrawLastResult(DebugGui& gui) {
  const std::optional<QZResult>& last = *lastResult;
  if (!last) return;
  gui.Label(Format("Code : {0}", static_cast<int>(last->code)));
  gui.Label("description : " + last->description());
  gui.Label("message : " + last->message());
  gui.Label(Format("isSuccess : {0}", last->isSuccess()));
}

std::vector<std::unique_ptr<LumioTestBase>> MakeLumioPanels() {
  std::vector<std::unique_ptr<LumioTestBase>> panels;
  // This order is also the order of the tester's category row, which picks a panel by its index.
  Append<LumioLogin, LumioFriend, LumioInvite>(panels);
  return panels;
}

std::vector<std::unique_ptr<LumioTestBase>> MakeOtherLumioPanels() {
  std::vector<std::unique_ptr<LumioTestBase>> panels;
  Append<LumioMessage, LumioPromotion, LumioPush, LumioHelp, LumioCoupon, LumioMail, LumioLeaderBoard,
         LumioInvitationEvent>(panels);
  return panels;
}

}  // namespace Tumbleroo
