/*
 * Copies the platform's language, country, device and system values into the cached fields, and
 * translates between a language's code and its index in `LanguageCodeList`.
 */
#include "startup/device_info_manager.h"

#include "platform/lumio.h"
#include "protocol/www_request.h"

namespace Tumbleroo::OutGame {
namespace {

void Report(const std::string& text) {
  Log::Warning(text);
  WWWRequest::Requestcheck_d(text);
}

}  // namespace

void DeviceInfoManager::InitFromLumio() {
  using platform::QZSystem;
  cachedLanguageCode = QZSystem::LanguageCode();
  cachedCountryCode = QZSystem::CountryCode();
  cachedDeviceId = QZSystem::DeviceId();
  cachedDeviceModel = QZSystem::DeviceModel();
  cachedOSName = QZSystem::OSName();
  Log::Info("Device: {0}, {1}, {2}, {3}, {4}", cachedLanguageCode, cachedCountryCode, cachedDeviceId, cachedDeviceModel,
            cachedOSName);
}

std::string DeviceInfoManager::SearchLanguageIDToCode(int codeid) const {
  // The list has seven entries, so 0 to 6 are valid: 2 gives "zh-hans", while -1 and 7 take the
  // fallback.
  if (codeid >= 0 && codeid < std::ssize(LanguageCodeList)) return std::string(LanguageCodeList[codeid]);
  Report(Format("Not Find LanguageIndex : {0}", codeid));
  return std::string(LanguageCodeList[DefaultLanguageID]);
}

int DeviceInfoManager::SearchLanguageCodeToID(std::string_view languagecode) const {
  // Only the argument is lowered, so the entries of the list must stay lower case. "zh-Hans" gives
  // 2; "en-US" matches no whole entry and falls back to 1.
  const auto* found = std::ranges::find(LanguageCodeList, ToLower(languagecode));
  if (found != LanguageCodeList.end()) return static_cast<int>(found - LanguageCodeList.begin());
  Report(Format("Not Find LanguageCode : {0}", languagecode));
  return DefaultLanguageID;
}

}  // namespace Tumbleroo::OutGame
