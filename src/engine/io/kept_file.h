#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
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

/// How a file with a last good copy is opened, whatever it holds. A file or copy that fails its check is set aside, so
/// that nothing in it is lost for good.
struct Keeping {
  /// Checks the file at `path`, which is the kept file or its copy, as it stands. False when nothing is there; throws,
  /// with the reason, for what cannot be used.
  std::function<bool(const std::filesystem::path& path)> check;
  /// Moves a damaged file out of the way with whatever belongs to it: where it went, or nothing when it cannot be
  /// moved.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& path)> setAside = Files::SetAside;
  /// Puts the copy, which passed its check, in the place of the damaged or missing file.
  std::function<void(const std::filesystem::path& copy)> restore;
  /// When neither passes: whether something could still be saved from what failed. Optional.
  std::function<bool()> salvage;
};

/// The file if it passes its check; else its last good copy, which takes its place; else, after `salvage`, a fresh
/// start. What was done about damage, for the player to be told; nothing when the file was whole, or when neither it
/// nor its copy was there, as on a first run. A file in the place of the file's folder is set aside too.
std::optional<FileRepair> OpenKept(const std::filesystem::path& file, const Keeping& keeping);

/// Content that its own reader would refuse: a fault of the program, which writes nothing.
struct RefusedWrite : std::logic_error {
  using std::logic_error::logic_error;
};

/// A small file of the player's with its last good copy. Every write replaces both, each in one step, so a reader
/// always finds at least one of them whole; only content that passes the check is written.
class KeptFile {
 public:
  /// Throws, with the reason, for content that cannot be used.
  using Check = std::function<void(const std::string& content)>;
  /// What a kind of file may hold.
  struct Kind {
    /// A larger file is damaged.
    size_t mostBytes;
    Check check;
    /// What can still be used of content that fails `check`, or nothing. Optional.
    std::function<std::optional<std::string>(const std::string& content)> salvage = {};
  };

  KeptFile(std::filesystem::path file, Kind kind) : file_(std::move(file)), kind_(std::move(kind)) {}

  const std::filesystem::path& file() const { return file_; }

  /// The content that passes the check: the file's, or else that of the last good copy, which then takes the damaged
  /// file's place, or else what can be salvaged of either. Nothing when neither exists, as on a first run, or when
  /// nothing passes, which is reported as a fresh start. A damaged file or copy is set aside and the repair reported.
  std::optional<std::string> Read();
  /// Replaces the file and its last good copy. Throws `RefusedWrite`, writing nothing, for content that fails the
  /// check; std::system_error, also when a damaged file that could not be set aside stands in the way.
  void Write(std::string_view content);

 private:
  std::filesystem::path file_;
  Kind kind_;
  bool isBlocked_ = false;
};

}  // namespace engine
