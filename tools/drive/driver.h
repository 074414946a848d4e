#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.h"
#include "engine/base/value.h"
#include "engine/scene/object.h"

/// The whole game without a window, on a virtual clock. docs/driver.md lists the commands.
namespace drive {

using engine::Value;
using engine::Vec2;

/// Plays the game through its real input. Whatever cannot be done throws, saying what it was waiting for. Positions are
/// in screen space; only the text commands count from the window's top left.
class Driver {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr int kDefaultFrameLimit = 60 * 60;

  /// Boots the game and loads its first scene. `options.home` must be set.
  explicit Driver(Tumbleroo::GameOptions options);

  Tumbleroo::GameApp& game() {
    if (!game_) throw std::logic_error("the game is not running");
    return *game_;
  }
  /// Ends the game, as a player does who closes it. Only `Restart` may follow.
  void Stop();
  /// Ends the game if it runs, and starts it again on the same home folder, a moment later.
  void Restart();

  /// Runs one command and gives its answer, with the state. Throws nothing.
  Value Execute(std::string_view line);
  Value State();

  /// Called after each frame that the game runs, with the moment that the frame began: where a benchmark draws it.
  std::function<void(std::chrono::steady_clock::time_point began)> afterFrame;

  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  void RunUntil(std::string_view what, const std::function<bool()>& done, int frameLimit = kDefaultFrameLimit);
  /// Moves every clock on without playing the time in between.
  void Skip(double seconds);

  void Tap(Vec2 point);
  void Drag(Vec2 from, Vec2 to, int frames = 6);
  void Back();

  /// The front-most object of that name which a tap would reach now, or null. "A/B" is a B somewhere below an A.
  engine::Object* FindPressable(std::string_view name) const;
  /// Waits until such an object can be tapped, and taps it.
  void Press(std::string_view name, int frameLimit = kDefaultFrameLimit / 6);
  /// Taps that very object; throws when something covers it.
  void Press(const engine::Object& object);
  /// The texts of the labels on screen, without markup.
  std::vector<std::string> VisibleTexts() const;

 private:
  Tumbleroo::GameOptions options_;
  std::optional<Tumbleroo::GameApp> game_;
  size_t exceptionsSeen_ = 0;
};

/// The words after a command's name.
struct Arguments {
  std::span<const std::string> words;

  size_t size() const { return words.size(); }
  const std::string& Text(size_t index) const { return words[index]; }
  int Int(size_t index) const;
  double Real(size_t index) const;
  /// Two numbers from the window's top left, as a point in screen space.
  Vec2 Point(size_t index) const;
};

/// Registers a command. `usage` is its name and arguments, with optional ones in brackets; `run` may add to the answer.
struct Command {
  Command(std::string_view usage, void (*run)(Driver&, const Arguments&, Value& answer));
};

/// Registers something that adds fields to the state which every answer carries.
struct StateFields {
  explicit StateFields(void (*add)(Value& state));
};

}  // namespace drive
