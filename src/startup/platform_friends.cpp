// The social half of `PlatformManager`.

#include "platform/facebook.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::LumioPlatform {

using namespace platform;

namespace {

constexpr const char* kInviteTemplate = "15381";
constexpr const char* kHeartSentTemplate = "15374";
constexpr const char* kHeartAskedTemplate = "15379";

// FacebookProfile::FromGraph reads id, name and picture, so a field dropped from this query or the
// next one comes out missing in the profiles.
constexpr const char* kFriendsPath = "/me/friends?fields=id,name,picture.width(64).height(64)&limit=20";
constexpr const char* kInvitablePath = "/me/invitable_friends?fields=id,name,picture.width(64).height(64)&limit=20";
constexpr const char* kOwnPicturePath = "/me?fields=picture.width(64).height(64)&limit=20";

constexpr const char* kNeedsSocialAccount = "Social 기능이 가능한 계정에서만 사용 가능합니다.";
constexpr const char* kNeedsFacebookAccount = "Facebook 기능이 가능한 계정에서만 사용 가능합니다.";

std::vector<FacebookProfile> ProfilesOf(const Value& reply) {
  std::vector<FacebookProfile> profiles;
  for (const Value& entry : reply["data"].items()) profiles.push_back(FacebookProfile::FromGraph(entry));
  return profiles;
}

}  // namespace

// The silhouette flag is compared as lower-case text, so "True" and "true" both count, and any
// other text means that the friend has a picture of their own.
FacebookProfile FacebookProfile::FromGraph(const Value& entry) {
  const Value& picture = entry["picture"]["data"];
  return {entry["id"].AsText(), picture["url"].AsText(), entry["name"].AsText(),
          ToLower(picture["is_silhouette"].AsText()) == "true"};
}

// Both constructors fill the same three common fields, so invitation code can use IdpID, ImageUrl
// and NickName without asking which service the friend came from.
InviteFriendInfo::InviteFriendInfo(const QZLumioProfile& profile)
    : lumioprofile(profile),
      IdpID(profile.idpUserId),
      ImageUrl(profile.thumbnailImageUrl),
      NickName(profile.nickname) {}

InviteFriendInfo::InviteFriendInfo(const FacebookProfile& profile)
    : facebookprofile(profile), IdpID(profile.IdpID), ImageUrl(profile.ImageUrl), NickName(profile.NickName) {}

// Fills one of two caches. With Facebook logged in, which includes a guest who has linked it, the
// friends go to cachedFriendListFacebook and cachedFriendIDPID stays empty. Otherwise they go to
// cachedFriendList, with cachedFriendIDPID as its index by provider id.
void PlatformManager::LoadFriend(End end) {
  lastEndCallback = std::move(end);
  if (!IsIDPLogin) return SetPlatformResult(PlatformResult::FailResult("Not Login"));
  cachedFriendIDPID.clear();
  if (IsFacebookLoggedIn()) {
    // A failure has been delivered by then.
    return FBGetFriendsList([this](bool loaded) {
      if (!loaded) return;
      // Calls the callback directly, so LastResult is not updated on this success. Emptying the
      // slot first lets the callback start another operation.
      if (const End pending = std::exchange(lastEndCallback, nullptr)) pending(PlatformResult::AlreadyResult());
    });
  }
  QZPlayer::LoadFriendPlayers([this](const QZResult& result, std::optional<std::vector<QZPlayer>> players) {
    // No list is not the same as an empty one: an empty list goes on and leaves both caches empty.
    if (!players) {
      Log::Warning("The platform gave no friend list");
      return DefaultLumioCallback(result);
    }
    cachedFriendList = std::move(*players);
    for (const QZPlayer& player : cachedFriendList) {
      const std::string& id = player.idpProfile.idpUserId;
      // The first entry wins in the map, while cachedFriendList keeps both, so the two can differ
      // in size.
      if (!cachedFriendIDPID.emplace(id, player).second) Log::Warning("The platform friend {0} is listed twice", id);
    }
    DefaultLumioCallback(result);
  });
}

void PlatformManager::LoadInvitableFriendLumio(End end) {
  constexpr int kRecommended = 30, kMost = 1000;
  lastEndCallback = std::move(end);
  // Cleared before the account check, so that a refused call leaves no invitations from an earlier
  // one.
  cachedInviteFriendList.clear();
  if (LoginType != eLoginType::Lumio) return SetPlatformResult(PlatformResult::FailResult(kNeedsSocialAccount));
  QZLumioProfile::LoadInvitableFriendProfiles(
      kRecommended, 0, kMost, [this](const QZResult& result, int total, const std::vector<QZLumioProfile>& profiles) {
        Log::Info("{0} friends can be invited", total);
        cachedInviteFriendList = std::vector<InviteFriendInfo>(profiles.begin(), profiles.end());
        DefaultLumioCallback(result);
      });
}

void PlatformManager::SendInviteLumio(const QZIdpProfile& profile, End end) {
  lastEndCallback = std::move(end);
  QZLumioTalkMessage::SendNewInviteMessage(profile, kInviteTemplate, {},
                                           [this](const QZResult& result) { DefaultLumioCallback(result); });
}

// NickName() is empty unless the login is Facebook or Lumio, and the message then goes out with an
// empty sender_name.
void PlatformManager::SendGameMessage(const QZIdpProfile& profile, const std::string& templateId, End end) {
  lastEndCallback = std::move(end);
  QZLumioTalkMessage::SendNewGameMessage(profile, templateId, {{"sender_name", NickName()}},
                                         [this](const QZResult& result) { DefaultLumioCallback(result); });
}

