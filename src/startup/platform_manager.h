#pragma once

#include <string>

#include "foundation/singleton.h"

namespace Tumbleroo::LumioPlatform {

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

  std::string strDebug;
  bool IsIDPLogin = false;
  eLoginType LoginType = eLoginType::Max;

 protected:
  void Init() override {}
};

}  // namespace Tumbleroo::LumioPlatform
