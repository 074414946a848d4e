#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Logs an exception that ended a callback and tells the listener. The game goes on; a test or the driver fails.
void ReportException(std::string_view what);
/// Logs, once per name, that code asked for a sprite, sound, clip, string or template that does not exist.
void ReportMissing(std::string_view kind, std::string_view name);

/// Runs `action`, reporting what it throws instead of passing it on.
template <class Action>
void CatchAndReport(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    ReportException(error.what());
  }
}

/// What went wrong so far in this run.
struct Diagnostics {
  std::vector<std::string> exceptions;
  /// Each entry is "kind name".
  std::vector<std::string> missing;
  std::function<void(const std::string& what)> onException;

  static Diagnostics& Current();
};

}  // namespace engine
