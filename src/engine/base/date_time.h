#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// A calendar date and time of day, without a zone. The default is the smallest one, the start of the year 1.
class DateTime {
 public:
  struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  };

  constexpr DateTime() = default;
  static constexpr DateTime FromUnix(int64_t seconds) { return DateTime(seconds); }
  static DateTime FromFields(const Fields& fields);
  /// Reads "2026-03-09", "2026/3/9 7:05" or "2026-03-09T07:05:00Z". Nothing for any other text or an impossible date.
  static std::optional<DateTime> Parse(std::string_view text);

  int64_t ToUnix() const { return seconds_; }
  Fields fields() const;
  /// The start of the same day.
  DateTime Date() const;
  DateTime AddSeconds(int64_t seconds) const { return DateTime(seconds_ + seconds); }
  DateTime AddDays(int days) const { return AddSeconds(days * kSecondsPerDay); }
  /// The difference in seconds.
  int64_t operator-(DateTime earlier) const { return seconds_ - earlier.seconds_; }
  auto operator<=>(const DateTime&) const = default;

  static constexpr int64_t kSecondsPerDay = 86400;

 private:
  constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}
  int64_t seconds_ = -62135596800;
};

}  // namespace engine
