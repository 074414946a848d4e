#include "engine/base/date_time.h"

#include <chrono>

namespace engine {

namespace chrono = std::chrono;

DateTime DateTime::FromFields(const Fields& f) {
  const chrono::sys_days day = chrono::year(f.year) / f.month / f.day;
  const auto time = day + chrono::hours(f.hour) + chrono::minutes(f.minute) + chrono::seconds(f.second);
  return DateTime(time.time_since_epoch().count());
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
  return DateTime(chrono::floor<chrono::days>(chrono::seconds(seconds_)).count() * kSecondsPerDay);
}

}  // namespace engine
