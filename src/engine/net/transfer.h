#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// What a WebRequest shares with the network that serves it. Private to engine/net.
struct Transfer {
  std::string url;
  std::optional<std::string> form;  // Posted when present.
  bool detached = false;
  /// Only "http://" and "https://" addresses are fetched; anything else fails at once.
  bool webOnly = false;
  /// A longer body fails the transfer.
  size_t maxBytes = 0;
  /// In frame time from the start; 0 for no limit but the idle one.
  float maxSeconds = 0.0f;

  bool done = false;
  float progress = 0.0f;
  std::string error;
  std::string body;
};

/// Starts the transfer. Unless it is detached, it is abandoned as soon as nobody else holds it.
void StartTransfer(std::shared_ptr<Transfer> transfer);

}  // namespace engine
