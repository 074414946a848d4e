/*
 * Keeps bundle files in one folder, named by bundle and hash, and deletes the longest unused ones
 * when a new one needs room. A file's modification time serves as the time of its last use.
 * StoreLater writes on another thread and notes the write in `writes_`; Settle waits for such
 * writes and removes them from the list, while ShrinkTo counts them and spares their files. No
 * lock guards that list, so calls on one cache must not overlap; the writing thread touches only
 * its file and its share of the bundle.
 */
#include "engine/io/bundle_cache.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/io/bundle.h"
#include "engine/io/files.h"
#include "engine/io/kept_file.h"
#include "engine/io/read_ahead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr size_t kHashDigits = 32;
constexpr const char* kHexDigits = "0123456789abcdef";

struct CachedFile {
  fs::path path;
  fs::file_time_type lastUse;
  std::uintmax_t size = 0;
};

std::vector<CachedFile> List(const fs::path& folder) {
  std::vector<CachedFile> files;
  std::error_code error;
  // With the error code, a folder that does not exist yet gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::uintmax_t size = entry.file_size(error);
    // An entry whose size cannot be had, for instance because it has just vanished, is left out.
    if (!error) files.push_back({entry.path(), entry.last_write_time(error), size});
  }
  return files;
}

RunLocal<std::optional<BundleCache>> shared;

}  // namespace

BundleCache& BundleCache::Shared() {
  std::optional<BundleCache>& cache = *shared;
  return cache ? *cache : cache.emplace(Paths::Current().cache / "bundles");
}

// Tells only whether the file is there; its content is not held against the hash until Read.
bool BundleCache::Contains(std::string_view name, std::string_view hash) const {
  const std::optional<fs::path> file = FileOf(name, hash);
  Settle(file);
  std::error_code ignored;
  return file && fs::is_regular_file(*file, ignored);
}

std::optional<std::string> BundleCache::Read(std::string_view name, std::string_view hash) {
  const std::optional<fs::path> file = FileOf(name, hash);
  if (!file) return std::nullopt;
  Settle(file);
  try {
    // A file that was read ahead comes with its hash, so only one read here has to be hashed.
    std::optional<ReadAhead::File> read = ReadAhead::Take(*file);
    if (!read) {
      std::optional<std::string> bytes = Files::Read(*file);
      if (!bytes) return std::nullopt;
      std::string actual = BundleHashOf(*bytes);
      read = ReadAhead::File{std::move(*bytes), std::move(actual)};
    }
    if (read->hash == hash) {
      MarkAsUsed(name, hash);
      return std::move(read->bytes);
    }
    Log::Warning("The cached bundle " + file->string() + " is damaged and will be fetched again");
    // This may throw a filesystem_error, which is a system_error, so the handler below logs it and
    // the bundle still counts as absent.
    fs::remove(*file);
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Bundle cache: ") + failure.what());
  }
  return std::nullopt;
}

std::optional<fs::path> BundleCache::LatestFileOf(std::string_view name) const {
  Settle();
  const std::string prefix = std::string(name) + "-";
  std::optional<CachedFile> latest;
  for (CachedFile& file : List(folder_)) {
    const std::string fileName = file.path.filename().string();
    // The prefix alone is not enough: for the name `ui`, a file of the bundle `ui-icons` starts
    // with `ui-` too. The length has to be exactly 3 + 32 = 35, and the rest hexadecimal digits.
    const bool named = fileName.starts_with(prefix) && fileName.size() == prefix.size() + kHashDigits &&
                       fileName.find_first_not_of(kHexDigits, prefix.size()) == std::string::npos;
    if (named && (!latest || file.lastUse > latest->lastUse)) latest = std::move(file);
  }
  return latest ? std::optional(latest->path) : std::nullopt;
}

void BundleCache::Store(std::string_view name, std::string_view bytes) {
  // The room is made before the write, so that the old files and the new one together stay within
  // the limit.
  if (const std::optional<fs::path> file = MakeRoom(name, BundleHashOf(bytes), bytes.size())) WriteFile(*file, bytes);
}

