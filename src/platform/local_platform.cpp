/*
 * Holds the platform's local state: language and country from the environment, a small JSON memory
 * on disk, queued mishaps and a record of what was sent. Operations answer through `Answer` and
 * `After`, which leave the waiting to a component that outlives scenes. The memory is read at its
 * first use and written out whole by each `Remember`; shapes declared by other files during static
 * initialisation decide which values a file may contain.
 */
#include "platform/local_platform.h"

#include <cstdlib>
#include <random>

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/home_folder.h"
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

// Far more than the few keys and accounts that it holds.
constexpr size_t kMostMemoryBytes = size_t{1024} * 1024;

fs::path MemoryFile() { return Paths::Current().home / "platform" / "state.json"; }

std::vector<std::pair<std::string, LocalPlatform::Shape>>& Shapes() {
  // Local to the function, because `DeclareShape` is called while other files initialise their
  // constants, when a global vector here might not exist yet.
  static std::vector<std::pair<std::string, LocalPlatform::Shape>> shapes;
  return shapes;
}

/// From a locale name such as "zh_TW.UTF-8".
LocalPlatform FromLocale() {
  std::string locale;
  // The last variable that is set and not empty wins, so LC_ALL overrides LC_MESSAGES, and that
  // overrides LANG.
  for (const char* variable : {"LANG", "LC_MESSAGES", "LC_ALL"}) {
    if (const char* value = std::getenv(variable); value && *value) locale = value;
  }
  // "zh_TW.UTF-8" becomes "zh" and "tw", and in the end "zh-hant". A name without a country, such
  // as "C" or "de", falls back to "en" and "us".
  const std::vector<std::string> parts = Split(ToLower(Split(locale, '.')[0]), '_');
  LocalPlatform result;
  result.languageCode = parts.size() > 1 ? parts[0] : "en";
  // Two letters are kept, which drops a modifier: "ca_ES@valencia" gives "es".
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
    // Each call uses up one queued mishap of its operation, in order; with none left, the
    // operation succeeds.
    mishap = queue->second.front();
    queue->second.pop_front();
  }
  // Thrown straight at the caller, whose callback is then not called. A stall does not call it
  // either, but gives no sign at all.
  if (mishap && mishap->kind == Mishap::Kind::Throw) throw std::runtime_error(std::string(operation) + " broke down");
  if (mishap && mishap->kind == Mishap::Kind::Stall) return;
  // The lambda holds its own copy of the mishap, so the pointer is good only during the callback.
  // Even with no delay the call goes through `After`, not directly from here.
  After(0, [mishap, answer = std::move(answer)] { answer(mishap ? &*mishap : nullptr); });
}

void LocalPlatform::After(float seconds, std::function<void()> call) {
  PlatformAnswers::Get().CallAfter(seconds, std::move(call));
}

Value& LocalPlatform::Memory() {
  // Null means not read yet; an empty map is what stays when there is no file.
  if (!memory_.IsNull()) return memory_;
  memory_ = Value::Map();
  // It holds the only key to the player's account, so a damaged one is kept and the last good copy taken instead, and
  // when both are damaged every key that can still be read.
  memoryFile_.emplace(MemoryFile(),
                      KeptFile::Kind{.mostBytes = kMostMemoryBytes, .check = CheckMemory, .salvage = SalvageMemory});
  if (const std::optional<std::string> text = memoryFile_->Read()) memory_ = ParseJson(*text);
  return memory_;
}

const Value& LocalPlatform::Recall(std::string_view key) { return Memory()[key]; }

void LocalPlatform::Remember(std::string_view key, Value value) {
  // `Memory` comes first because it also sets up `memoryFile_`, which the write below uses.
  const Value* kept = Memory().Find(key);
  // A copy, since `Set` replaces the value that `kept` points to.
  const std::optional<Value> before = kept ? std::optional(*kept) : std::nullopt;
  memory_.Set(key, std::move(value));
  try {
    // As the settings are, since it holds the account's only key; a disk too full even so is told to the player.
    HomeFolder::WriteEvenIfFull(Paths::Current().home, [&] {
      fs::create_directories(MemoryFile().parent_path());
      // The folder is closed to other users, as the file in it holds the account's key.
      fs::permissions(MemoryFile().parent_path(), fs::perms::owner_all);
      memoryFile_->Write(DumpJson(memory_));
    });
  } catch (const RefusedWrite& fault) {
    // The file keeps the value before, and so does the memory, so that both say the same.
    if (before) {
      memory_.Set(key, *before);
    } else {
      // The key was absent before, so it is removed again and not left behind as null.
      memory_.Erase(key);
    }
    ReportException(fault.what());
  } catch (const std::system_error& failure) {
    // Unlike after a refused write, the new value stays in memory here and is lost at exit unless
    // a later write succeeds.
    Log::Error("The platform's memory lasts only for this run: {0}", failure.what());
  }
}

bool LocalPlatform::DeclareShape(std::string_view key, Shape shape) {
  Shapes().emplace_back(key, shape);
  // The result lets a declaration initialise a constant, which is how it gets to run before main.
  return true;
}

void LocalPlatform::TextOrNull(const Value& value) {
  if (!value.IsText() && !value.IsNull()) throw DataError("not a text");
}

void LocalPlatform::CheckMemory(const std::string& text) {
  const Value memory = ParseJson(text);
  if (!memory.IsMap()) throw DataError("not a JSON object");
  for (const auto& [key, value] : memory.members()) CheckShape(key, value);
}

std::optional<std::string> LocalPlatform::SalvageMemory(const std::string& text) {
  Value memory = ParseJson(text);
  if (!memory.IsMap()) return std::nullopt;
  // Collected first and erased afterwards, since erasing would disturb the loop over the members.
  std::vector<std::string> damaged;
  for (const auto& [key, value] : memory.members()) {
    try {
      CheckShape(key, value);
    } catch (const DataError& error) {
      Log::Error("The platform's memory drops {0}", error.what());
      damaged.push_back(key);
    }
  }
  for (const std::string& key : damaged) memory.Erase(key);
  return DumpJson(memory);
}

void LocalPlatform::CheckShape(const std::string& key, const Value& value) {
  for (const auto& [declared, shape] : Shapes()) {
    // A declared key that ends in a colon covers a family: "token:" would match "token:42". Others
    // must match exactly. A key that nobody declared passes unchecked, and one that several
    // declarations match must satisfy them all.
    const bool matches = declared.ends_with(':') ? key.starts_with(declared) : key == declared;
    if (!matches) continue;
    try {
      shape(value);
    } catch (const DataError& error) {
      throw DataError(Format("{0}: {1}", key, error.what()));
    }
  }
}

void LocalPlatform::Send(std::string what) {
  // Makes room for one more and drops the oldest. With a limit of 3 and a, b, c present, a goes
  // and adding d leaves b, c, d.
  if (outbox.size() >= kOutboxLength) outbox.erase(outbox.begin(), outbox.end() - (kOutboxLength - 1));
  outbox.push_back(std::move(what));
}

std::string MakeToken() {
  std::random_device entropy;
  std::string bytes(16, '\0');
  // Each draw gives one byte, its lowest eight bits. Sixteen bytes make 32 hex digits, above
  // `kMinAccessTokenLength`.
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
  // The address is recorded either way; without a browser set, opening counts as done.
  return !local.browser || local.browser(url);
}

}  // namespace platform
