#pragma once

#include <array>
#include <string>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// The device's values, read once, and the languages that the game supports.
class DeviceInfoManager : public Singleton<DeviceInfoManager> {
 public:
  /// A language's id is its place here.
  static constexpr std::array<std::string_view, 7> LanguageCodeList{"ko", "en", "zh-hans", "zh-hant", "ja", "th", "id"};
  static constexpr int DefaultLanguageID = 1;

  void InitFromLumio();
  /// An unknown id or code is reported to the server and answered with English.
  std::string SearchLanguageIDToCode(int codeid) const;
  int SearchLanguageCodeToID(std::string_view languagecode) const;

  std::string cachedLanguageCode, cachedCountryCode, cachedDeviceId, cachedDeviceModel, cachedOSName;

 protected:
  void Init() override { InitFromLumio(); }
};

}  // namespace Tumbleroo::OutGame
