#pragma once

#include <chrono>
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

/// When the frame after one that was due at `due` and started at `now` is due, where nothing else paces them: one a
/// period, catching up on a late one, but never running ahead to make up for a long one.
std::chrono::steady_clock::time_point NextFrameDue(std::chrono::steady_clock::time_point due,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period);

/// The instant that a frame due at `due` and started at `now` stands for on the game's clock, where nothing else paces
/// the frames: the instant it was due when it woke within a period of it, so that the clock moves by whole periods and
/// a wait of whole frames is not made a frame longer by how late the thread woke; `now` when it started later still.
std::chrono::steady_clock::time_point FrameTime(std::chrono::steady_clock::time_point due,
                                                std::chrono::steady_clock::time_point now,
                                                std::chrono::steady_clock::duration period);

/// The size in points of a new window: as tall as the desktop comfortably allows, in the shape of the design.
glm::ivec2 FirstWindowSize();

/// Opens the window and runs frames until the game quits or the window is closed. Throws when it cannot open.
void RunInWindow(Runtime& runtime, const WindowOptions& options);

/// Shows a message in a box of its own and waits until it is closed. Without a display it only logs that it could not.
void ShowErrorBox(const std::string& title, const std::string& text);

/// Hands an address to the desktop, without a shell.
bool OpenInBrowser(const std::string& url);

}  // namespace engine
