/*
 * Fills the table of wrappers and runs the Google login on top of the device's game service user.
 * InitPlatform reads the saved login state and may go on to LoginPlatform, which hands over to
 * UserInfo to copy the id and name. LogoutPlatform saves the state that a later InitPlatform
 * reads: 0 while the user is authenticated, 1 otherwise.
 */
#include "startup/account_wrappers.h"

#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "platform/services.h"

namespace Tumbleroo::OutGame {

using platform::GameServiceUser;

void PlatformWrapper::Init() {
  platformWrappers = {std::make_shared<FBWrapper>(), std::make_shared<GGWrapper>(), nullptr};
}

Image GGWrapper::PlayerProtrait() const {
  return IsInitPlatform && IsLoginPlatform ? Image::Find(GameServiceUser::Local().picture) : Image();
}

void GGWrapper::InitPlatform(const Callback& callback) {
  if (AppSettings::Current().developer || IsLoginPlatform) return Answer(callback, GGResult());
  int state = 0;
  if (!SaveLocalUtil::GetValue(SaveLocalUtil::GoogleLoginState, state, 0)) {
    // Capturing by reference works because LogoutPlatform answers before it returns. It also saves
    // a first state, so this branch is not taken next time.
    LogoutPlatform([&](const IPlatformResult&) { LoginPlatform(callback); });
  } else if (state == 0) {
    LoginPlatform(callback);
  } else {
    Answer(callback, GGResult());
  }
  Log::Info("GG Login State : {0}", state);
}

void GGWrapper::LoginPlatform(const Callback& callback) {
  if (!GameServiceUser::Local().authenticated) {
    Log::Info("Login Google");
    return Answer(callback, GGResult("Not signed in"));
  }
  IsLoginPlatform = true;
  UserInfo(callback);
}

void GGWrapper::UserInfo(const Callback& callback) {
  PlayerID = GameServiceUser::Local().id;
  PlayerName = GameServiceUser::Local().userName;
  Answer(callback, GGResult());
}

void GGWrapper::LogoutPlatform(const Callback& callback) {
  IsLoginPlatform = GameServiceUser::Local().authenticated;
  SaveLocalUtil::SaveValue(SaveLocalUtil::GoogleLoginState, IsLoginPlatform ? 0 : 1);
  Answer(callback, GGResult());
}

}  // namespace Tumbleroo::OutGame
