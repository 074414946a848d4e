/*
 * Keeps the player's settings in Prefs and reads the install record from a file of its own through
 * IOUtil. The getters hand the default on to Prefs, while each SaveValue ends in a flush. The
 * record takes another path: IsVailedLocalSaveFile parses the file into localSaveData, from which
 * GetInstallTime then answers.
 */
#include "foundation/storage/save_local_util.h"

#include "engine/io/prefs.h"
#include "foundation/storage/io_util.h"

namespace Tumbleroo::OutGame {

bool SaveLocalUtil::GetValue(std::string_view key, int& value, int defaultvalue) {
  value = GetInt(key, defaultvalue);
  // Asked separately, because a stored value may equal the default and so cannot show whether the
  // key exists.
  return Prefs::HasKey(key);
}

bool SaveLocalUtil::GetValue(std::string_view key, float& value, float defaultvalue) {
  value = Prefs::GetFloat(key, defaultvalue);
  return Prefs::HasKey(key);
}

bool SaveLocalUtil::GetValue(std::string_view key, std::string& value, std::string_view defaultvalue) {
  value = GetString(key, defaultvalue);
  return Prefs::HasKey(key);
}

int SaveLocalUtil::GetInt(std::string_view key, int defaultvalue) { return Prefs::GetInt(key, defaultvalue); }

std::string SaveLocalUtil::GetString(std::string_view key, std::string_view defaultvalue) {
  return Prefs::GetString(key, defaultvalue);
}

void SaveLocalUtil::SaveValue(std::string_view key, int value) {
  // Only the int overload treats 0 this way; 0 under another key is stored as a number.
  if (key == UID && value == 0) {
    Prefs::DeleteKey(key);
  } else {
    Prefs::SetInt(key, value);
  }
  Prefs::Save();
}

void SaveLocalUtil::SaveValue(std::string_view key, float value) {
  Log::Info("Save Value : {0}", key);
  Prefs::SetFloat(key, value);
  Prefs::Save();
}

void SaveLocalUtil::SaveValue(std::string_view key, std::string_view value) {
  Log::Info("Save Value : {0}", key);  // Never the value: some are session secrets.
  Prefs::SetString(key, value);
  Prefs::Save();
}

void SaveLocalUtil::DeleteKey(std::string_view key) { Prefs::DeleteKey(key); }
void SaveLocalUtil::DeleteAllKey() { Prefs::DeleteAll(); }

std::string SaveLocalUtil::SecondToTimeStr(int totalsecond) {
  // 3661 gives "01:01:01" and 90000 gives "25:00:00", as the hours are not wrapped into days.
  return Format("{0:00}:{1:00}:{2:00}", totalsecond / 3600, totalsecond % 3600 / 60, totalsecond % 60);
}

bool SaveLocalUtil::IsVailedLocalSaveFile() {
  const std::string text = IOUtil::readStringFromFile(LocalFile).value_or("");
  if (text.empty()) return false;
  Log::Info("read LocalSave File : {0}", text);
  try {
    *localSaveData = FromJson<LocalSaveData>(text);
  } catch (const DataError& error) {
    Log::Warning(error.what());
    *localSaveData = {};
  }
  return true;
}

std::optional<std::string> SaveLocalUtil::GetInstallTime() {
  // The check has to come first, since it is what fills localSaveData; the file is read again on
  // each call.
  return IsVailedLocalSaveFile() ? localSaveData->installdata : std::nullopt;
}

}  // namespace Tumbleroo::OutGame
