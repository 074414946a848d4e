#include "engine/io/prefs.h"

#include <system_error>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/value.h"
#include "engine/io/files.h"
#include "engine/io/home_folder.h"

namespace engine::Prefs {
namespace {

namespace fs = std::filesystem;

class Store {
 public:
  Store() {
    if (Paths::Current().home.empty()) return;
    file_ = Paths::Current().home / kFileName;
    try {
      Load();
    } catch (const std::exception& damage) {
      SetAside(damage.what());
    }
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
    if (!changed_ || file_.empty()) return true;
    try {
      if (keepFile_) throw std::runtime_error("the damaged file " + file_.string() + " is in the way");
      HomeFolder::WriteEvenIfFull(file_.parent_path(),
                                  [&] { Files::WriteAtomically(file_, DumpJson(values_) + "\n"); });
      changed_ = false;
    } catch (const std::exception& failure) {
      Log::Error("The settings were not saved: {0}", failure.what());
    }
    return !changed_;
  }

 private:
  void Load() {
    const std::optional<std::string> text = Files::Read(file_);
    if (!text) return;
    Value stored = ParseJson(*text);
    if (!stored.IsMap()) throw DataError("not a JSON object");
    values_ = std::move(stored);
  }

  // The file may hold the only copy of the account's id, so it is kept for repair and never written over.
  void SetAside(std::string_view damage) {
    std::error_code error;
    fs::path aside = file_.string() + ".damaged";
    for (int copy = 2; fs::exists(aside, error); ++copy) aside = Format("{0}.damaged-{1}", file_.string(), copy);
    fs::rename(file_, aside, error);
    keepFile_ = static_cast<bool>(error);
    Log::Error("The settings file is damaged ({0}); it is kept as {1}", damage, (error ? file_ : aside).string());
  }

  fs::path file_;
  Value values_ = Value::Map();
  bool changed_ = false;
  bool keepFile_ = false;
};

RunLocal<Store> store;

}  // namespace

bool HasKey(std::string_view key) { return store->values().Find(key) != nullptr; }

int GetInt(std::string_view key, int fallback) {
  const Value& value = store->values()[key];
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
