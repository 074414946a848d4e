#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/record.h"
#include "engine/base/strings.h"

/// The publisher's SDK. Every operation answers on a later frame, and the login is kept across runs.
namespace platform {

ENUM(QZIdpCode, Guest, Lumio, Facebook, Google, AppleGameCenter, SigninWithApple);
ENUM(QZResultCode, Success = 0, AuthFailure = 1001, IdpAuthFailure = 1002, AlreadyUsedIDPAccount = 1003,
     NotExistData = 1004, NotAuthorized = 1005, ExceedDailyUsage = 1006, ExceedMonthlyUsage = 1007,
     MessageSettingDisabled = 1008, WithdrawnMember = 1009, UserCanceled = 1010, Failure = 1099);

struct QZResult {
  QZResultCode code = QZResultCode::Success;

  bool isSuccess() const { return code == QZResultCode::Success; }
  std::string message() const { return engine::EnumName(code); }
  std::string description() const { return isSuccess() ? "" : "The platform answered " + message(); }
};

using QZCallback = std::function<void(const QZResult&)>;

/// Who someone is to an identity provider.
struct QZIdpProfile {
  /// "guest", "lumio", "facebook", "google", "applegamecenter" or "signinwithapple".
  std::string idpCode;
  std::string idpUserId;
  /// Only the social providers have these.
  std::string nickname, thumbnailImageUrl;
  bool isAllowedMessage = true;
  RECORD(QZIdpProfile, idpCode, idpUserId, nickname, isAllowedMessage);

  bool IsLumio() const { return idpCode == "lumio"; }
};

struct QZLumioProfile : QZIdpProfile {
  std::string uuid() const { return "lumio-" + idpUserId; }

  /// The total, and the part that `offset` and `limit` select. Recommended friends come first anyway.
  static void LoadInvitableFriendProfiles(int recommendLimit, int offset, int limit,
                                          std::function<void(const QZResult&, int, std::vector<QZLumioProfile>)> end);
};

struct QZPlayer {
  std::string playerId;
  QZIdpProfile idpProfile;
  RECORD(QZPlayer, playerId, idpProfile);

  static void LoadFriendPlayers(std::function<void(const QZResult&, std::optional<std::vector<QZPlayer>>)> end);
};

struct QZLocalPlayer : QZPlayer {
  /// For today. The stand-in has fewer people to invite than this, so it never counts down.
  int remainingInviteCount = 20;

  static std::optional<QZLocalPlayer> Current();
};

struct QZSession {
  /// The flag says that a player is still logged in from an earlier run.
  static void Start(std::function<void(const QZResult&, bool authorized)> end);
  static void Pause(QZCallback end);
  static void Resume(QZCallback end);
  static bool IsLoggedIn();
  static std::string AccessToken();
};

/// This device has one account with each provider, made at its first login.
struct QZSessionForCustomUI {
  static void Login(QZIdpCode provider, QZCallback end);
  /// Hands the guest's player to the provider, unless the device has a player with that provider already.
  static void Connect(QZIdpCode provider, QZCallback end);
  static void Logout(QZCallback end);
  static void Unregister(QZCallback end);
};

struct QZLumioTalkMessage {
  using Arguments = engine::StringMap<std::string>;

  static void SendNewInviteMessage(const QZIdpProfile& to, const std::string& templateId, const Arguments&,
                                   QZCallback end);
  static void SendNewGameMessage(const QZIdpProfile& to, const std::string& templateId, const Arguments&,
                                 QZCallback end);
  /// The stand-in has no view: it flips the player's choice.
  static void ShowAllowMessageSettingView(std::function<void(const QZResult&, bool allowed)> end);
};

struct QZFacebook {
  struct GameRequest {
    std::string message, data, title;
    std::vector<std::string> recipients;
  };

  static void ShowGameRequestDialog(const GameRequest& request,
                                    std::function<void(const QZResult&, const std::vector<std::string>& invited)> end);
  static void ExecuteGraphRequest(const std::string& path, const engine::StringMap<std::string>& parameters,
                                  std::function<void(const QZResult&, const engine::Value& reply)> end);
};

struct QZSystem {
  static std::string LanguageCode();
  static std::string CountryCode();
  static std::string DeviceId();
  static std::string DeviceModel() { return "Desktop"; }
  static std::string OSName() { return "Linux"; }
};

}  // namespace platform
