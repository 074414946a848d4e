#pragma once

#include <string>
#include <string_view>

#include "foundation/app_settings.h"

namespace Tumbleroo::OutGame {

/// The addresses of the servers.
struct WWWUtil {
  static constexpr std::string_view ServerPageExtention = ".php";

  /// Scheme and host of the front server, without a closing slash. It is read from the settings at first use.
  static inline RunLocal<std::string> ServerDNS{[] { return AppSettings::Current().frontHost; }};
  static std::string FrontServerUrl() { return *ServerDNS + "/front_server/"; }

  /// The game server's and the bundle store's base addresses. The server-state reply replaces both.
  static inline RunLocal<std::string> ServerUrl{[] { return FrontServerUrl(); }};
  static inline RunLocal<std::string> ServerAssetBundleUrl{[] { return *ServerDNS + "/ab_down/test/down/ads/118/"; }};

  /// These ignore an empty address and answer whether they took it.
  static bool ChangeServerIP(const std::string& address);
  static bool ChangeAssetBundleIP(const std::string& address);

  static std::string MakeServerUrl(std::string_view page);
  /// The platform's folder in bundle addresses, and the name of the manifest bundle.
  static std::string GetAssetBundleName() { return "Android"; }
  /// Every address passes through here before it is fetched.
  static std::string chageURLWithNoSSL(std::string url) { return url; }

  /// Hides the session key and the access token in a form or a reply, well-formed or not, that is to be shown.
  static std::string MaskSecrets(std::string text);
};

}  // namespace Tumbleroo::OutGame
