/*
 * Runs the platform session and the player's login, and keeps the state that other code reads
 * about them. An operation parks its callback in lastEndCallback, calls the platform, and
 * refreshes the cached state where the login may have changed before it delivers the result. The
 * slot holds one callback, so a new operation started before the last has ended replaces it.
 * StartPlatform comes first, since it restores an existing login. Pausing and resuming stay
 * outside this scheme and use no callback slot.
 */
#include "startup/platform_manager.h"

#include "foundation/storage/save_local_util.h"
#include "platform/facebook.h"
#include "platform/local_platform.h"
#include "protocol/client_context.h"
#include "protocol/prompts.h"
#include "protocol/www_request.h"
#include "startup/app_controller.h"

namespace Tumbleroo::LumioPlatform {

using namespace platform;
namespace ClientContext = OutGame::ClientContext;
using OutGame::Prompts;
using OutGame::SaveLocalUtil;

namespace {

using AccountKind = PlatformManager::eAccountType;
using LoginKind = PlatformManager::eLoginType;

// Maps the platform's provider code to the two login enums. Codes must be in lower case, because
// UpdatePlatformState lowers the player's code before it searches: "Google" finds "google" and
// gives Platform and Google. A provider without a row is logged out.
constexpr struct Provider {
  std::string_view code;
  AccountKind account;
  LoginKind login;
} kProviders[] = {
    {"guest", AccountKind::Guest, LoginKind::Guest},
    {"google", AccountKind::Platform, LoginKind::Google},
    {"facebook", AccountKind::Social, LoginKind::Facebook},
    {"applegamecenter", AccountKind::Platform, LoginKind::AppleGameCenter},
    {"lumio", AccountKind::Social, LoginKind::Lumio},
    {"signinwithapple", AccountKind::Platform, LoginKind::SigninWithApple},
};

// The stored value 0 stands for no account.
void ForgetAccountId() { SaveLocalUtil::SaveValue(SaveLocalUtil::UID, 0); }

}  // namespace

PlatformLumioResult::PlatformLumioResult(const QZResult& lumioResult)
    : PlatformResultBase{static_cast<int>(lumioResult.code), lumioResult.description(), lumioResult.isSuccess(),
                         lumioResult.message()} {
  Log::Info("Platform result {0} '{1}' '{2}', success {3}", code, description, message, isSuccess);
}

void PlatformManager::SetPlatformResult(const PlatformResultBase& result) {
  *LastResult = result;
  // Taken first: the callback may start the next operation.
  if (const End end = std::exchange(lastEndCallback, nullptr)) end(result);
}

// The order matters: callbacks read IsIDPLogin, LoginType and the cached player, which must
// already describe the new state.
void PlatformManager::RefreshAndDeliver(const QZResult& result) {
  UpdatePlatformState();
  DefaultLumioCallback(result);
}

void PlatformManager::StartPlatform(End end) {
  OutGame::AppController::SetLogLevel();
  lastEndCallback = std::move(end);
  IsStart ? SetPlatformResult(PlatformResult::AlreadyResult()) : StartSession();
}

void PlatformManager::StartSession() {
  QZSession::Start([this](const QZResult& result, bool authorized) {
    // Tried again after a delay without delivering anything, so the caller's callback stays
    // pending through the retries.
    if (result.code == QZResultCode::AlreadyUsedIDPAccount)
      return LocalPlatform::After(kRetrySeconds, [this] { StartSession(); });
    if (authorized) {
      UpdatePlatformState();
    } else if (result.isSuccess()) {
      // The session started but nobody is logged in, so an id stored by an earlier login no longer
      // applies.
      ForgetAccountId();
    }
    DefaultLumioCallback(result);
    // Stays false after a failure, so StartPlatform can be called again to make a new attempt.
    IsStart = result.isSuccess();
  });
}

void PlatformManager::CompleatAchevement(const std::string& id) {
  platform::LocalPlatform::Current().Send("achievement " + id);
}

void PlatformManager::PausePlatform() { QZSession::Pause(nullptr); }

void PlatformManager::ResumePlatform() {
  QZSession::Resume([this](const QZResult& result) {
    // A rejected login cannot be cured by waiting, so the game restarts; other failures are
    // retried until one attempt succeeds or is rejected.
    if (result.code == QZResultCode::AuthFailure || result.code == QZResultCode::IdpAuthFailure) {
      Prompts::TellAndRestart("401");
    } else if (!result.isSuccess()) {
      LocalPlatform::After(kRetrySeconds, [this] { ResumePlatform(); });
    }
  });
}

void PlatformManager::UpdatePlatformState() {
  IsIDPLogin = QZSession::IsLoggedIn();
  const std::optional<QZLocalPlayer> player = QZLocalPlayer::Current();
  // Without a player the cache becomes an empty one, so data of the last player does not linger
  // after a logout.
  cachedLocalPlayer = player.value_or(QZLocalPlayer());
  if (!IsIDPLogin) {
    // Max means no login, and matches none of the login types that the other methods test for.
    AccountType = eAccountType::Max;
    LoginType = eLoginType::Max;
    return;
  }
  if (!player) return AbandonLogin("cachedLocalPlayer is Null");
  const std::string code = ToLower(IdpCode());
  const auto* provider = std::ranges::find(kProviders, code, &Provider::code);
  if (provider == std::end(kProviders)) return AbandonLogin("Not define Login Type : " + code);
  AccountType = provider->account;
  LoginType = provider->login;
}

// Past the pending completion, which belongs to the operation that found the fault and is about to be delivered.
void PlatformManager::AbandonLogin(const std::string& report) {
  OutGame::WWWRequest::Requestcheck_d(report);
  QZSessionForCustomUI::Logout([this](const QZResult& result) {
    if (result.isSuccess()) {
      ForgetAccountId();
      UpdatePlatformState();
    }
    // Shown whether or not the logout worked, since the game cannot go on with a login it does not
    // understand.
    Prompts::TellAndRestart("22");
  });
}

void PlatformManager::Login(eLoginType type, End end) {
  lastEndCallback = std::move(end);
  ClientContext::Trace("Login " + EnumName(type));
  try {
    // The cast needs eLoginType and QZIdpCode to keep the same numeric values. Connect relies on
    // this too.
    QZSessionForCustomUI::Login(static_cast<QZIdpCode>(type), [this, type](const QZResult& result) {
      ClientContext::Trace(result.message());
      if (type == eLoginType::Facebook && result.isSuccess())
        SaveLocalUtil::SaveValue(SaveLocalUtil::FacebookLoginState, 1);
      RefreshAndDeliver(result);
    });
  } catch (const std::exception& error) {
    Log::Error(error.what());
    // When the call throws, its callback cannot be counted on, so the state is refreshed and the
    // failure delivered here.
    UpdatePlatformState();
    SetPlatformResult(PlatformResult::FailResult("Login Fail"));
  }
}

void PlatformManager::Connect(eLoginType type, End end) {
  lastEndCallback = std::move(end);
  // Only a guest can be tied to a provider. On success the refresh replaces the Guest login type,
  // so a second Connect is refused.
  if (!IsIDPLogin || LoginType != eLoginType::Guest)
    return SetPlatformResult(PlatformResult::FailResult("Not Connect"));
  try {
    QZSessionForCustomUI::Connect(static_cast<QZIdpCode>(type),
                                  [this](const QZResult& result) { RefreshAndDeliver(result); });
  } catch (const std::exception& error) {
    Log::Error(error.what());
    SetPlatformResult(PlatformResult::FailResult("Connect Fail"));
  }
}

void PlatformManager::Logout(End end) {
  lastEndCallback = std::move(end);
  if (!IsIDPLogin) {
    // The stored id is dropped even when there is no login to end, though the caller still gets a
    // failure.
    ForgetAccountId();
    return SetPlatformResult(PlatformResult::FailResult("Not Login"));
  }
  QZSessionForCustomUI::Logout([this](const QZResult& result) {
    if (result.isSuccess()) ForgetAccountId();
    RefreshAndDeliver(result);
  });
}

void PlatformManager::UnRegister(End end) {
  lastEndCallback = std::move(end);
  if (!IsIDPLogin) return SetPlatformResult(PlatformResult::FailResult("Not Login"));
  QZSessionForCustomUI::Unregister([this](const QZResult& result) { RefreshAndDeliver(result); });
}

std::string PlatformManager::NickName() const {
  return LoginType == eLoginType::Facebook || LoginType == eLoginType::Lumio ? cachedLocalPlayer.idpProfile.nickname
                                                                             : "";
}

std::string PlatformManager::ImageUrl() const {
  if (IsFacebookLoggedIn()) return _strFBImageURL;
  return LoginType == eLoginType::Lumio ? cachedLocalPlayer.idpProfile.thumbnailImageUrl : "";
}

// Guests count because they can use Facebook beside their guest login. With any other login type
// the answer is false, even if Facebook itself is logged in.
bool PlatformManager::IsFacebookLoggedIn() const {
  return (LoginType == eLoginType::Guest || LoginType == eLoginType::Facebook) && Facebook::IsLoggedIn();
}

}  // namespace Tumbleroo::LumioPlatform
