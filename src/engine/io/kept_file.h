#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The player's files that must survive damage: each keeps a last good copy beside it, and a damaged one is moved out
/// of the way, never written over, so that nothing in it is lost for good.
namespace engine {

/// What was done about a damaged file, for the player to be told.
struct FileRepair {
  enum class Outcome { Restored, StartedAfresh };
  /// The damaged file, where it was found.
  std::filesystem::path file;
  /// Where it is kept now; empty when it could not be moved.
  std::filesystem::path setAside;
  Outcome outcome = Outcome::Restored;
};

namespace Repairs {
/// Notes a repair for the player. Main thread.
void Report(FileRepair repair);
/// The repairs of this run that nobody has taken yet, oldest first.
std::vector<FileRepair> Take();
}  // namespace Repairs

namespace Files {
/// Moves a damaged file or folder to "<name>.damaged", or "<name>.damaged-2" and on when that is taken. The new
/// place; nothing, with the reason logged, when it cannot be moved. Nothing either when there is nothing there.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);
/// Sets aside a folder or anything else but a file that stands where a file is to be written.
void SetAsideUnlessFile(const std::filesystem::path& file);
/// "<name>.last-good", beside the file.
std::filesystem::path GoodCopyOf(const std::filesystem::path& file);
}  // namespace Files

/// A small file of the player's with its last good copy. Every write replaces both, each in one step, so a reader
/// always finds at least one of them whole.
class KeptFile {
 public:
  /// Throws, with the reason, for content that cannot be used.
  using Check = std::function<void(const std::string& content)>;

  explicit KeptFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& file() const { return file_; }

  /// The content that passes `check`: the file's, or else that of the last good copy, which then takes the damaged
  /// file's place. Nothing when neither exists, as on a first run, or when neither passes, which is reported as a fresh
  /// start. A damaged file or copy is set aside and the repair reported.
  std::optional<std::string> Read(const Check& check);
  /// Replaces the file and its last good copy. Throws std::system_error, also when a damaged file that could not be
  /// set aside stands in the way.
  void Write(std::string_view content);

 private:
  std::filesystem::path file_;
  bool isBlocked_ = false;
};

}  // namespace engine
