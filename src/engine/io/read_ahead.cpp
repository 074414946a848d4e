#include "engine/io/read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/run_local.h"
#include "engine/io/bundle.h"
#include "engine/io/crypto.h"

namespace engine::ReadAhead {
namespace {

namespace fs = std::filesystem;

// What tells one version of a file from another: any write, truncation or replacement changes the change time.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};

  bool operator==(const Stamp& other) const {
    const auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
  }
};

std::optional<Stamp> StampOf(const fs::path& file) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return Stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

struct Read {
  File file;
  Stamp stamp;
};

// Reads the file in pieces straight into its bytes and hashes each piece as it comes, while it is still in the cache
// of the core. The stamp is taken first, so that any change during the read shows when the file is taken.
std::optional<Read> ReadAndHashOrThrow(const fs::path& path) {
  constexpr size_t kPiece = size_t{1} << 20;
  const std::optional<Stamp> stamp = StampOf(path);
  if (!stamp) return std::nullopt;
  const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return std::nullopt;
  const std::unique_ptr<const int, void (*)(const int*)> closing(&input, [](const int* file) { ::close(*file); });

  Read read{{}, *stamp};
  std::string& bytes = read.file.bytes;
  // One byte more than the size, to see a file that has grown; it has changed anyway.
  bytes.resize(static_cast<size_t>(stamp->size) + 1);
  Crypto::Sha256Stream digest;
  size_t filled = 0;
  while (true) {
    const ssize_t count = ::read(input, bytes.data() + filled, std::min(kPiece, bytes.size() - filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    digest.Add(std::string_view(bytes.data() + filled, static_cast<size_t>(count)));
    filled += static_cast<size_t>(count);
    if (filled == bytes.size()) return std::nullopt;
  }
  bytes.resize(filled);
  read.file.hash = BundleHashOfDigest(digest.Finish());
  return read;
}

std::optional<Read> ReadAndHash(const fs::path& path) {
  try {
    return ReadAndHashOrThrow(path);
  } catch (const std::exception&) {
    return std::nullopt;  // Whoever asks reads it again, and meets the trouble there.
  }
}

// The cache's own marks of use, each as the file's stamp before and after it.
struct Touched {
  std::optional<Stamp> before, after;
};

struct Entry {
  std::future<std::optional<Read>> reading;
  std::vector<Touched> touches;

  // Whether the file is still the one that was read, but for the cache's marks.
  bool IsUnchanged(const Read& read) const {
    std::optional<Stamp> expected = read.stamp;
    for (const Touched& touch : touches) {
      if (touch.before == expected) {
        expected = touch.after;
      } else if (touch.after != expected) {  // Unless the file was read after this mark.
        return false;
      }
    }
    return expected && StampOf(path) == expected;
  }

  fs::path path;
};

// The futures of std::async wait for their thread when they are dropped, so no read outlives the run.
RunLocal<std::map<fs::path, Entry>> reads;

}  // namespace

void Start(const fs::path& file) {
  if (!reads->contains(file)) reads->emplace(file, Entry{std::async(std::launch::async, ReadAndHash, file), {}, file});
}

std::optional<File> Take(const fs::path& file) {
  const auto found = reads->find(file);
  if (found == reads->end()) return std::nullopt;
  std::optional<Read> read = found->second.reading.get();
  const bool unchanged = read && found->second.IsUnchanged(*read);
  reads->erase(found);
  return unchanged ? std::optional(std::move(read->file)) : std::nullopt;
}

// Does not wait for the read: the marks are checked when the file is taken.
void Touch(const fs::path& file) {
  const auto found = reads->find(file);
  Touched touch{found != reads->end() ? StampOf(file) : std::nullopt, std::nullopt};
  std::error_code ignored;
  fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
  if (found == reads->end()) return;
  touch.after = StampOf(file);
  found->second.touches.push_back(touch);
}

void Forget() { reads->clear(); }

}  // namespace engine::ReadAhead
