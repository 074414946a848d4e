/*
 * Opens, repairs and writes files that have a last good copy beside them. OpenKept decides the
 * order of repair (file, copy, salvage, fresh start) and leaves the work to the callbacks in
 * Keeping; KeptFile::Read supplies callbacks that hold the content in memory and reports the
 * outcome to Repairs. KeptFile::Write runs the same check as reading before it replaces the file
 * and then the copy. Read must come before Write for a damaged file to be noticed, because only
 * Read sets isBlocked_.
 */
#include "engine/io/kept_file.h"

#include <system_error>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/run_local.h"
#include "engine/base/value.h"
#include "engine/io/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

RunLocal<std::vector<FileRepair>> repairs;

bool IsThere(const fs::path& file) {
  std::error_code ignored;
  // The link itself is looked at, not its target, so a dangling link still counts as something in
  // the way.
  return fs::exists(fs::symlink_status(file, ignored));
}

}  // namespace

void Repairs::Report(FileRepair repair) { repairs->push_back(std::move(repair)); }

// Leaves an empty list behind, so a repair is handed out once.
std::vector<FileRepair> Repairs::Take() { return std::exchange(*repairs, {}); }

std::optional<fs::path> Files::SetAside(const fs::path& file) {
  if (!IsThere(file)) return std::nullopt;
  fs::path aside = file.string() + ".damaged";
  // A rename would replace an earlier damaged file, so a free name is sought first: with
  // "save.damaged" and "save.damaged-2" taken, "save" becomes "save.damaged-3".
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

std::optional<FileRepair> OpenKept(const fs::path& file, const Keeping& keeping) {
  FileRepair repair{.file = file};
  // A file in the place of the folder hides the file and its copy alike.
  std::error_code ignored;
  if (const fs::path folder = file.parent_path(); IsThere(folder) && !fs::is_directory(folder, ignored)) {
    Log::Error("{0} cannot be read: {1} is no folder", file.string(), folder.string());
    repair.setAside = Files::SetAside(folder).value_or(fs::path());
    repair.outcome = FileRepair::Outcome::StartedAfresh;
    return repair;
  }
  bool isDamaged = false;
  try {
    // A missing file gives false and goes on to the copy like a damaged one, but with isDamaged
    // unset.
    if (keeping.check(file)) return std::nullopt;
  } catch (const std::exception& damage) {
    Log::Error("{0} is damaged: {1}", file.string(), damage.what());
    isDamaged = true;
    // Moved before the copy is tried, so that a restore does not write over the damaged file.
    repair.setAside = keeping.setAside(file).value_or(fs::path());
  }
  const fs::path copy = Files::GoodCopyOf(file);
  bool isCopyGood = false;
  bool isCopyDamaged = false;
  try {
    isCopyGood = keeping.check(copy);
  } catch (const std::exception& damage) {
    Log::Error("The last good copy of {0} is damaged too: {1}", file.string(), damage.what());
    isCopyDamaged = true;
    keeping.setAside(copy);
  }
  // A copy that cannot take the file's place is not damaged for it: what the restore throws is passed on.
  if (isCopyGood) {
    Log::Warning("{0} is restored from its last good copy", file.string());
    keeping.restore(copy);
    // The outcome is still Restored, its default. setAside is empty if the file was missing, not
    // damaged.
    return repair;
  }
  // Neither was there, so there is nothing to report. A missing file with a damaged copy goes on
  // to the salvage.
  if (!isDamaged && !isCopyDamaged) return std::nullopt;
  if (keeping.salvage && keeping.salvage()) {
    Log::Warning("What could be used of {0} is kept", file.string());
    return repair;
  }
  repair.outcome = FileRepair::Outcome::StartedAfresh;
  return repair;
}

std::optional<std::string> KeptFile::Read() {
  // What each of the file and its copy held, whole or not, for a salvage.
  std::vector<std::string> found;
  std::optional<std::string> content;
  const auto keep = [&](std::string kept) {
    // Set before the write, so that the caller gets the content even when the disk refuses it.
    content = std::move(kept);
    try {
      // A damaged file that could not be moved is still in place, and writing here would destroy
      // it.
      if (!isBlocked_) Files::WriteAtomically(file_, *content);
    } catch (const std::system_error& failure) {
      // What is kept is whole, and the next write tries again.
      Log::Error("{0} cannot be restored: {1}", file_.string(), failure.what());
    }
  };
  std::optional<std::string> checked;
  Keeping keeping{
      .check =
          [&](const fs::path& path) {
            // A file above the limit throws here, which OpenKept treats as damage; its content
            // never reaches `found`.
            checked = Files::ReadRegular(path, kind_.mostBytes);
            if (!checked) return false;
            // Stored before the check, since content that fails it is just what a salvage needs.
            found.push_back(*checked);
            kind_.check(*checked);
            return true;
          },
      .setAside =
          [&](const fs::path& path) {
            std::optional<fs::path> aside = Files::SetAside(path);
            // Only the file itself can block later writes, not its copy.
            if (path == file_) isBlocked_ = !aside;
            return aside;
          },
      .restore = [&](const fs::path&) { keep(std::move(*checked)); },
      .salvage =
          [&] {
            if (!kind_.salvage) return false;
            // The file's own content comes before the copy's, in the order the checks added them.
            for (const std::string& damaged : found) {
              try {
                std::optional<std::string> saved = kind_.salvage(damaged);
                if (!saved) continue;
                // Salvaged content must pass too, or the next Read would find it damaged again. If
                // it throws, the next candidate is tried.
                kind_.check(*saved);
                keep(std::move(*saved));
                return true;
              } catch (const std::exception& damage) {
                Log::Error("Nothing of {0} can be used: {1}", file_.string(), damage.what());
              }
            }
            return false;
          },
  };
  std::optional<FileRepair> repair = OpenKept(file_, keeping);
  // Without a repair, the last check was of the whole file, or of a copy that is missing too,
  // which leaves nothing here.
  if (!repair) return checked;
  Repairs::Report(std::move(*repair));
  return content;
}

void KeptFile::Write(std::string_view content) {
  const std::string text(content);
  try {
    // Read would refuse a file above this size, so it is refused before it is written; exactly
    // mostBytes is still accepted.
    if (text.size() > kind_.mostBytes) throw DataError(Format("{0} bytes, above {1}", text.size(), kind_.mostBytes));
    kind_.check(text);
  } catch (const std::exception& refusal) {
    throw RefusedWrite(
        Format("{0} would hold what it cannot read, so it is not written: {1}", file_.string(), refusal.what()));
  }
  if (isBlocked_) {
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "the damaged file " + file_.string() + " is in the way");
  }
  // The file goes first and the copy only after it has succeeded. A game killed in between leaves
  // the new file and the previous copy, both whole. If the copy fails, this throws although the
  // file already holds the new content.
  Files::WriteAtomically(file_, content);
  Files::SetAsideUnlessFile(Files::GoodCopyOf(file_));
  Files::WriteAtomically(Files::GoodCopyOf(file_), content);
}

}  // namespace engine
