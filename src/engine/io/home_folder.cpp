/*
 * Claims the home folder for one process with a lock on the folder itself, and keeps a reserve
 * file there whose room can be given up when the disk fills. The constructor locks first, and only
 * then cleans up, remakes the reserve and measures the free space; a system error on the way
 * becomes a text for the player. WriteEvenIfFull spends the reserve on one second attempt and then
 * fills it again. The listener set by OnFull is shared through fullListener.
 */
#include "engine/io/home_folder.h"

#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/run_local.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "engine/io/prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReserveFile = "reserve";
constexpr size_t kReserveBytes = size_t{64} * 1024;
constexpr std::uintmax_t kLeastFreeBytes = std::uintmax_t{1024} * 1024;

RunLocal<std::function<void()>> fullListener;

// A used-up quota counts as a full disk, since freeing space helps in both cases.
bool MeansFull(std::error_code error) { return error.value() == ENOSPC || error.value() == EDQUOT; }

[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

void FillReserve(const fs::path& folder) { Files::Append(folder / kReserveFile, std::string(kReserveBytes, '.')); }

// A game that was killed in the middle of a save has left its draft.
void RemoveDrafts(const fs::path& folder) {
  // Runs only once the folder is locked, so that a draft still being written by another game is
  // not removed. One that cannot be deleted does not stop the start.
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(Prefs::kFileName) && entry.path().extension() == ".tmp")
      fs::remove(entry.path(), ignored);
  }
}

std::string Explain(const fs::path& folder, std::error_code error) {
  if (error.value() == EWOULDBLOCK)
    return Format("The game is already running with the files in {0}.\nClose that copy first.", folder.string());
  if (MeansFull(error))
    return Format("The disk that holds {0} is full.\nFree some space and start the game again.", folder.string());
  return Format("The game cannot save in {0} ({1}).\nMake that folder writable, or choose another with --home.",
                folder.string(), error.message());
}

}  // namespace

HomeFolder::HomeFolder(const fs::path& folder) {
  try {
    fs::create_directories(folder);
    // The lock lasts as long as this descriptor is open. Close-on-exec keeps a program started
    // from the game from inheriting it and holding the folder after the game ends.
    lock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0) Fail(errno);
    // A file system without locks is no reason not to play.
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) Fail(errno);
    RemoveDrafts(folder);
    // Making the reserve anew also proves that the folder can be written to. Anything else in its place is kept.
    Files::SetAsideUnlessFile(folder / kReserveFile);
    // FillReserve appends, so without this the reserve would grow by 64 KiB at each start.
    fs::remove(folder / kReserveFile);
    FillReserve(folder);
    if (IsFull(folder)) Fail(ENOSPC);
  } catch (const std::system_error& failure) {
    // No destructor runs for an object whose constructor throws, so the descriptor is closed here.
    if (lock_ >= 0) ::close(lock_);
    throw HomeFolderError(Explain(folder, failure.code()));
  }
}

HomeFolder::~HomeFolder() { ::close(lock_); }

void HomeFolder::OnFull(std::function<void()> listener) { *fullListener = std::move(listener); }

bool HomeFolder::IsFull(const fs::path& folder) {
  std::error_code error;
  const fs::space_info space = fs::space(folder, error);
  // A disk that cannot be measured, or reports no capacity, does not count as full.
  return !error && space.capacity > 0 && space.available < kLeastFreeBytes;
}

void HomeFolder::WriteEvenIfFull(const fs::path& folder, const std::function<void()>& write) {
  try {
    try {
      // Success leaves the whole function, with the reserve untouched.
      return write();
    } catch (const std::system_error& failure) {
      // With no reserve to remove, the first failure goes on to the outer handler, which tells the
      // listener. Otherwise `write` runs a second time, so it must be able to start over after
      // failing halfway.
      if (!MeansFull(failure.code()) || !fs::remove(folder / kReserveFile)) throw;
    }
    write();
  } catch (const std::system_error& failure) {
    if (MeansFull(failure.code()) && *fullListener) (*fullListener)();
    throw;
  }
  try {
    FillReserve(folder);
  } catch (const std::system_error& failure) {
    // As much as still fitted is held for the next time.
    Log::Info("The home folder's reserve is refilled in part: {0}", failure.what());
  }
}

}  // namespace engine
