#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/lumio.h"

namespace Tumbleroo::LumioPlatform {

using platform::QZIdpProfile;
using platform::QZLumioProfile;
using platform::QZPlayer;
using platform::QZResult;
using platform::QZResultCode;

/// The outcome of a platform operation. The two derived kinds only make one, so it is passed and kept by value.
struct PlatformResultBase {
  int code = 0;
  std::string description;
  bool isSuccess = false;
  std::string message;

  bool Is(QZResultCode sdkCode) const { return code == static_cast<int>(sdkCode); }
};

/// What the SDK answered.
struct PlatformLumioResult : PlatformResultBase {
  explicit PlatformLumioResult(const QZResult& lumioResult);
};

/// What the wrapper decided without asking the SDK.
struct PlatformResult : PlatformResultBase {
  static PlatformResult AlreadyResult() { return {{.isSuccess = true, .message = "already"}}; }
  static PlatformResult FailResult(int code, std::string message) {
    return {{.code = code, .message = std::move(message)}};
  }
  static PlatformResult FailResult(std::string message) {
    return FailResult(static_cast<int>(QZResultCode::Failure), std::move(message));
  }
};

struct FacebookProfile {
  std::string IdpID, ImageUrl, NickName;
  bool IsSilhouette = false;

  static FacebookProfile FromGraph(const Value& entry);
  /// From a `friend_list` record.
  static FacebookProfile FromFriend(const auto& record) {
    return {record.f_idpid, record.fb_pic_url, record.fb_name, true};
  }
};

struct InviteFriendInfo {
  InviteFriendInfo() = default;
  explicit InviteFriendInfo(const QZLumioProfile& profile);
  explicit InviteFriendInfo(const FacebookProfile& profile);

  std::optional<QZLumioProfile> lumioprofile;
  std::optional<FacebookProfile> facebookprofile;
  std::string IdpID, ImageUrl, NickName;
};

/// The game's one way to the publisher platform and to Facebook. It has one pending completion: starting an operation
/// drops the callback of one that is still under way.
class PlatformManager : public Singleton<PlatformManager> {
 public:
  NESTED_ENUM(eLoginType, Guest, Lumio, Facebook, Google, AppleGameCenter, SigninWithApple, Max);
  NESTED_ENUM(eAccountType, Social, Platform, Guest, Max);
  using End = std::function<void(const PlatformResultBase&)>;
  using SimpleEnd = std::function<void(bool)>;

  using FacebookProfile = LumioPlatform::FacebookProfile;
  using InviteFriendInfo = LumioPlatform::InviteFriendInfo;

  /// One page of this many is all that is loaded of the Facebook friends.
  static constexpr size_t kFacebookPageSize = 20;
  /// The pause before a failed start or resume is tried again.
  static constexpr float kRetrySeconds = 1;

  // The session.
  void StartPlatform(End end);
  void PausePlatform();
  void ResumePlatform();
  void Login(eLoginType type, End end);
  /// Links the logged-in guest to a provider.
  void Connect(eLoginType type, End end);
  void Logout(End end);
  void UnRegister(End end);
  void UpdatePlatformState();

  // Who is logged in; the texts are empty for nobody.
  std::string PlayerID() const { return cachedLocalPlayer.playerId; }
  std::string IdpUserID() const { return cachedLocalPlayer.idpProfile.idpUserId; }
  std::string IdpCode() const { return cachedLocalPlayer.idpProfile.idpCode; }
  std::string NickName() const;
  std::string ImageUrl() const;
  std::string AccessToken() const { return platform::QZSession::AccessToken(); }
  /// Whether the player's Lumio profile accepts game messages.
  bool IsAllowedMessage() const {
    return LoginType == eLoginType::Lumio && cachedLocalPlayer.idpProfile.isAllowedMessage;
  }
  bool IsFacebookLoggedIn() const;
  bool IsSocialAccountType() const { return IsFacebookLoggedIn() || AccountType == eAccountType::Social; }
  bool IsGoogleLogin() const { return false; }

  // Friends and messages.
  void LoadFriend(End end);
  void LoadInvitableFriendLumio(End end);
  void SendInviteLumio(const QZIdpProfile& profile, End end);
  void SendHeartMessage(const QZIdpProfile& profile, End end);
  void RequestHeartMessage(const QZIdpProfile& profile, End end);
  void ChangeAllowMessageState(End end);
  /// The local platform keeps no achievements; a reached one only leaves through its outbox.
  void CompleatAchevement(const std::string& id);
  void ShowAchievement() {}

  // Facebook. These have one pending completion of their own.
  void FBinit(SimpleEnd end);
  void FBLogin(SimpleEnd end);
  void FBLogOut();
  void FBGetFriendsList(SimpleEnd end);
  void FBAppRequest(SimpleEnd end);
  void SendInviteFacebook(const std::vector<InviteFriendInfo>& targets,
                          std::function<void(const QZResult&, const std::vector<std::string>& invited)> end);
  void LoadInvitableFriendFacebook(const std::vector<std::string>& excludedIds, End end);

  /// The latest login steps, results and requests, for the developer view; written by `ClientContext::Trace`, which
  /// keeps it within its size.
  std::string strDebug;
  static inline RunLocal<PlatformResultBase> LastResult;

  std::vector<QZPlayer> cachedFriendList;
  StringMap<QZPlayer> cachedFriendIDPID;
  std::vector<InviteFriendInfo> cachedInviteFriendList;
  std::vector<FacebookProfile> cachedInviteFriendListFacebook, cachedFriendListFacebook;
  std::vector<std::string> cashedAppRequestResult;

  bool IsStart = false;
  bool IsIDPLogin = false;
  platform::QZLocalPlayer cachedLocalPlayer;
  eAccountType AccountType = eAccountType::Max;
  eLoginType LoginType = eLoginType::Max;

 protected:
  void Init() override {}

 private:
  void SetPlatformResult(const PlatformResultBase& result);
  void DefaultLumioCallback(const QZResult& result) { SetPlatformResult(PlatformLumioResult(result)); }
  void RefreshAndDeliver(const QZResult& result);
  void StartSession();
  void AbandonLogin(const std::string& report);
  void SendGameMessage(const QZIdpProfile& profile, const std::string& templateId, End end);
  void EndSimple(bool success);
  void FailFacebook(const std::string& error);

  End lastEndCallback;
  SimpleEnd _simpleCallback;
  std::string _strFBImageURL;
};

}  // namespace Tumbleroo::LumioPlatform
