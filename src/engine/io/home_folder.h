#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace engine {

/// Why the game cannot use the home folder, in words for the player.
struct HomeFolderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// One running game's hold on the folder of the player's files. The system ends it with the process, so a game that
/// was killed never locks the next one out.
class HomeFolder {
 public:
  /// Creates the folder when missing. Throws `HomeFolderError`, leaving the player's files as they are, when it is in
  /// use, read-only or on a full disk.
  explicit HomeFolder(const std::filesystem::path& folder);
  ~HomeFolder();
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

  /// Whether the folder's disk has too little room left to play on.
  static bool IsFull(const std::filesystem::path& folder);
  /// Runs `write`; when that finds the disk full, runs it again in the room that was set aside at the start. When that
  /// fails too, tells the listener of `OnFull` before it throws.
  static void WriteEvenIfFull(const std::filesystem::path& folder, const std::function<void()>& write);
  /// Whom to tell, for the rest of the run, that a file of the player's was not written for want of room. Main thread.
  static void OnFull(std::function<void()> listener);

 private:
  int lock_ = -1;
};

}  // namespace engine
