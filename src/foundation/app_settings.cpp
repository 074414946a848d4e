/*
 * Combines the built-in settings with those of a YAML file and answers which token belongs to an
 * event. `Current` holds the settings in use, and `Load` returns a new set without touching them.
 */
#include "foundation/app_settings.h"

#include "engine/io/yaml.h"

namespace Tumbleroo {

// The keys have to match the event names that callers build, letter for letter, such as
// "item_110020_single" for a single item.
StringMap<std::string> AppSettings::DefaultAttributionTokens() {
  // clang-format off
  return {
      {"server_login", "h4n8sd"}, {"first_intro", "t7c2ve"}, {"stage_start", "b9w5ur"},
      {"stage_clear", "f2u8ko"}, {"stage_5_gold", "x5d1ma"}, {"stage_10_gold", "l7r4ce"},
      {"continue_1", "mud3tx"}, {"continue_2", "pel4kz"}, {"continue_3", "qa2vbw"}, {"continue_4", "615240"},
      {"continue_5", "wk7rpa"},
      {"draw_gold", "g3j6ny"}, {"draw_ruby", "r8d1xo"}, {"capsule_gold", "c5f9ah"}, {"capsule_ruby", "z2k7em"},
      {"hearts_1", "e6p3li"}, {"hearts_2", "y1s8qt"}, {"hearts_3", "n4v0gb"},
      {"invite_sent", "i7m2wc"}, {"heart_sent", "s9h4dj"}, {"heart_asked", "a3x6fk"},
      {"item_110010_single", "d2r7hn"}, {"item_110010_bundle", "k8t1bz"},
      {"item_110020_single", "f5y9mc"}, {"item_110020_bundle", "u3g6pw"},
      {"item_110030_single", "j7e4sx"}, {"item_110030_bundle", "o1n5vq"},
      {"item_120010_single", "l6a2ty"}, {"item_120010_bundle", "x9c3ir"},
      {"item_120020_single", "v4b8ko"}, {"item_120020_bundle", "p0w7ez"},
      {"item_120030_single", "m2q5ug"}, {"item_120030_bundle", "w6z1jd"},
      {"item_120040_single", "q8i3nf"}, {"item_120040_bundle", "t5l9ya"},
  };
  // clang-format on
}

AppSettings& AppSettings::Current() {
  static RunLocal<AppSettings> current;
  return *current;
}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
  auto settings = FromValue<AppSettings>(LoadYaml(file), {.strict = true});
  // `merge` adds just the events that are absent, so tokens from the file win. A file that lists
  // "stage_start" alone replaces that token and still gets all the others.
  settings.attributionTokens.merge(DefaultAttributionTokens());
  while (settings.frontHost.ends_with('/')) settings.frontHost.pop_back();
  return settings;
}

std::string AppSettings::AttributionToken(std::string_view event) const {
  const auto token = attributionTokens.find(event);
  // An unknown event is no error: callers such as `TrackPurchase` take the empty result as a sign
  // to skip it.
  return token == attributionTokens.end() ? "" : token->second;
}

}  // namespace Tumbleroo
