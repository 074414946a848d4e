#include "engine/io/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/format.h"

namespace engine::Files {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0644;
constexpr mode_t kOwnersMode = 0600;
constexpr size_t kReadChunk = size_t{64} * 1024;
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

[[noreturn]] void Fail(const char* action, const fs::path& file) {
  const int error = errno;
  throw std::system_error(error, std::generic_category(), std::string("cannot ") + action + " " + file.string());
}

// Plain descriptors, because streams cannot tell why they failed.
class Descriptor {
 public:
  Descriptor(const fs::path& file, int flags, mode_t mode = kFileMode)
      : id_(::open(file.c_str(), flags | O_CLOEXEC, mode)) {}
  ~Descriptor() {
    if (IsOpen()) ::close(id_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  bool IsOpen() const { return id_ >= 0; }
  int Id() const { return id_; }

 private:
  int id_;
};

void Write(const fs::path& file, int flags, std::string_view content, mode_t mode = kFileMode) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  const Descriptor output(file, O_WRONLY | O_CREAT | flags, mode);
  if (!output.IsOpen()) Fail("create", file);
  // A pipe that someone left in the draft's place would take the content, or hold the write for ever.
  struct stat status{};
  if (::fstat(output.Id(), &status) != 0) Fail("inspect", file);
  if (!S_ISREG(status.st_mode))
    throw std::system_error(EINVAL, std::generic_category(), file.string() + " is no regular file");
  // A file that was there before keeps its mode through the open, so it is narrowed before anything is written.
  if (mode != kFileMode && ::fchmod(output.Id(), mode) != 0) Fail("protect", file);
  while (!content.empty()) {
    const ssize_t written = ::write(output.Id(), content.data(), content.size());
    if (written < 0 && errno != EINTR) Fail("write", file);
    if (written > 0) content.remove_prefix(static_cast<size_t>(written));
  }
}

// A file replaced by another goes when the last hold on it does, and the file system may then give its blocks back to
// the device while the one who let go waits: mounted with `discard`, ext4 waits for the device, a tenth of a second
// and more. So whoever replaces a file holds the old one over the rename, and the last hold is let go of here, on a
// thread of its own, in the order the files were replaced. The thread ends once nothing is held, and a fork and the
// process's end wait for it, so that a process that forks (as the tests that kill a game do) is not left with a
// thread that its child lacks, and none is left behind.
class OldFiles {
 public:
  /// Lives as long as the process: a file may be replaced while others are destroyed at its end, and the process's
  /// end lets go of whatever is still held.
  static OldFiles& Instance() {
    static auto* const instance = new OldFiles;
    return *instance;
  }

  /// Takes the descriptor, and closes it soon.
  void LetGo(int descriptor) {
    std::unique_lock lock(mutex_);
    // A thread that cannot keep up, as on a device that takes long, slows those who replace files rather than gather
    // descriptors without end.
    if (ending_ || held_.size() >= kMostHeld) {
      lock.unlock();
      ::close(descriptor);
      return;
    }
    if (!closing_) {
      // The thread before has nothing left to do but end.
      if (closer_.joinable()) closer_.join();
      try {
        closer_ = std::thread([this] { Close(); });
      } catch (const std::system_error&) {
        // No thread to be had: the file was replaced all the same, and is let go of here.
        lock.unlock();
        ::close(descriptor);
        return;
      }
      closing_ = true;
    }
    held_.push_back(descriptor);
  }

 private:
  static constexpr size_t kMostHeld = 64;

  OldFiles() {
    pthread_atfork([] { Instance().BeforeFork(); }, [] { Instance().mutex_.unlock(); },
                   [] { Instance().mutex_.unlock(); });
    // What is replaced after this, by what the process's end destroys, is let go of at once.
    std::atexit([] { Instance().End(); });
  }

  void Close() {
    std::unique_lock lock(mutex_);
    while (!held_.empty()) {
      const int descriptor = held_.front();
      held_.pop_front();
      lock.unlock();
      ::close(descriptor);
      lock.lock();
    }
    closing_ = false;
    closed_.notify_all();
  }

  void End() {
    std::unique_lock lock(mutex_);
    closed_.wait(lock, [this] { return !closing_; });
    if (closer_.joinable()) closer_.join();
    ending_ = true;
  }

  /// Leaves the lock taken, for both sides of the fork to give back.
  void BeforeFork() {
    std::unique_lock lock(mutex_);
    closed_.wait(lock, [this] { return !closing_; });
    if (closer_.joinable()) closer_.join();
    lock.release();
  }