void PlatformManager::SendHeartMessage(const QZIdpProfile& profile, End end) {
  SendGameMessage(profile, kHeartSentTemplate, std::move(end));
}
void PlatformManager::RequestHeartMessage(const QZIdpProfile& profile, End end) {
  SendGameMessage(profile, kHeartAskedTemplate, std::move(end));
}

void PlatformManager::ChangeAllowMessageState(End end) {
  lastEndCallback = std::move(end);
  QZLumioTalkMessage::ShowAllowMessageSettingView([this](const QZResult& result, bool allowed) {
    Log::Info("Game messages allowed: {0}", allowed);
    // The state is refreshed before the result is delivered, so the callback sees the player as it
    // is after the settings view. The allowed flag itself is only logged.
    RefreshAndDeliver(result);
  });
}

// There is one slot for all the Facebook operations, so a new one started before the last has
// ended replaces its callback. A second call for the same operation finds the slot empty and does
// nothing.
void PlatformManager::EndSimple(bool success) {
  if (const SimpleEnd end = std::exchange(_simpleCallback, nullptr)) end(success);
}

// Reports through lastEndCallback, not _simpleCallback, so callers that hold a SimpleEnd must
// still call EndSimple afterwards.
void PlatformManager::FailFacebook(const std::string& error) {
  Log::Error(error);
  SetPlatformResult(PlatformResult::FailResult(error));
}

void PlatformManager::FBinit(SimpleEnd end) {
  _simpleCallback = std::move(end);
  if (Facebook::IsInitialized()) return EndSimple(true);
  // Init's callback carries no outcome, so the state is asked for again. When Facebook is already
  // initialised, the callback runs before FBinit returns.
  Facebook::Init([this] { EndSimple(Facebook::IsInitialized()); });
}

void PlatformManager::FBLogin(SimpleEnd end) {
  _simpleCallback = std::move(end);
  Facebook::ActivateApp();
  // Success is judged by the login state, not by the result passed in. The picture is fetched
  // second, and failing to get it does not fail the login.
  Facebook::LogInWithReadPermissions({"public_profile", "email", "user_friends"}, [this](const Facebook::Result&) {
    if (!Facebook::IsLoggedIn()) return EndSimple(false);
    Facebook::Api(kOwnPicturePath, [this](const Facebook::Result& result) {
      if (result.error.empty()) {
        _strFBImageURL = result.reply["picture"]["data"]["url"].AsText();
      } else {
        FailFacebook(result.error);
      }
      EndSimple(Facebook::IsLoggedIn());
    });
  });
}

// The stored picture address stays, but ImageUrl() uses it only while Facebook is logged in.
void PlatformManager::FBLogOut() {
  if (Facebook::IsLoggedIn()) Facebook::LogOut();
}

void PlatformManager::FBGetFriendsList(SimpleEnd end) {
  _simpleCallback = std::move(end);
  cachedFriendListFacebook.clear();
  Facebook::Api(kFriendsPath, [this](const Facebook::Result& result) {
    cachedFriendListFacebook = ProfilesOf(result.reply);
    // Must come before EndSimple: it gives the error to the callback that LoadFriend left pending,
    // and LoadFriend's own handler then just returns on false.
    if (!result.error.empty()) FailFacebook(result.error);
    EndSimple(result.error.empty());
  });
}

void PlatformManager::FBAppRequest(SimpleEnd end) {
  _simpleCallback = std::move(end);
  cashedAppRequestResult.clear();
  Facebook::AppRequest("Play with me!", [this](const Facebook::Result& result) {
    for (const Value& id : result.reply.items())
      Log::Info("Asked {0}", cashedAppRequestResult.emplace_back(id.AsText()));
    if (!result.error.empty()) FailFacebook(result.error);
    EndSimple(result.error.empty());
  });
}

void PlatformManager::SendInviteFacebook(const std::vector<InviteFriendInfo>& targets,
                                         std::function<void(const QZResult&, const std::vector<std::string>&)> end) {
  if (targets.empty()) {
    // An empty selection is reported twice, to LastResult and any pending platform callback here,
    // and to the caller's own callback next.
    FailFacebook("선택한 친구가 없습니다.");
    return end({QZResultCode::Failure}, {});
  }
  QZFacebook::GameRequest request{.message = "message", .data = "Test Data", .title = "title"};
  for (const InviteFriendInfo& target : targets) {
    // Each friend is asked once, in the order of first appearance: targets 7, 9, 7 give recipients
    // 7, 9.
    if (std::ranges::count(request.recipients, target.IdpID) == 0) request.recipients.push_back(target.IdpID);
  }
  QZFacebook::ShowGameRequestDialog(request, std::move(end));
}

void PlatformManager::LoadInvitableFriendFacebook(const std::vector<std::string>& excludedIds, End end) {
  constexpr int kPlaceholders = 30;
  lastEndCallback = std::move(end);
  cachedInviteFriendListFacebook.clear();
  if (LoginType != eLoginType::Facebook) {
    for (int i = 0; i < kPlaceholders; ++i)
      cachedInviteFriendListFacebook.push_back({std::to_string(i), "", Format("Dummy{0}", i)});
    return SetPlatformResult(PlatformResult::FailResult(kNeedsFacebookAccount));
  }
  StringMap<std::string> parameters;
  // The parameter is left out when nobody is excluded, rather than sent as an empty array.
  if (!excludedIds.empty()) parameters["excluded_ids"] = ToJson(excludedIds);
  QZFacebook::ExecuteGraphRequest(kInvitablePath, parameters, [this](const QZResult& result, const Value& reply) {
    if (!result.isSuccess()) return SetPlatformResult(PlatformResult::FailResult(result.message()));
    cachedInviteFriendList.clear();
    cachedInviteFriendListFacebook = ProfilesOf(reply);
    DefaultLumioCallback(result);
  });
}

}  // namespace Tumbleroo::LumioPlatform
