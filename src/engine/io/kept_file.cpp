#include "engine/io/kept_file.h"

#include <system_error>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/run_local.h"
#include "engine/io/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

RunLocal<std::vector<FileRepair>> repairs;

bool IsThere(const fs::path& file) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(file, ignored));
}

/// The content, or nothing when there is no file. Throws for one that cannot be read or that fails the check.
std::optional<std::string> ReadChecked(const fs::path& file, const KeptFile::Check& check) {
  std::optional<std::string> content = Files::Read(file);
  if (content) check(*content);
  return content;
}

}  // namespace

void Repairs::Report(FileRepair repair) { repairs->push_back(std::move(repair)); }

std::vector<FileRepair> Repairs::Take() { return std::exchange(*repairs, {}); }

std::optional<fs::path> Files::SetAside(const fs::path& file) {
  if (!IsThere(file)) return std::nullopt;
  fs::path aside = file.string() + ".damaged";
  for (int copy = 2; IsThere(aside); ++copy) aside = Format("{0}.damaged-{1}", file.string(), copy);
  std::error_code error;
  fs::rename(file, aside, error);
  if (error) {
    Log::Error("The damaged {0} cannot be set aside: {1}", file.string(), error.message());
    return std::nullopt;
  }
  Log::Error("The damaged {0} is kept as {1}", file.string(), aside.string());
  return aside;
}

void Files::SetAsideUnlessFile(const fs::path& file) {
  std::error_code ignored;
  if (IsThere(file) && !fs::is_regular_file(file, ignored)) SetAside(file);
}

fs::path Files::GoodCopyOf(const fs::path& file) { return file.string() + ".last-good"; }

std::optional<std::string> KeptFile::Read(const Check& check) {
  FileRepair repair{.file = file_};
  // A file in the place of the folder hides the file and its copy alike.
  std::error_code ignored;
  if (const fs::path folder = file_.parent_path(); IsThere(folder) && !fs::is_directory(folder, ignored)) {
    Log::Error("{0} cannot be read: {1} is no folder", file_.string(), folder.string());
    repair.setAside = Files::SetAside(folder).value_or(fs::path());
    repair.outcome = FileRepair::Outcome::StartedAfresh;
    Repairs::Report(repair);
    return std::nullopt;
  }
  bool isDamaged = false;
  try {
    if (std::optional<std::string> content = ReadChecked(file_, check)) return content;
  } catch (const std::exception& damage) {
    Log::Error("{0} is damaged: {1}", file_.string(), damage.what());
    isDamaged = true;
    const std::optional<fs::path> aside = Files::SetAside(file_);
    isBlocked_ = !aside;
    repair.setAside = aside.value_or(fs::path());
  }
  const fs::path copy = Files::GoodCopyOf(file_);
  if (!isDamaged && !IsThere(copy)) return std::nullopt;

  std::optional<std::string> content;
  try {
    content = ReadChecked(copy, check);
  } catch (const std::exception& damage) {
    Log::Error("The last good copy of {0} is damaged too: {1}", file_.string(), damage.what());
    Files::SetAside(copy);
  }
  if (content) {
    Log::Warning("{0} is restored from its last good copy", file_.string());
    try {
      if (!isBlocked_) Files::WriteAtomically(file_, *content);
    } catch (const std::system_error& failure) {
      // The copy is whole, and the next write tries again.
      Log::Error("{0} cannot be restored: {1}", file_.string(), failure.what());
    }
    Repairs::Report(repair);
    return content;
  }
  repair.outcome = FileRepair::Outcome::StartedAfresh;
  Repairs::Report(repair);
  return std::nullopt;
}

void KeptFile::Write(std::string_view content) {
  if (isBlocked_) {
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "the damaged file " + file_.string() + " is in the way");
  }
  Files::WriteAtomically(file_, content);
  Files::SetAsideUnlessFile(Files::GoodCopyOf(file_));
  Files::WriteAtomically(Files::GoodCopyOf(file_), content);
}

}  // namespace engine
