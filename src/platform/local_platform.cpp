#include "platform/local_platform.h"

#include <cstdlib>
#include <random>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/scene/register.h"

namespace platform {

using namespace engine;

namespace fs = std::filesystem;

/// Owns the delayed answers, through every scene change.
class PlatformAnswers : public Component {
  COMPONENT(PlatformAnswers, Component)

  static PlatformAnswers& Get() {
    static Ref<PlatformAnswers> instance;
    if (!instance) {
      instance = &Object::Create("Platform").Add<PlatformAnswers>();
      instance->object().KeepAcrossScenes();
    }
    return *instance;
  }
};
REGISTER_COMPONENT(PlatformAnswers);

namespace {

fs::path MemoryFile() { return Paths::Current().home / "platform" / "state.json"; }

/// From a locale name such as "zh_TW.UTF-8".
LocalPlatform FromLocale() {
  std::string locale;
  for (const char* variable : {"LANG", "LC_MESSAGES", "LC_ALL"}) {
    if (const char* value = std::getenv(variable); value && *value) locale = value;
  }
  const std::vector<std::string> parts = Split(ToLower(Split(locale, '.')[0]), '_');
  LocalPlatform result;
  result.languageCode = parts.size() > 1 ? parts[0] : "en";
  result.countryCode = parts.size() > 1 ? parts[1].substr(0, 2) : "us";
  if (result.languageCode == "zh")
    result.languageCode = result.countryCode == "cn" || result.countryCode == "sg" ? "zh-hans" : "zh-hant";
  return result;
}

}  // namespace

LocalPlatform& LocalPlatform::Current() {
  static RunLocal<LocalPlatform> current{[] { return FromLocale(); }};
  return *current;
}

void LocalPlatform::Answer(std::string_view operation, std::function<void(const Mishap*)> answer) {
  std::optional<Mishap> mishap;
  if (const auto queue = mishaps_.find(operation); queue != mishaps_.end() && !queue->second.empty()) {
    mishap = queue->second.front();
    queue->second.pop_front();
  }
  if (mishap && mishap->kind == Mishap::Kind::Throw) throw std::runtime_error(std::string(operation) + " broke down");
  if (mishap && mishap->kind == Mishap::Kind::Stall) return;
  After(0, [mishap, answer = std::move(answer)] { answer(mishap ? &*mishap : nullptr); });
}

void LocalPlatform::After(float seconds, std::function<void()> call) {
  PlatformAnswers::Get().CallAfter(seconds, std::move(call));
}

Value& LocalPlatform::Memory() {
  if (!memory_.IsNull()) return memory_;
  try {
    memory_ = ParseJson(Files::Read(MemoryFile()).value_or("{}"));
    memory_.members();
  } catch (const DataError& error) {
    // It holds the only key to the player's account, so it is never overwritten.
    const fs::path aside = MemoryFile().string() + ".damaged-" + MakeToken().substr(0, 8);
    Log::Error("{0} cannot be read ({1}) and is set aside as {2}", MemoryFile().string(), error.what(), aside.string());
    fs::rename(MemoryFile(), aside);
    memory_ = Value::Map();
  }
  return memory_;
}

const Value& LocalPlatform::Recall(std::string_view key) { return Memory()[key]; }

void LocalPlatform::Remember(std::string_view key, Value value) {
  Memory().Set(key, std::move(value));
  fs::create_directories(MemoryFile().parent_path());
  fs::permissions(MemoryFile().parent_path(), fs::perms::owner_all);
  Files::WriteAtomically(MemoryFile(), DumpJson(memory_));
}

void LocalPlatform::Send(std::string what) {
  if (outbox.size() >= kOutboxLength) outbox.erase(outbox.begin(), outbox.end() - (kOutboxLength - 1));
  outbox.push_back(std::move(what));
}

std::string MakeToken() {
  std::random_device entropy;
  std::string bytes(16, '\0');
  for (char& byte : bytes) byte = static_cast<char>(entropy());
  return Crypto::ToHex(bytes);
}

bool OpenUrl(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    Log::Error("Refused to open '{0}': it is not a web address", url);
    return false;
  }
  LocalPlatform& local = LocalPlatform::Current();
  local.Send("open " + url);
  return !local.browser || local.browser(url);
}

}  // namespace platform
