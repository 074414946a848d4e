/*
 * Converts between calendar fields, text and a count of seconds since the start of 1970, with no
 * zone shift. Parse consumes its text from the left and checks the result before FromFields counts
 * it.
 */
#include "engine/base/date_time.h"

#include <chrono>

#include "engine/base/strings.h"

namespace engine {

namespace chrono = std::chrono;

// Does not check the fields; the caller must pass a real date.
DateTime DateTime::FromFields(const Fields& f) {
  const chrono::sys_days day = chrono::year(f.year) / f.month / f.day;
  const auto time = day + chrono::hours(f.hour) + chrono::minutes(f.minute) + chrono::seconds(f.second);
  return DateTime(time.time_since_epoch().count());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  text = Trim(text);
  if (text.ends_with('Z')) text.remove_suffix(1);
  // Takes one of `separators` (when there are any) and then a number up to `max`.
  const auto take = [&text](std::string_view separators, int max, int& field) {
    if (!separators.empty()) {
      if (text.find_first_of(separators) != 0) return false;
      text.remove_prefix(1);
    }
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    // When no number can be read the field becomes max + 1, for example 13 for a month, and the
    // comparison rejects it.
    field = ParseInt(digits).value_or(max + 1);
    return field <= max;
  };

  Fields f;
  if (!take("", 9999, f.year) || !take("-/.", 12, f.month) || !take("-/.", 31, f.day)) return std::nullopt;
  // An hour needs its minute, while seconds may be left out: " 7:05" gives 7, 5 and 0.
  if (!text.empty() && !(take(" T", 23, f.hour) && take(":", 59, f.minute))) return std::nullopt;
  if (!text.empty() && !take(":", 59, f.second)) return std::nullopt;
  // The day limit of 31 lets February 30 through; ok() catches it.
  if (!text.empty() || f.year == 0 || !(chrono::year(f.year) / f.month / f.day).ok()) return std::nullopt;
  return FromFields(f);
}

DateTime::Fields DateTime::fields() const {
  const chrono::year_month_day date(chrono::floor<chrono::days>(chrono::sys_seconds(chrono::seconds(seconds_))));
  const int time = static_cast<int>(*this - Date());
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          time / 3600,
          time / 60 % 60,
          time % 60};
}

DateTime DateTime::Date() const {
  // Rounds down, not towards zero: -1 second belongs to day -1, so fields() gives 23:59:59 for it.
  return DateTime(chrono::floor<chrono::days>(chrono::seconds(seconds_)).count() * kSecondsPerDay);
}

}  // namespace engine
