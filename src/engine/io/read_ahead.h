#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// Bundle files read and hashed on a thread of their own while the game starts, so that the login finds them done.
/// What is taken is exactly what was hashed, and only while the file is still the one that was read: a file that was
/// changed, replaced or removed meanwhile is read again by whoever asks.
namespace engine::ReadAhead {

struct File {
  std::string bytes;
  /// `BundleHashOf(bytes)`.
  std::string hash;
};

/// Starts reading the file, unless it is being read already.
void Start(const std::filesystem::path& file);

/// The file as it was read ahead, once; waits for the read to end. Nothing when it was not read ahead, could not be
/// read, or is no longer the file that was read.
std::optional<File> Take(const std::filesystem::path& file);

/// Sets the file's modification time to now, as the bundle cache does to mark a file as used, and goes on trusting
/// what was read ahead of it when nothing else has changed the file.
void Touch(const std::filesystem::path& file);

/// Drops what nobody took.
void Forget();

}  // namespace engine::ReadAhead
