#pragma once

#include <functional>
#include <string>

#include "engine/runtime.h"

namespace engine {

struct WindowOptions {
  std::string title;
  /// The name of a sprite.
  std::string icon;
  /// When set, Dear ImGui runs and this is called once a frame to declare its panels.
  std::function<void()> developerPanels;
};

/// Opens the window and runs frames until the game quits or the window is closed. Throws when it cannot open.
void RunInWindow(Runtime& runtime, const WindowOptions& options);

/// Shows a message in a box of its own and waits until it is closed. Without a display it only logs that it could not.
void ShowErrorBox(const std::string& title, const std::string& text);

/// Hands an address to the desktop, without a shell.
bool OpenInBrowser(const std::string& url);

}  // namespace engine
