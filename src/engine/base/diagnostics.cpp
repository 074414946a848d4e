#include "engine/base/diagnostics.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/run_local.h"

namespace engine {

Diagnostics& Diagnostics::Current() {
  static RunLocal<Diagnostics> current;
  return *current;
}

void ReportException(std::string_view what) {
  // A callback that throws every frame must not fill the memory, the log or the server's inbox.
  constexpr size_t kMostKept = 100;
  Diagnostics& diagnostics = Diagnostics::Current();
  if (diagnostics.exceptions.size() >= kMostKept) return;
  const std::string text = diagnostics.exceptions.emplace_back(what);
  Log::Error("Exception: {0}", text);
  // Taken out meanwhile, so that a listener that throws is not told about itself.
  if (auto listener = std::exchange(diagnostics.onException, nullptr)) {
    CatchAndReport([&] { listener(text); });
    diagnostics.onException = std::move(listener);
  }
}

void ReportMissing(std::string_view kind, std::string_view name) {
  std::vector<std::string>& missing = Diagnostics::Current().missing;
  std::string entry = std::string(kind).append(" ").append(name);
  if (std::ranges::find(missing, entry) != missing.end()) return;
  Log::Error("Missing {0}", entry);
  missing.push_back(std::move(entry));
}

}  // namespace engine
