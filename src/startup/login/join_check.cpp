/*
 * Signs the player in to the game server and lets the account's status in the reply decide what
 * follows. Only a normal status ends the step and lets the login go on. A pending withdrawal leads
 * to a question, and the other statuses log the player out or start the game over.
 */
#include "foundation/storage/save_local_util.h"
#include "protocol/client_context.h"
#include "protocol/network_manager.h"
#include "protocol/prompts.h"
#include "protocol/www_request.h"
#include "startup/login/steps.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using namespace LumioPlatform;

void ReportAndStartOver(const std::string& problem) {
  WWWRequest::Requestcheck_d(problem);
  Prompts::TellAndRestart("22");
}

void LeaveAccount() {
  // Either result ends in a restart; a failed logout is reported first and restarts once the popup
  // is answered.
  PlatformManager::Instance().Logout([](const PlatformResultBase& result) {
    if (result.isSuccess) return Prompts::Current().Restart();
    WWWRequest::Requestcheck_d(Format("{0} _ {1} _ {2}", result.message, result.description, result.code));
    Prompts::Current().ShowOnTitle("Logout Fail", [] { Prompts::Current().Restart(); }, nullptr);
  });
}

}  // namespace

void SequenceJoinCheck::Begin() {
  if (!PlatformManager::Instance().IsIDPLogin) {
    Log::Error("로그인이 되지않음 첨부터 다시");
    return ReportAndStartOver("IDPLogin Is False");
  }

  int uid = 0;
  // The uid is there if `OnReply` stored one in an earlier login, and its presence decides which
  // of the two kinds of login is sent.
  const bool knownDevice = SaveLocalUtil::GetValue(SaveLocalUtil::UID, uid, 0);
  if (knownDevice) UserInfoManager::Instance()->InitUId(uid);

  auto callbacks =
      DelegateSet<cs_lumio_login_c>::ErrorNDataDel([this](const cs_lumio_login_c& reply) { OnReply(reply); });
  callbacks.SetRetryDel(Retry());
  const cs_lumio_login_s form =
      ClientContext::LoginForm(knownDevice ? ServerDefine::LoginKnownDevice : ServerDefine::LoginNewDevice);
  WWWRequest::Requestlumio_login(callbacks, form.create, form.playerid, form.idpid, form.zat, form.idpcode, form.c_ver,
                                 form.os, form.nation, form.lang, form.push, form.fb_pic_url, form.fb_name, form.utc,
                                 form.os_info, form.dev_info, form.dev_id);
}

void SequenceJoinCheck::OnReply(const cs_lumio_login_c& reply) {
  // Stored whatever the status: cancelling a withdrawal needs the session too.
  UserInfoManager::Instance()->SetLumioLogin(reply);
  SaveLocalUtil::SaveValue(SaveLocalUtil::UID, reply.uid);

  PlatformManager& platform = PlatformManager::Instance();
  // Values below `IdpNormal` count as normal too, so the other statuses have to lie above it.
  if (reply.idpstatus <= ServerDefine::IdpNormal) {
    SetNext();
  } else if (reply.idpstatus == ServerDefine::IdpDeleted) {
    // The logout's result is not looked at: the message and the restart come even if it failed.
    platform.Logout([](const PlatformResultBase&) { Prompts::TellAndRestart("461"); });
  } else if (reply.idpstatus == ServerDefine::IdpWithdrawalPending) {
    OfferToCancelWithdrawal();
  } else if (reply.idpstatus == ServerDefine::IdpSuspended) {
    platform.Logout([](const PlatformResultBase&) { Prompts::TellAndQuit("463"); });
  } else {
    const std::string problem = Format("IDP_Status_NotDefine_:_{0}", reply.idpstatus);
    Log::Error(problem);
    ReportAndStartOver(problem);
  }
}

void SequenceJoinCheck::OfferToCancelWithdrawal() {
  // Both callbacks run `Begin` again, so the player is signed in anew and the new status decides.
  // If the withdrawal is still pending, the question comes back.
  const auto keepAccount = [this] { NetworkManager::Instance()->UnRegisterCancel(Retry(), Retry()); };
  Prompts::Current().Ask("setting_19_delete_cancel", "btn_delete_cancel", "btn_no", keepAccount, LeaveAccount);
}

}  // namespace Tumbleroo::OutGame
