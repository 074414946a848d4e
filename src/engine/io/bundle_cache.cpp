#include "engine/io/bundle_cache.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/io/bundle.h"
#include "engine/io/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct CachedFile {
  fs::path path;
  fs::file_time_type lastUse;
  std::uintmax_t size = 0;
};

std::vector<CachedFile> List(const fs::path& folder) {
  std::vector<CachedFile> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::uintmax_t size = entry.file_size(error);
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

bool BundleCache::Contains(std::string_view name, std::string_view hash) const {
  const std::optional<fs::path> file = FileOf(name, hash);
  std::error_code ignored;
  return file && fs::is_regular_file(*file, ignored);
}

std::optional<std::string> BundleCache::Read(std::string_view name, std::string_view hash) {
  const std::optional<fs::path> file = FileOf(name, hash);
  if (!file) return std::nullopt;
  try {
    std::optional<std::string> bytes = Files::Read(*file);
    if (!bytes) return std::nullopt;
    if (BundleHashOf(*bytes) == hash) {
      MarkAsUsed(name, hash);
      return bytes;
    }
    Log::Warning("The cached bundle " + file->string() + " is damaged and will be fetched again");
    fs::remove(*file);
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Bundle cache: ") + failure.what());
  }
  return std::nullopt;
}

void BundleCache::Store(std::string_view name, std::string_view bytes) {
  StoreChecked(name, BundleHashOf(bytes), bytes);
}

void BundleCache::StoreChecked(std::string_view name, std::string_view hash, std::string_view bytes) {
  const std::optional<fs::path> file = FileOf(name, hash);
  if (!file || bytes.size() > limit_) return;
  ShrinkTo(limit_ - bytes.size());
  try {
    Files::WriteAtomically(*file, bytes);
    MarkAsUsed(name, hash);
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Bundle cache: ") + failure.what());
  }
}

void BundleCache::MarkAsUsed(std::string_view name, std::string_view hash) {
  std::error_code ignored;
  if (const auto file = FileOf(name, hash)) fs::last_write_time(*file, fs::file_time_type::clock::now(), ignored);
}

void BundleCache::Clear() { ShrinkTo(0); }

void BundleCache::SetLimit(std::uintmax_t bytes) {
  limit_ = bytes;
  ShrinkTo(limit_);
}

std::uintmax_t BundleCache::SpaceOccupied() const {
  std::uintmax_t total = 0;
  for (const CachedFile& file : List(folder_)) total += file.size;
  return total;
}

std::uintmax_t BundleCache::SpaceFree() const { return limit_ - std::min(limit_, SpaceOccupied()); }

std::optional<fs::path> BundleCache::FileOf(std::string_view name, std::string_view hash) const {
  if (!Files::IsSafeName(name) || !Files::IsSafeName(hash)) return std::nullopt;
  return folder_ / (std::string(name) + "-" + std::string(hash));
}

void BundleCache::ShrinkTo(std::uintmax_t bytes) {
  std::vector<CachedFile> files = List(folder_);
  std::ranges::sort(files, std::ranges::greater(), &CachedFile::lastUse);
  std::uintmax_t kept = 0;
  std::error_code ignored;
  for (const CachedFile& file : files) {
    kept += file.size;
    if (kept > bytes) fs::remove(file.path, ignored);
  }
}

}  // namespace engine
