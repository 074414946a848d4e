#pragma once

#include <string>
#include <string_view>

#include "engine/base/format.h"

/// Lines for the developer, on standard error; safe from any thread. With values the text is a `Format` pattern,
/// without it is printed as it stands.
namespace engine::Log {

enum class Level { Debug, Info, Warning, Error, Off };

void SetLevel(Level lowest);
/// The TUMBLEROO_LOG environment variable (debug, info, warning, error, off) overrides `SetLevel`.
bool IsEnabled(Level level);
void Write(Level level, std::string_view line);

template <Level level>
struct Channel {
  template <class... Args>
  void operator()(std::string_view text, const Args&... values) const {
    if (!IsEnabled(level)) return;
    if constexpr (sizeof...(Args) == 0) {
      Write(level, text);
    } else {
      Write(level, Format(text, values...));
    }
  }
};

inline constexpr Channel<Level::Debug> Debug;
inline constexpr Channel<Level::Info> Info;
inline constexpr Channel<Level::Warning> Warning;
inline constexpr Channel<Level::Error> Error;

/// Collects every line, of any level, while it lives.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::string text() const;

 private:
  friend void Write(Level, std::string_view);
  std::string text_;
};

}  // namespace engine::Log
