#include "engine/io/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::Files {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0644;
constexpr size_t kReadChunk = size_t{64} * 1024;

[[noreturn]] void Fail(const char* action, const fs::path& file) {
  const int error = errno;
  throw std::system_error(error, std::generic_category(), std::string("cannot ") + action + " " + file.string());
}

// Plain descriptors, because streams cannot tell why they failed.
class Descriptor {
 public:
  Descriptor(const fs::path& file, int flags) : id_(::open(file.c_str(), flags | O_CLOEXEC, kFileMode)) {}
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

void Write(const fs::path& file, int mode, std::string_view content) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  const Descriptor output(file, O_WRONLY | O_CREAT | mode);
  if (!output.IsOpen()) Fail("create", file);
  while (!content.empty()) {
    const ssize_t written = ::write(output.Id(), content.data(), content.size());
    if (written < 0 && errno != EINTR) Fail("write", file);
    if (written > 0) content.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

std::optional<std::string> Read(const fs::path& file) {
  const Descriptor input(file, O_RDONLY);
  if (!input.IsOpen()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("open", file);
  }
  // Sized once from the file and read in place: a large file grown chunk by chunk is copied over several times.
  // The size is only a guess, since the file may change meanwhile, and some files report none.
  struct stat status{};
  std::string content;
  if (::fstat(input.Id(), &status) == 0 && status.st_size > 0) content.resize(static_cast<size_t>(status.st_size));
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
    if (count > 0) content.append(chunk.data(), static_cast<size_t>(count));
  }
  return content;
}

void WriteAtomically(const fs::path& file, std::string_view content) {
  // The process id keeps two running games from writing into each other's draft.
  const fs::path draft = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  try {
    Write(draft, O_TRUNC, content);
    fs::rename(draft, file);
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
