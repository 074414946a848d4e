/*
 * Implements stateless helpers for chance, curves, angles, digits, texts, images and files, apart
 * from one running number that GetNumber advances. Most of them stand alone. ContAngle builds on
 * AngleDir, the separator form of ToTitleCase on the plain one, and the texture form of
 * ResizeTexture on the pixel form. Encrypt and Decrypt are inverses and must change together.
 */
#include "foundation/corvane/util.h"

#include <limits>

#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "engine/text/label.h"
#include "foundation/storage/io_util.h"

namespace Corvane {
namespace {

constexpr int kLargestNumber = std::numeric_limits<int>::max();
constexpr float kAlmostFullTurn = 359.9999f;

RunLocal<int> nextNumber{[] { return Random::Range(0, kLargestNumber); }};

// Bytes beyond ASCII belong to letters of other scripts, whose case is left alone.
bool IsWordPart(unsigned char c) { return std::isalnum(c) || c == '\'' || c >= 0x80; }

}  // namespace

// A draw of 12345 becomes 12.345. Compared with "less than", a chance of 0 never succeeds and a
// chance of 100 always does.
float Util::GetPercent() { return static_cast<float>(Random::Range(0, PERCENT_MAX)) * 0.001f; }

// Returns the current number and stores its successor. The largest one is followed by 0, as adding
// 1 to it would overflow.
int Util::GetNumber() { return std::exchange(*nextNumber, *nextNumber == kLargestNumber ? 0 : *nextNumber + 1); }

float Util::Round(float value, int digits) {
  const double scale = std::pow(10.0, digits);
  // Round(1.236, 2) goes through 123.6 and 124 to 1.24, and Round(2.5, 0) gives 2. A negative
  // digit count rounds to tens, hundreds and so on.
  return static_cast<float>(std::nearbyint(value * scale) / scale);
}

float Util::GetWaveMotion(float amplitude, float frequency, float t) {
  // Starts at the full amplitude for t = 0 and repeats whenever t grows by 2 / frequency.
  return std::cos(frequency * t * kPi) * amplitude;
}

float Util::T(float scale) { return static_cast<float>(std::abs(std::sin(Time::Now() * scale))); }

Vec2 Util::GetSplineCurve(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // The outer points are not touched by the curve between p1 and p2; they set its direction, which
  // at p1 is half of p2 - p0. Pieces that share their points therefore join without a kink.
  const Vec2 square = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
  const Vec2 cube = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + square * (t * t) + cube * (t * t * t));
}

float Util::ContAngle(glm::vec3 fwd, glm::vec3 targetDir) {
  const float across = glm::length(glm::cross(fwd, targetDir));
  const float along = glm::dot(fwd, targetDir);
  if (across == 0 && along == 0) return 0;
  // The arc tangent of the cross product's length and the dot product gives 0 to 180, and the
  // vectors need not be of unit length.
  const float angle = ToDegrees(std::atan2(across, along));
  // A target on the negative side is counted the long way round: 90 degrees become 270. Straight
  // ahead or behind, AngleDir gives 0 and the angle stays 0 or 180.
  if (AngleDir(fwd, targetDir, {0, 1, 0}) != -1) return angle;
  const float reflex = 360 - angle;
  return reflex > kAlmostFullTurn ? reflex - 360 : reflex;
}

int Util::AngleDir(glm::vec3 fwd, glm::vec3 targetDir, glm::vec3 up) {
  return static_cast<int>(glm::sign(glm::dot(glm::cross(fwd, targetDir), up)));
}