  std::mutex mutex_;
  std::condition_variable closed_;
  std::deque<int> held_;
  bool closing_ = false, ending_ = false;
  std::thread closer_;
};

enum class Kind { Any, Regular, OwnersOnly };

// Nothing when there is no file.
std::optional<std::string> ReadWithin(const fs::path& file, int flags, Kind kind, size_t mostBytes) {
  const Descriptor input(file, O_RDONLY | flags);
  if (!input.IsOpen()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("open", file);
  }
  // Sized once from the file and read in place: a large file grown chunk by chunk is copied over several times.
  // The size is only a guess, since the file may change meanwhile, and some files report none.
  struct stat status{};
  if (::fstat(input.Id(), &status) != 0) Fail("inspect", file);
  if (kind != Kind::Any && !S_ISREG(status.st_mode))
    throw std::system_error(EINVAL, std::generic_category(), file.string() + " is no regular file");
  // Someone else who could write it chose what it holds, and one who could read it knows it.
  if (kind == Kind::OwnersOnly && (status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0))
    throw std::system_error(EACCES, std::generic_category(), file.string() + " is not the owner's alone");
  const auto tooLarge = [&](size_t size) {
    if (size > mostBytes)
      throw std::system_error(EFBIG, std::generic_category(),
                              Format("{0} holds more than {1} bytes", file.string(), mostBytes));
  };
  std::string content;
  if (status.st_size > 0) {
    tooLarge(static_cast<size_t>(status.st_size));
    content.resize(static_cast<size_t>(status.st_size));
  }
  size_t got = 0;
  while (got < content.size()) {
    const ssize_t count = ::read(input.Id(), content.data() + got, content.size() - got);
    if (count == 0) break;
    if (count < 0 && errno != EINTR) Fail("read", file);
    if (count > 0) got += static_cast<size_t>(count);
  }
  content.resize(got);
  // Whatever the size did not announce.
  std::array<char, kReadChunk> chunk;
  while (const ssize_t count = ::read(input.Id(), chunk.data(), chunk.size())) {
    if (count < 0 && errno != EINTR) Fail("read", file);
    if (count > 0) {
      tooLarge(content.size() + static_cast<size_t>(count));
      content.append(chunk.data(), static_cast<size_t>(count));
    }
  }
  return content;
}

}  // namespace

std::optional<std::string> Read(const fs::path& file) { return ReadWithin(file, 0, Kind::Any, kNoLimit); }

// Not waiting for a writer to open a pipe, and not taking a terminal for the game's own.
constexpr int kUntrustedFlags = O_NONBLOCK | O_NOCTTY;

std::optional<std::string> ReadRegular(const fs::path& file, size_t mostBytes) {
  return ReadWithin(file, kUntrustedFlags, Kind::Regular, mostBytes);
}

std::optional<std::string> ReadOwnersOnly(const fs::path& file, size_t mostBytes) {
  return ReadWithin(file, kUntrustedFlags | O_NOFOLLOW, Kind::OwnersOnly, mostBytes);
}

void WriteAtomically(const fs::path& file, std::string_view content, Access access) {
  // The process id keeps two running games from writing into each other's draft.
  const fs::path draft = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  try {
    // Never through a link that someone left in the draft's place.
    Write(draft, O_TRUNC | O_NOFOLLOW | O_NONBLOCK, content, access == Access::OwnerOnly ? kOwnersMode : kFileMode);
    // A hold on the file itself, not opened for reading or writing, so that a device or a pipe in its place feels
    // nothing (a link is held as the link); none when there is no file yet.
    const int old = ::open(file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    try {
      fs::rename(draft, file);
    } catch (const std::system_error&) {
      if (old >= 0) ::close(old);
      throw;
    }
    if (old >= 0) OldFiles::Instance().LetGo(old);
  } catch (const std::system_error&) {
    std::error_code ignored;
    fs::remove(draft, ignored);
    throw;
  }
}

void Append(const fs::path& file, std::string_view content) { Write(file, O_APPEND, content); }

bool IsSafeName(std::string_view name) {
  const auto forbidden = [](unsigned char c) { return c == '/' || c == '\\' || c < ' '; };
  return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, forbidden);
}

bool IsSafePath(std::string_view path) {
  for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
    if (!IsSafeName(path.substr(0, slash))) return false;
    path.remove_prefix(slash + 1);
  }
  return IsSafeName(path);
}

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "tumbleroo-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace engine::Files
