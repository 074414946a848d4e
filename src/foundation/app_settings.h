#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/prelude.h"

namespace Tumbleroo {

/// What differs from one deployment to the next. The defaults work; a YAML file (`--config`) with these field names as
/// keys overrides any of them.
struct AppSettings {
  /// The server's base address, without a closing "/". Empty means the embedded server, whose address then goes here.
  std::string frontHost;
  /// The text that the stage files are enciphered with.
  std::string stageKey = "73019264";
  /// Unlocks the developer scenes and panels.
  bool developer = false;
  /// The secret under which the embedded server stores session keys; empty for the server's own default.
  std::string serverKeySecret;

  /// Pages of the front host; {0} is the player's id and {1} the client version.
  std::string helpPage = "/customer/customer/eng_customer_center.html?MemberNo={0}&gameClientVersion={1}";
  std::string koreanHelpPage = "/customer/customer_han/han_customer_center.html?MemberNo={0}&gameClientVersion={1}";
  std::string termsUrl = "https://tumbleroo.example/terms";
  std::string privacyUrl = "https://tumbleroo.example/privacy";
  std::string fanPageUrl = "https://tumbleroo.example/community";
  std::string androidStoreUrl = "https://tumbleroo.example/store/android";
  std::string iosStoreUrl = "https://tumbleroo.example/store/ios";

  std::string attributionAppToken = "qm3tzv8pwdn2";
  /// Event name to token; app_settings.cpp lists the events.
  StringMap<std::string> attributionTokens = DefaultAttributionTokens();

  RECORD(AppSettings, frontHost, stageKey, developer, serverKeySecret, helpPage, koreanHelpPage, termsUrl, privacyUrl,
         fanPageUrl, androidStoreUrl, iosStoreUrl, attributionAppToken, attributionTokens);

  /// The settings of this run. Assign to it once the `Runtime` exists.
  static AppSettings& Current();
  /// The defaults with the file's values on top. Throws `DataError`, naming file and line, also for an unknown key.
  static AppSettings Load(const std::filesystem::path& file);

  /// Empty for an event that is not tracked.
  std::string AttributionToken(std::string_view event) const;

 private:
  static StringMap<std::string> DefaultAttributionTokens();
};

}  // namespace Tumbleroo