void BundleCache::StoreLater(std::string_view name, std::string_view hash, std::shared_ptr<const Bundle> bundle) {
  const std::optional<fs::path> file = MakeRoom(name, hash, bundle->bytes().size());
  if (!file) return;
  // Taken now because the bundle is moved into the task below.
  const std::uintmax_t size = bundle->bytes().size();
  // The task has its own copy of the path and a share of the bundle, so the bytes stay alive even
  // if the caller drops the bundle at once.
  writes_.push_back({*file, size, std::async(std::launch::async, [file = *file, bundle = std::move(bundle)] {
                       WriteFile(file, bundle->bytes());
                     })});
}

std::optional<fs::path> BundleCache::MakeRoom(std::string_view name, std::string_view hash, std::uintmax_t size) {
  std::optional<fs::path> file = FileOf(name, hash);
  // This also keeps `limit_ - size` below from wrapping around, as both are unsigned.
  if (!file || size > limit_) return std::nullopt;
  // Anything but a file in its place would keep the bundle from being kept for good.
  Files::SetAsideUnlessFile(*file);
  ShrinkTo(limit_ - size);
  return file;
}

// Uses no member of the cache, so it can run beside it on another thread. Disk errors are caught
// here, or they would come out of the future when Settle asks for its result.
void BundleCache::WriteFile(const fs::path& file, std::string_view bytes) {
  try {
    Files::WriteAtomically(file, bytes);
    // Marked as used with the clock's full precision, finer than that of the file system's own time.
    fs::last_write_time(file, fs::file_time_type::clock::now());
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Bundle cache: ") + failure.what());
  }
}

void BundleCache::MarkAsUsed(std::string_view name, std::string_view hash) {
  const std::optional<fs::path> file = FileOf(name, hash);
  // A write of this file sets the time itself when it is done, so it has to finish first or it
  // could undo the new mark.
  Settle(file);
  if (file) ReadAhead::Touch(*file);
}

void BundleCache::Clear() {
  // ShrinkTo spares the files still being written, so without this wait they would survive the
  // clearing.
  Settle();
  ShrinkTo(0);
}

void BundleCache::SetLimit(std::uintmax_t bytes) {
  limit_ = bytes;
  ShrinkTo(limit_);
}

std::uintmax_t BundleCache::SpaceOccupied() const {
  Settle();
  std::uintmax_t total = 0;
  for (const CachedFile& file : List(folder_)) total += file.size;
  return total;
}

// The smaller of the two is subtracted because the files may exceed a limit: with a limit of 10
// and 12 in use, the result is 0 rather than a huge unsigned number.
std::uintmax_t BundleCache::SpaceFree() const { return limit_ - std::min(limit_, SpaceOccupied()); }

std::optional<fs::path> BundleCache::FileOf(std::string_view name, std::string_view hash) const {
  if (!Files::IsSafeName(name) || !Files::IsSafeName(hash)) return std::nullopt;
  return folder_ / (std::string(name) + "-" + std::string(hash));
}

void BundleCache::Settle(const std::optional<fs::path>& file) const {
  std::erase_if(writes_, [&file](Write& write) {
    if (file && write.file != *file) return false;
    // A future gives its result only once, so the write has to leave the list right after this.
    write.done.get();
    return true;
  });
}

// The files under way are the newest of all, and neither they nor their drafts are listed yet.
void BundleCache::ShrinkTo(std::uintmax_t bytes) {
  std::uintmax_t kept = 0;
  for (const Write& write : writes_) kept += write.size;
  std::vector<CachedFile> files = List(folder_);
  // Comparing only the start of the path also catches drafts whose names begin with that of the
  // file.
  std::erase_if(files, [this](const CachedFile& file) {
    return std::ranges::any_of(
        writes_, [&file](const Write& write) { return file.path.string().starts_with(write.file.string()); });
  });
  // Newest first, so the files used last claim the space before older ones.
  std::ranges::sort(files, std::ranges::greater(), &CachedFile::lastUse);
  std::error_code ignored;
  for (const CachedFile& file : files) {
    kept += file.size;
    // `kept` goes on counting removed files, so everything after the first one over the limit goes
    // too. For 70 bytes and files of 40, 20, 30 and 5, the sums are 40, 60, 90 and 95: the last
    // two are removed, although the 5 alone would have fitted.
    if (kept > bytes) fs::remove(file.path, ignored);
  }
}

}  // namespace engine
