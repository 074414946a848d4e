#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/prelude.h"

namespace engine {
class Texture;
}

namespace Corvane {

/// Small helpers for chance, curves, digits, texts and files.
class Util {
 public:
  static constexpr int PERCENT_MAX = 100000;

  /// From 0 to 99.999, to be compared with a chance in percent.
  static float GetPercent();
  /// Both ends included.
  static int RandomMinMax(int min, int max) { return Random::Range(min, max + 1); }
  /// Runs to `max` + 1, like the whole-number form; the callers' ranges allow for that.
  static float RandomMinMax(float min, float max) { return Random::Range(min, max + 1); }
  static void Shuffle(auto& list) {
    const int count = static_cast<int>(std::size(list));
    for (int i = 0; i < count; ++i) Swap(list, i, Random::Range(i, count));
  }
  static void Swap(auto& list, int a, int b) { std::ranges::swap(list[a], list[b]); }
  /// The next of a series that starts anywhere and wraps to 0.
  static int GetNumber();

  /// Halves go to the even neighbour.
  static float Round(float value, int digits);
  static float GetWaveMotion(float amplitude, float frequency, float t);
  /// Pulses between 0 and 1 with the game's time.
  static float T(float scale);
  /// The Catmull-Rom curve, which is at `p1` for t = 0 and at `p2` for t = 1.
  static Vec2 GetSplineCurve(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);
  /// Degrees from `fwd` to `targetDir` about the y axis, from 0 to 360.
  static float ContAngle(glm::vec3 fwd, glm::vec3 targetDir);
  /// Directions on the screen cannot turn about the y axis, so this is the unsigned angle, from 0 to 180.
  static float ContAngle(Vec2 fwd, Vec2 targetDir) { return ContAngle(glm::vec3(fwd, 0), glm::vec3(targetDir, 0)); }
  /// 1, -1 or 0: on which side of `fwd`, about `up`, the target lies.
  static int AngleDir(glm::vec3 fwd, glm::vec3 targetDir, glm::vec3 up);

  /// The number of decimal digits; 1 for anything below 10.
  static int GetCipher(int64_t number);
  /// The digit at a position counted from the right, starting at 1; 0 beyond the number's length.
  static int GetCipherNum(int64_t number, int cipher);

  /// Base64 of Triple-DES under the MD5 digest of `key`. Both throw `Crypto::Error`.
  static std::string Encrypt(std::string_view data, std::string_view key);
  static std::string Decrypt(std::string_view data, std::string_view key);

  /// The smallest date when the text is none.
  static DateTime ToDateTime(std::string_view text) { return DateTime::Parse(text).value_or(DateTime()); }
  static std::string ByteToString(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }
  static std::vector<uint8_t> StringToByte(std::string_view text) { return {text.begin(), text.end()}; }
  /// Capitalises each word; a word that is all capitals stays so.
  static std::string ToTitleCase(std::string_view text);
  /// Cuts the text at each of those characters and joins the capitalised parts: "hay_bale" becomes "HayBale".
  static std::string ToTitleCase(std::string_view text, std::string_view separators);
  static std::string ToTitleCase(std::string_view text, char separator) { return ToTitleCase(text, {&separator, 1}); }

  /// The box that a label would fill with the text.
  static Vec2 GetStringSize(std::string text, std::string font, float font_size, bool bold);

  /// Nearest-neighbour resampling of an image given row by row.
  static std::vector<uint32_t> ResizeTexture(std::span<const uint32_t> pixels, int oldWidth, int oldHeight, int width,
                                             int height);
  static std::vector<uint32_t> ResizeTexture(const engine::Texture& texture, int width, int height);

  /// For the object and all below it; the second form changes only those on `target_layer`.
  static void SetLayerRecursively(Object& obj, const std::string& new_layer);
  static void SetLayerRecursively(Object& obj, const std::string& target_layer, const std::string& new_layer);

  // Files of the player's home folder.
  static std::string PathForDocumentsFile(std::string_view filename);
  /// Appends one line.
  static void WriteStringToFile(std::string_view text, std::string_view file_name);
  /// The whole file; empty when it is missing.
  static std::string ReadStringFromFile(std::string_view file_name);
};

}  // namespace Corvane