int Util::GetCipher(int64_t number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

int Util::GetCipherNum(int64_t number, int cipher) {
  // For position 3 of 1234, two divisions leave 12, whose last digit is 2. Negative numbers give
  // 0.
  for (; cipher > 1; --cipher) number /= 10;
  return number < 1 ? 0 : static_cast<int>(number % 10);
}

std::string Util::Encrypt(std::string_view data, std::string_view key) {
  return Crypto::ToBase64(Crypto::EncryptTripleDes(data, Crypto::Md5(key)));
}

std::string Util::Decrypt(std::string_view data, std::string_view key) {
  // Removes the two characters backslash and n, not a line break. Neither a backslash nor this
  // pair belongs to Base64, so no data is lost.
  return Crypto::DecryptTripleDes(Crypto::FromBase64(ReplaceAll(data, "\\n", "")), Crypto::Md5(key));
}

std::string Util::ToTitleCase(std::string_view text) {
  std::string titled;
  while (!text.empty()) {
    const std::string_view word(text.begin(), std::ranges::find_if_not(text, IsWordPart));
    if (word.empty()) {
      titled += text.front();
    } else {
      // "don't stop" becomes "Don't Stop", while "UFO" stays as it is.
      titled += word == ToUpper(word) ? std::string(word) : ToUpper(word.substr(0, 1)) + ToLower(word.substr(1));
    }
    // At least one byte goes in each pass, also when no word was found, or the loop would not end.
    text.remove_prefix(std::max<size_t>(word.size(), 1));
  }
  return titled;
}

std::string Util::ToTitleCase(std::string_view text, std::string_view separators) {
  std::string joined;
  while (!text.empty()) {
    const std::string_view part = text.substr(0, text.find_first_of(separators));
    joined += ToTitleCase(part);
    // Drops the part and the separator behind it. The last part has none, hence the minimum.
    // Neighbouring separators give empty parts, which add nothing.
    text.remove_prefix(std::min(part.size() + 1, text.size()));
  }
  return joined;
}

Vec2 Util::GetStringSize(std::string text, std::string font, float font_size, bool bold) {
  Object& ruler = Object::Create("Ruler");
  Label& label = ruler.Add<Label>();
  label.text = std::move(text);
  label.font = std::move(font);
  label.fontSize = font_size;
  label.bold = bold;
  label.size = {};
  const Vec2 size = label.PrintedSize();
  // The ruler is only needed for measuring and must not stay in the scene.
  ruler.DestroyNow();
  return size;
}

std::vector<uint32_t> Util::ResizeTexture(std::span<const uint32_t> pixels, int oldWidth, int oldHeight, int width,
                                          int height) {
  // The product is taken in 64 bits so that large sizes do not overflow. The row and column
  // lookups below rely on this check to stay within the pixels.
  if (oldWidth <= 0 || oldHeight <= 0 || std::ssize(pixels) != int64_t{oldWidth} * oldHeight) {
    throw std::invalid_argument("the pixels do not fit the image's size");
  }
  std::vector<uint32_t> resized;
  for (int row = 0; row < height; ++row) {
    // The division rounds down: shrinking 4 rows to 2 takes rows 0 and 2, and growing 2 to 4 takes
    // 0, 0, 1, 1. With a height or width of 0 the result is empty.
    const auto sourceRow = pixels.subspan(static_cast<size_t>(int64_t{oldHeight} * row / height) * oldWidth);
    for (int column = 0; column < width; ++column) resized.push_back(sourceRow[oldWidth * column / width]);
  }
  return resized;
}

std::vector<uint32_t> Util::ResizeTexture(const Texture& texture, int width, int height) {
  const Bitmap bitmap = texture.Load();
  return ResizeTexture(bitmap.pixels, bitmap.width, bitmap.height, width, height);
}

void Util::SetLayerRecursively(Object& obj, const std::string& new_layer) { obj.SetLayerRecursively(new_layer); }

void Util::SetLayerRecursively(Object& obj, const std::string& target_layer, const std::string& new_layer) {
  if (obj.layer == target_layer) obj.layer = new_layer;
  // Children are visited even when their parent is on another layer.
  for (Object* child : obj.children()) SetLayerRecursively(*child, target_layer, new_layer);
}

std::string Util::PathForDocumentsFile(std::string_view filename) {
  return Tumbleroo::OutGame::IOUtil::pathForDocumentsFile(filename);
}

void Util::WriteStringToFile(std::string_view text, std::string_view file_name) {
  Files::Append(PathForDocumentsFile(file_name), std::string(text) + "\n");
}

std::string Util::ReadStringFromFile(std::string_view file_name) {
  return Files::Read(PathForDocumentsFile(file_name)).value_or("");
}

}  // namespace Corvane
