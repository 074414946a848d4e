#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file reading and writing. Binary content travels in std::string throughout the engine.
namespace engine::Files {

/// The file's content, or nothing when there is no such file. Throws std::system_error when it cannot be read.
std::optional<std::string> Read(const std::filesystem::path& file);

/// The same for a file that anyone else may have put there: only a regular file is read, which never waits as a pipe
/// or a device would, and only up to `mostBytes`. Throws std::system_error for anything else or anything larger.
std::optional<std::string> ReadRegular(const std::filesystem::path& file, size_t mostBytes);

/// The same for a file that must be the owner's alone, such as a secret: only one that is no link, belongs to this
/// process's user and that nobody else may read or write. Throws std::system_error for anything else.
std::optional<std::string> ReadOwnersOnly(const std::filesystem::path& file, size_t mostBytes);

/// Who may read a file that is written.
enum class Access { Everyone, OwnerOnly };

/// Replaces the file in one step, creating its folders: a reader sees the old content or the new, never a mix. An
/// owner's file is never readable by others, not even for a moment. Throws std::system_error.
void WriteAtomically(const std::filesystem::path& file, std::string_view content, Access access = Access::Everyone);

/// Adds to the end of the file, creating it and its folders when missing. Throws std::system_error.
void Append(const std::filesystem::path& file, std::string_view content);

/// Whether `name` names an entry directly inside a folder: not empty, no separator, not "." or "..".
bool IsSafeName(std::string_view name);

/// Whether `path` is a run of safe names joined by "/", and so stays inside any folder it is appended to.
bool IsSafePath(std::string_view path);

/// A new, empty folder among the system's temporary files.
std::filesystem::path MakeTemporaryFolder();

}  // namespace engine::Files
