#pragma once

#include <string>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// The device's values and the supported languages, as far as the requests need them.
class DeviceInfoManager : public Singleton<DeviceInfoManager> {
 public:
  static constexpr int DefaultLanguageID = 1;

  std::string SearchLanguageIDToCode(int /*codeid*/) const { return "en"; }

  std::string cachedLanguageCode, cachedCountryCode, cachedDeviceId, cachedDeviceModel, cachedOSName;

 protected:
  void Init() override {}
};

}  // namespace Tumbleroo::OutGame
