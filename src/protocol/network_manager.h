#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "protocol/delegate_set.h"

namespace Tumbleroo::LumioPlatform {
struct InviteFriendInfo;
}

namespace Tumbleroo::OutGame {

class SequenceBase;
class SequenceWrapper;

/// The front of the game server: it runs the login, and the flows that are more than one request into one handler.
/// Replies with an error take the default error handling unless the caller brings its own callbacks. Where an operation
/// takes `retry`, that runs when the player closes the popup of an error that does not end the game.
class NetworkManager : public Component {
  COMPONENT(NetworkManager, Component)

  using Action = std::function<void()>;
  using StepAction = std::function<void(SequenceBase&)>;
  using Outcome = std::function<void(bool wentThrough)>;
  using ResultAction = std::function<void(const cs_game_end_c&)>;
  using ErrorAction = std::function<void(const std::string&)>;

  /// What else a caller may want to know of a result that the server did not take.
  struct ResultTrouble {
    /// Gets the error's code, after the `ErrorAction`; not called when nothing was sent.
    std::function<void(int code)> onCode;
    /// The error's popup was closed, or there was none.
    Action onDismissed;
  };

  static Ref<NetworkManager> Instance() { return instance_; }

  // The login.

  /// Runs the login's steps. `end` follows the last; the others are told when a step starts, ends or fails.
  static void StartServerLogin(Action end, StepAction stateplay, StepAction stateend, StepAction stateerror = nullptr);
  static OutGame::SequenceWrapper& SequenceWrapper();
  /// Null while no login runs.
  static SequenceBase* CurrentSequence();
  /// The login leaves nothing to clean up.
  static void OnLoginEnd() {}
  /// Switches to the servers that the front host names, shows its notices one by one, and then calls `compleat`.
  void RequestServerConnect(Action compleat, Action retry = nullptr);

  // The account's state.

  void MonthlyInfo(Action end, Action retry = nullptr);
  /// Fetches the gifts that push messages have announced.
  void CheckPushItem(Action end = nullptr, Action retry = nullptr);
  void RequestSaveSettingInfo(const cs_settings_info_c& setting, DelegateSet<cs_settings_set_c> deldata,
                              const IUserInfo* uinfo = nullptr);
  void RequestBuyItem(int shopidx, DelegateSet<cs_item_buy_c> deldata, const IUserInfo* uinfo = nullptr);
  /// In the first minute of a new UTC day, fetches the attendance event and the login reward.
  void CheckAndRequestDailyPacket();

  // Stages. A result is sent until it gets through; one for a stage other than the last started only calls `error`.

  void RequestGameStart(int stageidx, std::vector<item_info> items,
                        std::optional<DelegateSet<cs_game_start_c>> deldata = std::nullopt,
                        const IUserInfo* uinfo = nullptr);
  void RequestGameSuccess(int score, int cleargrade, int stageindex, int specialdrop, int remainturn,
                          ResultAction complate, ErrorAction error, std::vector<quest_block_info> useblocks = {},
                          ResultTrouble trouble = {});
  void RequestGameFail(int stageindex, int clearflag, ResultAction complate, ErrorAction error,
                       std::vector<fail_remain_mission> failremainmission = {}, ResultTrouble trouble = {});

  // Changing the account. All but the cancellation end by restarting the application.

  /// Links a guest account to Lumio in Korea and to Facebook elsewhere.
  void ConnectPlatform();
  void LogoutIDP();
  /// Asks for the account's withdrawal, and takes that back.
  void Unregister();
  void UnRegisterCancel(Action cancelend, Action retry = nullptr);
  /// Google needs no session of the game's own.
  void LoginGoogle(const Action& /*end*/) {}
  void LogoutGoogle(const Action& end);

  // Friends. Only the first of a list is served. The platform's message goes first, and the server hears of it only
  // when the platform has taken it.

  void InviteFriend(const std::vector<LumioPlatform::InviteFriendInfo>& friendinfos, const Outcome& end);
  /// Records the invitations that the Facebook dialog has sent.
  void InviteFriendFacebook(const std::vector<std::string>& facebookids, const Outcome& end);
  /// These do nothing, and do not answer, unless the login is Lumio's.
  void SendHeart(const std::vector<friend_list>& friends, const Outcome& end);
  void RequestHeart(const std::vector<friend_list>& friends, const Outcome& end);
  /// The friend screen talks to Facebook itself, so these send nothing.
  void SendHeartFacebook(const std::vector<friend_list>& friends);
  void AppRequestInvite(const std::vector<std::string>& /*to*/, const Action& /*compleat*/, const Action& /*error*/) {}
  void LoadFacebookInviteList(const Action& /*end*/) {}

  // A developer's override of the account id.

  void SetTEST_UID(std::string uid);
  bool IsForceTestID() const { return IS_TEST && !test_UID.empty(); }
  bool IS_TEST = false;
  std::string test_UID;

 protected:
  void OnCreate() override;
  /// After the frame's routines, so that a step whose reply came in them ends within the frame.
  void OnLateFrame() override;

 private:
  Routine ShowNotices(std::vector<notice_list> notices, Action compleat);
  Routine RequestDailyPackets();
  /// Nothing when the stage is not the one that was started.
  std::optional<DelegateSet<cs_game_end_c>> ResultCallbacks(int stageindex, ResultAction complate, ErrorAction error,
                                                            ResultTrouble trouble);

  static inline Ref<NetworkManager> instance_;

  /// The day of the month (UTC) of the last daily check.
  int lastEventInfoRecievedDay_ = 0;
};

}  // namespace Tumbleroo::OutGame
