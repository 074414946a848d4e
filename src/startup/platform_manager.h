#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/singleton.h"

namespace Tumbleroo::LumioPlatform {

struct QZResultCode {
  enum : int {
    MessageSettingDisabled = 7101,
    ExceedDailyUsage = 7201,
    ExceedMonthlyUsage = 7202,
    AlreadyUsedIDPAccount = 5003,
  };
};

struct QZLumioProfile {
  std::string idpUserId, uuid, nickname, thumbnailImageUrl;
  bool isAllowedMessage = true;
};

struct QZPlayer {
  std::string playerId;
  /// Empty when the player's profile is another provider's.
  std::optional<QZLumioProfile> lumioProfile;
};

struct FacebookProfile {
  std::string IdpID;
};

struct InviteFriendInfo {
  std::optional<QZLumioProfile> lumioprofile;
};

struct PlatformResultBase {
  int code = 0;
  bool isSuccess = false;
  std::string message, description;
};

/// The publisher platform, as far as the requests need it: nobody is logged in.
class PlatformManager : public Singleton<PlatformManager> {
 public:
  NESTED_ENUM(eLoginType, Guest, Lumio, Facebook, Google, AppleGameCenter, SigninWithApple, Max);

  std::string PlayerID() const { return ""; }
  std::string IdpUserID() const { return ""; }
  std::string IdpCode() const { return ""; }
  std::string NickName() const { return ""; }
  std::string ImageUrl() const { return ""; }
  std::string AccessToken() const { return ""; }
  /// Whether the player's Lumio profile accepts game messages.
  bool IsAllowedMessage() const { return false; }
  bool IsFacebookLoggedIn() const { return false; }
  bool IsSocialAccountType() const { return false; }

  using Callback = std::function<void(const PlatformResultBase&)>;
  void Connect(eLoginType type, Callback end);
  void Logout(Callback end);
  void LoadFriend(Callback end);
  void SendInviteLumio(const QZLumioProfile& profile, Callback end);
  void SendHeartMessage(const QZLumioProfile& profile, Callback end);
  void RequestHeartMessage(const QZLumioProfile& profile, Callback end);

  /// A Facebook load fetches one page of friends.
  static constexpr size_t kFacebookFriendPage = 20;
  std::vector<QZPlayer> cachedFriendList;
  std::map<std::string, QZPlayer> cachedFriendIDPID;
  std::vector<FacebookProfile> cachedFriendListFacebook;

  std::string strDebug;
  bool IsIDPLogin = false;
  eLoginType LoginType = eLoginType::Max;

 protected:
  void Init() override {}
};

}  // namespace Tumbleroo::LumioPlatform
