/*
 * Keeps the settings as one JSON map in memory, read from the home folder when the store is built
 * and written back whole. Getters look into the map and fall back when the kind does not fit;
 * setters go through Change, which marks the map as changed so that Save knows there is something
 * to write. Save runs on request and again when the store is destroyed.
 */
#include "engine/io/prefs.h"

#include <system_error>

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/value.h"
#include "engine/io/home_folder.h"
#include "engine/io/kept_file.h"

namespace engine::Prefs {
namespace {

// Far more than the game's settings ever take, and little enough to read at every start.
constexpr size_t kMostBytes = size_t{4} * 1024 * 1024;

class Store {
 public:
  Store() {
    // Without a home folder file_ stays empty, the map starts empty, and Save later answers true
    // without writing.
    if (Paths::Current().home.empty()) return;
    file_.emplace(Paths::Current().home / kFileName, KeptFile::Kind{.mostBytes = kMostBytes, .check = Check});
    // The file may hold the only copy of the account's id, so a damaged one is kept for repair.
    if (const std::optional<std::string> text = file_->Read()) values_ = ParseJson(*text);
  }
  ~Store() { Save(); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const Value& values() const { return values_; }
  Value& Change() {
    changed_ = true;
    return values_;
  }

  bool Save() {
    if (!changed_ || !file_) return true;
    try {
      HomeFolder::WriteEvenIfFull(file_->file().parent_path(), [&] { file_->Write(DumpJson(values_) + "\n"); });
      // Cleared only once the write has returned, so a failed save leaves the flag set and the
      // next Save, at the latest the destructor's, tries again.
      changed_ = false;
    } catch (const RefusedWrite& fault) {
      ReportException(fault.what());
    } catch (const std::exception& failure) {
      Log::Error("The settings were not saved: {0}", failure.what());
    }
    return !changed_;
  }

 private:
  static void Check(const std::string& text) {
    if (!ParseJson(text).IsMap()) throw DataError("not a JSON object");
  }

  std::optional<KeptFile> file_;
  Value values_ = Value::Map();
  bool changed_ = false;
};

RunLocal<Store> store;

}  // namespace

bool HasKey(std::string_view key) { return store->values().Find(key) != nullptr; }

int GetInt(std::string_view key, int fallback) {
  const Value& value = store->values()[key];
  // The range is tested before narrowing: a stored 3000000000 is an integer but does not fit an
  // int, so the fallback is answered.
  return value.IsInt() && std::in_range<int>(value.AsInt64()) ? value.AsInt() : fallback;
}

float GetFloat(std::string_view key, float fallback) {
  const Value& value = store->values()[key];
  return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
  const Value& value = store->values()[key];
  return value.IsText() ? value.AsText() : std::string(fallback);
}

void SetInt(std::string_view key, int value) { store->Change().Set(key, value); }
void SetFloat(std::string_view key, float value) { store->Change().Set(key, static_cast<double>(value)); }
void SetString(std::string_view key, std::string_view value) { store->Change().Set(key, value); }
void DeleteKey(std::string_view key) { store->Change().Erase(key); }
void DeleteAll() { store->Change() = Value::Map(); }
bool Save() { return store->Save(); }

}  // namespace engine::Prefs
