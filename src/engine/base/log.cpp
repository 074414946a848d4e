/*
 * Prints log lines through spdlog and copies them to the live captures. IsEnabled tells whether a
 * line is worth building, then Write prints it if its level is high enough and appends it to each
 * capture whatever its level. Captures join and leave the shared list under the mutex that Write
 * also takes.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::Log {
namespace {

// In the order of Level, whose value is the index here.
constexpr struct {
  std::string_view name;
  spdlog::level::level_enum libraryLevel;
} kLevels[] = {{"debug", spdlog::level::debug},
               {"info", spdlog::level::info},
               {"warning", spdlog::level::warn},
               {"error", spdlog::level::err},
               {"off", spdlog::level::off}};

std::atomic<Level> lowestLevel = Level::Info;
std::atomic<int> captureCount = 0;
std::mutex captureMutex;
std::vector<Capture*> captures;

std::optional<Level> LevelFromEnvironment() {
  const char* name = std::getenv("TUMBLEROO_LOG");
  for (size_t i = 0; name && i < std::size(kLevels); ++i) {
    if (kLevels[i].name == name) return static_cast<Level>(i);
  }
  return std::nullopt;
}

bool IsPrinted(Level level) {
  // Read once, at the first check; later changes to the variable have no effect.
  static const std::optional<Level> forced = LevelFromEnvironment();
  return level >= forced.value_or(lowestLevel);
}

spdlog::logger MakeLogger() {
  spdlog::logger logger("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger.set_pattern("%T.%e %^%L%$ %v");
  logger.set_level(spdlog::level::debug);
  return logger;
}

}  // namespace

void SetLevel(Level lowest) { lowestLevel = lowest; }

// A live capture wants lines that are not printed; the atomic count tells this without the lock.
bool IsEnabled(Level level) { return IsPrinted(level) || captureCount > 0; }

void Write(Level level, std::string_view line) {
  static spdlog::logger logger = MakeLogger();
  if (IsPrinted(level)) logger.log(kLevels[static_cast<int>(level)].libraryLevel, spdlog::string_view_t(line));
  const std::scoped_lock lock(captureMutex);
  for (Capture* capture : captures) capture->text_.append(line).push_back('\n');
}

Capture::Capture() {
  const std::scoped_lock lock(captureMutex);
  captures.push_back(this);
  ++captureCount;
}

Capture::~Capture() {
  const std::scoped_lock lock(captureMutex);
  std::erase(captures, this);
  --captureCount;
}

// Another thread may be appending, so the copy is made under the lock.
std::string Capture::text() const {
  const std::scoped_lock lock(captureMutex);
  return text_;
}

}  // namespace engine::Log
