#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/strings.h"
#include "engine/base/value.h"
#include "engine/io/kept_file.h"

/// Local stand-ins for the outside services: the publisher's SDK, social login, push, attribution and the browser.
namespace platform {

/// How one call to a stand-in goes wrong, for tests.
struct Mishap {
  enum class Kind { Fail, Stall, Throw };
  Kind kind = Kind::Fail;
  /// For `Fail`: the service's own result code, where it has any. 0 is its plain failure.
  int code = 0;
};

/// What all stand-ins share: the surroundings they pretend, their memory across runs, and their way of answering.
class LocalPlatform {
 public:
  static LocalPlatform& Current();

  /// By default from the process's locale.
  std::string languageCode, countryCode;
  /// Where the made-up friends' pictures are served.
  std::string serverUrl;
  /// The server may be on loopback, so a machine without any network counts as connected.
  bool reachable = true;
  /// Shows a page, and answers whether it could. Only the real window sets it; without it a page is only recorded.
  std::function<bool(const std::string& url)> browser;

  /// What left for the outside world last, such as "event qa2vbw" or "open https://...", oldest first.
  std::vector<std::string> outbox;
  /// Puts it in the outbox, which keeps the latest `kOutboxLength`: a long session would otherwise fill it without end.
  void Send(std::string what);
  static constexpr size_t kOutboxLength = 100;

  /// Makes the next calls of an operation ("Login", "LoadFriendPlayers"...) go wrong, one for each time this is called.
  void Inject(const std::string& operation, Mishap mishap) { mishaps_[operation].push_back(mishap); }
  /// Calls `answer` on a later frame, with the injected failure if there is one, and else with null.
  void Answer(std::string_view operation, std::function<void(const Mishap*)> answer);
  /// A delayed call that no scene change or restart of the start-up cancels.
  static void After(float seconds, std::function<void()> call);

  /// Kept in a file of the player's home folder that only the player can read, with a last good copy, and written as
  /// the settings are, through the home's reserve on a full disk. A value that its key's shape refuses is a fault of
  /// the program: it is reported, and neither kept nor written.
  const engine::Value& Recall(std::string_view key);
  void Remember(std::string_view key, engine::Value value);

  /// Throws `DataError` for a value that a key cannot hold.
  using Shape = void (*)(const engine::Value& value);
  /// Says what a key holds, or every key that begins so when it ends in ':'. A file in which a key holds anything else
  /// is damaged. Returns true, for a declaration at namespace scope beside the key's use.
  static bool DeclareShape(std::string_view key, Shape shape);
  /// A text, or nothing.
  static void TextOrNull(const engine::Value& value);

 private:
  engine::Value& Memory();
  static void CheckMemory(const std::string& text);
  /// The memory without the keys that hold what they cannot; nothing when it is no JSON object.
  static std::optional<std::string> SalvageMemory(const std::string& text);
  /// Throws `DataError`, naming the key, for a value of the wrong shape.
  static void CheckShape(const std::string& key, const engine::Value& value);

  engine::StringMap<std::deque<Mishap>> mishaps_;
  engine::Value memory_;
  std::optional<engine::KeptFile> memoryFile_;
};

/// Unpredictable, unlike the game's chance.
std::string MakeToken();

/// Opens an http or https address in the browser, without a shell. Any other is logged and refused. False when it was
/// refused or the browser could not be started.
bool OpenUrl(const std::string& url);

}  // namespace platform
