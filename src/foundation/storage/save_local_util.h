#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The record in the file "app_info".
struct LocalSaveData {
  std::optional<std::string> installdata;
  RECORD(LocalSaveData, installdata);
};

/// The player's stored settings. Every `SaveValue` is on disk before it returns.
class SaveLocalUtil {
 public:
  static constexpr const char* UID = "UID";
  static constexpr const char* UserSettingKeyPostfix_Lang_ = "setting:lang";
  static constexpr const char* UserSettingKeyPostfix_Music_ = "setting:music";
  static constexpr const char* UserSettingKeyPostfix_Sound_ = "setting:sound";
  static constexpr const char* UserSettingKeyPostfix_Push_ = "setting:push";
  static constexpr const char* UserSettingKeyPostfix_Lumio_ = "setting:lumio";
  static constexpr const char* UserSettingKeyPostfix_Random_ = "setting:random";
  static constexpr const char* GoogleLoginState = "GoogleLoginState";
  static constexpr const char* FacebookLoginState = "FacebookLoginState";
  static constexpr const char* GameCenterLoginState = "GameCenterLoginState";
  static constexpr const char* Table = "Table";
  static constexpr const char* InvitePopupDisplayedCountKey = "InvitePopupDisplayedCountKey";
  static constexpr const char* LastInvitePopupDislplayDateTimeKey = "LastInvitePopupDislplayDateTimeKey";
  /// The notice's type is appended.
  static constexpr const char* NotShowAgainTodayNoticePosfix_ = "NotShowAgainTodayNotice";
  static constexpr const char* ProgressingTutorialIdKey_Postfix = "ProgressingTutorialId";
  static constexpr const char* AppExecutionCountSaveKey = "AppExecutionCountSaveKey";
  static constexpr const char* ReviewPopupDisplayedCount = "ReviewPopupDisplayedCount";
  static constexpr const char* AppPolicyState = "PolicyState";
  static constexpr const char* StageAssetBundleHash = "stage";
  static constexpr const char* DBAssetBundleHash = "db";
  static constexpr const char* StringAssetBundleHash = "string";
  /// Not a key: the file that holds the `LocalSaveData`.
  static constexpr const char* LocalFile = "app_info";

  /// Sets `value` to what is stored, or else to the default, and answers whether the key exists.
  static bool GetValue(std::string_view key, int& value, int defaultvalue);
  static bool GetValue(std::string_view key, float& value, float defaultvalue);
  static bool GetValue(std::string_view key, std::string& value, std::string_view defaultvalue);
  /// For callers that only want the value.
  static int GetInt(std::string_view key, int defaultvalue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultvalue = "");

  /// Saving 0 under "UID" deletes that key: no account has that id.
  static void SaveValue(std::string_view key, int value);
  static void SaveValue(std::string_view key, float value);
  static void SaveValue(std::string_view key, std::string_view value);
  /// These reach the disk with the next `SaveValue`, or when the game ends.
  static void DeleteKey(std::string_view key);
  static void DeleteAllKey();

  /// Neither converts between time zones.
  static int64_t DateTimeToUnixTimeSeconds(DateTime now) { return now.ToUnix(); }
  static DateTime UnixTimeSecondToDateTime(int64_t totalsecond) { return DateTime::FromUnix(totalsecond); }
  /// "hh:mm:ss"; the hours may pass 24.
  static std::string SecondToTimeStr(int totalsecond);

  /// Reads "app_info". False when it is missing or empty; a line that is no JSON counts as an empty record.
  static bool IsVailedLocalSaveFile();
  static std::optional<std::string> GetInstallTime();
  /// The file is the installer's, so there is nothing to write.
  static bool SaveInstallTime() { return true; }

 private:
  static inline RunLocal<LocalSaveData> localSaveData;
};

}  // namespace Tumbleroo::OutGame
