// Linking, leaving and withdrawing the account.

#include "foundation/storage/save_local_util.h"
#include "protocol/client_context.h"
#include "protocol/network_manager.h"
#include "protocol/prompts.h"
#include "protocol/www_request.h"
#include "protocol/www_response.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace LumioPlatform;

void OnLinked(const cs_lumio_idp_change_c& reply) {
  if (reply.idpstatus == ServerDefine::IdpSuspended) {
    // A suspended account is logged out of the platform before the message appears. The message
    // follows whatever the logout's result, and the uid is not saved.
    return PlatformManager::Instance().Logout([](const PlatformResultBase&) { Prompts::TellAndQuit("463"); });
  }
  // Saved before either way of restarting, so that the stored uid is already the linked account's
  // when the application comes up again.
  SaveLocalUtil::SaveValue(SaveLocalUtil::UID, reply.uid);
  reply.idpstatus == ServerDefine::IdpDeleted ? Prompts::TellAndRestart("461") : Prompts::Current().Restart();
}

// Runs after the platform has connected, so the form built here describes the linked account.
// `guest` was taken earlier, and the request carries both identities so that the server can join
// them.
void RequestLink(const cs_lumio_login_s& guest) {
  const cs_lumio_login_s linked = ClientContext::LoginForm(ServerDefine::LoginLink);
  WWWRequest::Requestlumio_idp_change(DelegateSet<cs_lumio_idp_change_c>::ErrorNDataDel(OnLinked), linked.create,
                                      linked.playerid, linked.idpid, linked.zat, linked.idpcode, linked.c_ver,
                                      linked.os, linked.nation, linked.lang, linked.push, linked.fb_pic_url,
                                      linked.fb_name, linked.utc, linked.os_info, linked.dev_info, linked.dev_id,
                                      std::to_string(guest.uid), guest.playerid, guest.idpid, guest.idpcode);
}

}  // namespace

void NetworkManager::ConnectPlatform() {
  PlatformManager& platform = PlatformManager::Instance();
  if (platform.IsSocialAccountType()) return Prompts::Tell("20");

  // An exact, lower-case comparison: an empty or any other country code leads to Facebook.
  const bool inKorea = DeviceInfoManager::Instance().cachedCountryCode == "kr";
  const auto provider = inKorea ? PlatformManager::eLoginType::Lumio : PlatformManager::eLoginType::Facebook;
  // Taken before `Connect`, because the form reports who the platform says the player is at that
  // moment. Built inside the callback, it would no longer describe the guest.
  const cs_lumio_login_s guest = ClientContext::LoginForm(ServerDefine::LoginKnownDevice);
  platform.Connect(provider, Guarded([guest](const PlatformResultBase& result) {
                     if (result.isSuccess) {
                       RequestLink(guest);
                     } else if (result.Is(QZResultCode::AlreadyUsedIDPAccount)) {
                       Prompts::Tell("login05");
                     } else {
                       WWWResponse::DefaultErrorCode(result.code);
                     }
                   }));
}

// Only a successful logout restarts the application; after a failed one the player simply stays
// where they were.
void NetworkManager::LogoutIDP() {
  PlatformManager::Instance().Logout([](const PlatformResultBase& result) {
    if (result.isSuccess) Prompts::Current().Restart();
  });
}

void NetworkManager::Unregister() {
  const auto callbacks = DelegateSet<cs_lumio_withdraw_c>::ErrorNDataDel([](const cs_lumio_withdraw_c& reply) {
    // A normal status means here that the account still stands, so the login is kept and nothing
    // restarts. Any other status logs out, and the restart follows even if that logout fails.
    if (reply.idpstatus == ServerDefine::IdpNormal) return Log::Warning("The server did not withdraw the account");
    PlatformManager::Instance().Logout([](const PlatformResultBase&) { Prompts::Current().Restart(); });
  });
  const cs_lumio_login_s player = ClientContext::LoginForm(ServerDefine::LoginKnownDevice);
  WWWRequest::Requestlumio_withdraw(callbacks, player.playerid, player.idpid, player.zat, player.idpcode);
}

void NetworkManager::UnRegisterCancel(Action cancelend, Action retry) {
  using Reply = cs_lumio_withdraw_cancel_c;
  auto callbacks = DelegateSet<Reply>::ErrorNDataDel([cancelend = std::move(cancelend)](const Reply& reply) {
    // The reverse of `Unregister`: here a normal status is the wanted outcome. A status above it
    // skips `cancelend` and restarts after a message, while one at or below it lets the caller go
    // on.
    if (reply.idpstatus > ServerDefine::IdpNormal) {
      Log::Error("The withdrawal was not cancelled; idpstatus : {0}", reply.idpstatus);
      Prompts::TellAndRestart("error01");
    } else if (cancelend) {
      cancelend();
    }
  });
  callbacks.SetRetryDel(std::move(retry));
  const cs_lumio_login_s player = ClientContext::LoginForm(ServerDefine::LoginKnownDevice);
  WWWRequest::Requestlumio_withdraw_cancel(callbacks, player.playerid, player.idpid, player.zat, player.idpcode);
}

// `end` runs before this function returns, so the caller must be ready for it at the time of the
// call.
void NetworkManager::LogoutGoogle(const Action& end) {
  if (end) end();
}

}  // namespace Tumbleroo::OutGame
