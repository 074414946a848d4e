#include "engine/text/font.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>
#include <unicode/uchar.h>

#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/render/sdl.h"
#include "engine/render/texture.h"
#include "engine/text/markup.h"

namespace engine {
namespace {

/// Each glyph is drawn once, this many pixels to the em, and turned into a field of distances to its edge. Every size,
/// weight and outline is then cut from that field.
constexpr int kMasterSize = 96;
constexpr int kMasterMargin = 32;

/// The ink that one cluster may print around its pen, in ems. Marks stacked beyond it are cut off, so that a line keeps
/// its height and every glyph fits its page at the largest size.
constexpr float kMostAbove = 1.6f, kMostBelow = 0.6f, kMostWide = 3.0f;

struct FaceSource {
  const char* path;
  int index;
  std::string_view hanForms;
  /// Added to its strokes, in ems.
  float weight;
  /// The script that the shaper is told of, for one whose letters change with their neighbours in a cluster.
  const char* script = nullptr;
};

constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
/// Tried in this order; a face is opened when a letter needs it.
constexpr FaceSource kFaces[] = {
    {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0, "", 0.012f},
    {kCjk, 0, "jp", 0},
    {kCjk, 1, "kr", 0},
    {kCjk, 2, "sc", 0},
    {kCjk, 3, "tc", 0},
    {"NotoSansThai-Bold.ttf", 0, "", 0, "Thai"},
    {"NotoSans-Bold.ttf", 0, "", 0},
    {"NotoSansHebrew-Bold.ttf", 0, "", 0, "Hebr"},
    {"NotoSansArabic-Bold.ttf", 0, "", 0, "Arab"},
    {"NotoSansDevanagari-Bold.ttf", 0, "", 0, "Deva"},
    {"NotoSansBengali-Bold.ttf", 0, "", 0, "Beng"},
    {"NotoSansTamil-Bold.ttf", 0, "", 0, "Taml"},
    {"NotoSansGeorgian-Bold.ttf", 0, "", 0},
    {"NotoSansArmenian-Bold.ttf", 0, "", 0},
    {"NotoSansEthiopic-Bold.ttf", 0, "", 0, "Ethi"},
    {"NotoSansKhmer-Bold.ttf", 0, "", 0, "Khmr"},
    {"NotoSansSymbols2-Regular.ttf", 0, "", 0},
    // The pictures that players put in their names, in outline.
    {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", 0, "", 0},
};

std::string PathOf(const FaceSource& face) {
  return face.path[0] == '/' ? std::string(face.path) : std::string(kNoto) + face.path;
}

/// Glyphs are drawn into their fields on this many threads at once, each with faces of its own, since a face may be
/// used by one thread at a time.
constexpr size_t kMakers = 3;

/// Opened on first use and kept for the life of the process: the main thread's faces, and a set for each thread that
/// makes fields. The font library opens one face at a time.
TTF_Font* OpenFace(size_t index, size_t set = kMakers) {
  static std::optional<TTF_Font*> faces[kMakers + 1][std::size(kFaces)];
  static std::mutex opening;
  const std::scoped_lock lock(opening);
  std::optional<TTF_Font*>& slot = faces[set][index];
  if (slot) return *slot;
  if (!TTF_WasInit() && TTF_Init() != 0) ThrowSdlError("start the font library");
  const std::string path = PathOf(kFaces[index]);
  TTF_Font* face = TTF_OpenFontIndex(path.c_str(), kMasterSize, kFaces[index].index);
  if (!face) {
    if (set == kMakers) ReportMissing("font", path);
  } else {
    TTF_SetFontHinting(face, TTF_HINTING_NONE);
    if (kFaces[index].script) TTF_SetFontScriptName(face, kFaces[index].script);
  }
  slot = face;
  return face;
}

/// Distances in master pixels, negative inside, held in steps of a 64th of a pixel. Fields are kept for many glyphs at
/// once, and floats would take twice the room for a precision that no size cut from them shows.
struct DistanceField {
  static constexpr float kStepsPerPixel = 64;

  int width = 0, height = 0;
  std::vector<int16_t> values;
  /// The pen's place in the field, with y down, and the box of the ink.
  Vec2 pen;
  Rect ink;

  float At(Vec2 point) const {
    const Vec2 clamped = glm::clamp(point - 0.5f, Vec2(), Vec2(width, height) - 1.001f);
    const glm::ivec2 cell = clamped;
    const Vec2 t = clamped - Vec2(cell);
    const int16_t* top = &values[cell.y * width + cell.x];
    const auto at = [&](int step) { return static_cast<float>(top[step]); };
    return Lerp(Lerp(at(0), at(1), t.x), Lerp(at(width), at(width + 1), t.x), t.y) / kStepsPerPixel;
  }

  /// Up to 512 pixels either way, more than a field is wide; beyond an outline's reach only the sign matters.
  static int16_t Step(float distance) {
    constexpr float kMost = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::clamp(std::round(distance * kStepsPerPixel), -kMost, kMost));
  }
};

// Two sweeps, in which each pixel learns the nearest edge pixel from the neighbours that came before it.
void MeasureDistances(const std::vector<float>& coverage, DistanceField& field) {
  constexpr float kFar = 1e4f;
  const int width = field.width, count = width * field.height;
  std::vector<Vec2> nearest(count, Vec2(kFar));
  std::vector<float> distance(count, kFar);
  for (int i = width + 1; i < count - width - 1; ++i) {
    const Vec2 slope(coverage[i + 1] - coverage[i - 1], coverage[i + width] - coverage[i - width]);
    const bool inside = coverage[i] >= 0.5f;
    const auto differs = [&](int step) { return (coverage[i + step] >= 0.5f) != inside; };
    if (!differs(1) && !differs(-1) && !differs(width) && !differs(-width)) continue;
    nearest[i] = Vec2(i % width, i / width) + Normalized(slope) * (0.5f - coverage[i]);
    distance[i] = std::abs(0.5f - coverage[i]);
  }
  for (const int direction : {1, -1}) {
    for (int n = width + 1; n < count; ++n) {
      const int i = direction > 0 ? n : count - 1 - n;
      const Vec2 here(i % width, i / width);
      for (const int step : {1, width - 1, width, width + 1}) {
        const Vec2 candidate = nearest[i - step * direction];
        if (const float d = Distance(here, candidate); d < distance[i]) distance[i] = d, nearest[i] = candidate;
      }
    }
  }
  field.values.resize(count);
  for (int i = 0; i < count; ++i)
    field.values[i] = DistanceField::Step(coverage[i] >= 0.5f ? -distance[i] : distance[i]);
}

DistanceField MakeField(TTF_Font* face, std::u32string_view cluster) {
  DistanceField field;
  const SdlPtr<SDL_Surface> drawn(TTF_RenderUTF8_Blended(face, EncodeUtf8(cluster).c_str(), {255, 255, 255, 255}));
  if (!drawn) return field;
  int left = 0;
  TTF_GlyphMetrics32(face, cluster[0], &left, nullptr, nullptr, nullptr, nullptr);
  // Marks stacked higher than the face's ascent make the surface taller above the baseline.
  const int baseline = std::max(TTF_FontAscent(face), drawn->h + TTF_FontDescent(face));
  const int top = std::max(0, baseline - static_cast<int>(kMostAbove * kMasterSize));
  const int bottom = std::min(drawn->h, baseline + static_cast<int>(kMostBelow * kMasterSize));
  const int right = std::min(drawn->w, static_cast<int>(kMostWide * kMasterSize));
  if (bottom <= top || right <= 0) return field;
  field.width = right + 2 * kMasterMargin;
  field.height = bottom - top + 2 * kMasterMargin;
  field.pen = Vec2(std::max(-left, 0), baseline - top) + Vec2(kMasterMargin);
  field.ink = {Vec2(field.width, field.height), {}};
  std::vector<float> coverage(static_cast<size_t>(field.width) * field.height);
  for (int y = top; y < bottom; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(drawn->pixels) +
                                                        static_cast<ptrdiff_t>(y) * drawn->pitch);
    for (int x = 0; x < right; ++x) {
      if (row[x] >> 24 == 0) continue;
      const glm::ivec2 at(x + kMasterMargin, y - top + kMasterMargin);
      coverage[static_cast<size_t>(at.y) * field.width + at.x] = static_cast<float>(row[x] >> 24) / 255;
      field.ink = field.ink.Union({at, at + 1});
    }
  }
  if (!field.ink.IsEmpty()) MeasureDistances(coverage, field);
  return field;
}

/// A glyph at a size step and a spread step.
struct BakedKey {
  const Glyph* glyph;
  int size, spread;
  bool operator==(const BakedKey&) const = default;
};

struct BakedKeyHash {
  size_t operator()(const BakedKey& key) const {
    // The two steps are each below 2^16.
    constexpr int kStepBits = 16;
    const auto steps = (static_cast<uint64_t>(key.size) << kStepBits) ^ static_cast<uint64_t>(key.spread);
    return std::hash<const Glyph*>()(key.glyph) ^ std::hash<uint64_t>()(steps * 0x9e3779b97f4a7c15ULL);
  }
};

/// Shelves of glyphs on shared pages.
class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;

  /// A place for a glyph of that size, or a null texture for one larger than a page.
  std::pair<Texture*, glm::ivec2> Allocate(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x > kPageSize || size.y > kPageSize) return {nullptr, {}};
    if (next_.x + size.x > kPageSize) next_ = {0, next_.y + std::exchange(shelfHeight_, 0)};
    if (pages_.empty() || next_.y + size.y > kPageSize) {
      // The spare when it is made, rather than wait for its thread.
      const bool made = spare_.valid() && spare_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      Bitmap page = made ? spare_.get() : Bitmap(kPageSize, kPageSize);
      pages_.push_back(std::make_shared<Texture>(std::move(page), /*changing=*/true));
      next_ = {};
      shelfHeight_ = 0;
    }
    shelfHeight_ = std::max(shelfHeight_, size.y);
    next_.x += size.x;
    return {pages_.back().get(), {next_.x - size.x, next_.y}};
  }

  bool IsOvergrown() const { return pages_.size() > kMostPages; }

  /// Makes a page on a thread for the next that the glyphs need, unless one is made. A new page's memory is given and
  /// cleared by the system as it is first written, which costs the frame that cuts its first glyph some milliseconds.
  void MakeSpareReady() {
    if (!spare_.valid()) spare_ = std::async(std::launch::async, [] { return Bitmap(kPageSize, kPageSize); });
  }

  /// By glyph, size step and spread step. Looked up for every letter of every frame drawn, so hashed; its entries stay
  /// where they are as it grows, which the frame being drawn relies on.
  std::unordered_map<BakedKey, Font::Baked, BakedKeyHash> baked;

 private:
  static constexpr size_t kMostPages = 4;

  std::vector<std::shared_ptr<Texture>> pages_;
  std::future<Bitmap> spare_;
  glm::ivec2 next_;
  int shelfHeight_ = 0;
};

}  // namespace

class Glyph {
 public:
  std::u32string cluster;
  TTF_Font* face = nullptr;
  /// Of `kFaces`, for the faces of the threads that make fields.
  size_t faceIndex = 0;
  float advance = 0, weight = 0;
  std::optional<DistanceField> field;
  /// The field being made on another thread.
  std::future<DistanceField> making;
  /// The frame in which it was last printed.
  int64_t lastFrame = -1;
};

namespace {

/// A field takes some 60 KB, and each new letter of Chinese, Japanese or Korean text makes one. Beyond this
/// many, those printed least lately give theirs up, to be drawn again if they come back at a size not yet cut.
constexpr size_t kMostFields = 64;

/// The sets of faces that no thread is making a field with.
struct FreeMakers {
  std::mutex mutex;
  std::condition_variable freed;
  std::vector<size_t> sets;

  size_t Take() {
    std::unique_lock lock(mutex);
    freed.wait(lock, [&] { return !sets.empty(); });
    const size_t set = sets.back();
    sets.pop_back();
    return set;
  }
  void Give(size_t set) {
    {
      const std::scoped_lock lock(mutex);
      sets.push_back(set);
    }
    freed.notify_one();
  }
};

FreeMakers& Makers() {
  static FreeMakers free{{}, {}, [] {
                           std::vector<size_t> sets(kMakers);
                           for (size_t set = 0; set < kMakers; ++set) sets[set] = set;
                           return sets;
                         }()};
  return free;
}

/// Fields being made or waiting for a set of faces, at most; the glyphs beyond wait for a later frame.
constexpr int kMostMaking = 48;

/// Counts the atlases made in the whole process, so that no two of them, in any run, give the same number.
uint64_t NewAtlasNumber() {
  static uint64_t made = 0;
  return ++made;
}

struct Glyphs {
  std::map<std::pair<std::u32string, std::string>, Glyph> known;
  /// That of the atlas, which changes when it is made anew.
  uint64_t atlasNumber = NewAtlasNumber();
  std::vector<Glyph*> withField;
  GlyphAtlas atlas;
  int64_t lastFrame = -1;
  /// Fields being made on other threads, or waiting for a set of faces.
  int making = 0;
};
RunLocal<Glyphs> glyphs;

/// Starts making the glyph's field on a thread, which waits for a free set of faces; unless too many are under way.
void StartMaking(Glyph& glyph) {
  if (glyphs->making >= kMostMaking) return;
  ++glyphs->making;
  // The glyph is cut once its field is made, perhaps onto a new page.
  glyphs->atlas.MakeSpareReady();
  glyph.making = std::async(std::launch::async, [index = glyph.faceIndex, cluster = glyph.cluster] {
    const size_t set = Makers().Take();
    // The main thread opened the same file; should this copy fail to open, the glyph is left blank.
    TTF_Font* face = OpenFace(index, set);
    DistanceField field = face ? MakeField(face, cluster) : DistanceField();
    Makers().Give(set);
    return field;
  });
}

/// Keeps the fields of the glyphs printed in the frame before `frame` in any case, since they are likely on screen.
void DropOldFields(int64_t frame) {
  std::vector<Glyph*>& held = glyphs->withField;
  if (held.size() <= kMostFields) return;
  std::ranges::sort(held, std::ranges::greater(), &Glyph::lastFrame);
  size_t kept = kMostFields;
  while (kept < held.size() && held[kept]->lastFrame >= frame - 1) ++kept;
  for (Glyph* glyph : std::span(held).subspan(kept)) glyph->field.reset();
  held.resize(kept);
}

Font::Baked Cut(const DistanceField& field, float pixelsPerEm, float spread) {
  const float scale = pixelsPerEm / kMasterSize, reach = spread * pixelsPerEm;
  const Vec2 from = glm::floor((field.ink.min - field.pen) * scale - reach) - 1.0f;
  const glm::ivec2 size = glm::ceil((field.ink.max - field.pen) * scale + reach) + 1.0f - from;
  const auto [texture, corner] = glyphs->atlas.Allocate(size);
  if (!texture) return {};
  Bitmap& page = texture->Edit(corner.y, size.y);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const float distance = field.At(field.pen + (from + Vec2(x, y) + 0.5f) / scale) * scale;
      page.at(corner.x + x, corner.y + y) = static_cast<uint32_t>(Clamp01(0.5f + reach - distance) * 255) * 0x01010101;
    }
  }
  const Vec2 to = from + Vec2(size);
  constexpr float kPage = GlyphAtlas::kPageSize;
  return {texture,
          {Vec2(corner) / kPage, Vec2(corner + size) / kPage},
          {Vec2(from.x, -to.y) / pixelsPerEm, Vec2(to.x, -from.y) / pixelsPerEm}};
}

}  // namespace

Glyph& Font::Find(std::u32string_view cluster, std::string_view hanForms) {
  cluster = cluster.substr(0, kMostInCluster);
  const auto [entry, isNew] = glyphs->known.try_emplace({std::u32string(cluster), std::string(hanForms)});
  Glyph& glyph = entry->second;
  if (!isNew) return glyph;
  glyph.cluster = cluster;
  for (size_t i = 0; i < std::size(kFaces) && !glyph.face; ++i) {
    if (!kFaces[i].hanForms.empty() && kFaces[i].hanForms != hanForms) continue;
    TTF_Font* face = OpenFace(i);
    if (face && TTF_GlyphIsProvided32(face, cluster[0])) {
      glyph.face = face, glyph.faceIndex = i, glyph.weight = kFaces[i].weight;
    }
  }
  if (!glyph.face) {
    ReportMissing("glyph", EncodeUtf8(cluster));
    glyph.face = OpenFace(0);
  }
  int advance = 0;
  if (glyph.face) TTF_GlyphMetrics32(glyph.face, cluster[0], nullptr, nullptr, nullptr, nullptr, &advance);
  // Vowel signs and conjuncts take room of their own, which only the shaped cluster tells.
  const auto takesRoom = [](char32_t code) {
    return u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_EXTEND;
  };
  if (glyph.face && std::any_of(cluster.begin() + 1, cluster.end(), takesRoom))
    TTF_SizeUTF8(glyph.face, EncodeUtf8(cluster).c_str(), &advance, nullptr);
  glyph.advance = static_cast<float>(advance) / kMasterSize + glyph.weight;
  return glyph;
}

float Font::Advance(const Glyph& glyph) { return glyph.advance; }

std::u32string_view Font::Cluster(const Glyph& glyph) { return glyph.cluster; }

size_t Font::HeldFields() { return glyphs->withField.size(); }

Font::FaceFile Font::CjkFace(std::string_view hanForms) {
  for (const FaceSource& face : kFaces) {
    if (face.hanForms == hanForms) return {face.path, face.index};
  }
  return {kCjk, 0};
}

void Font::Printed(Glyph& glyph) {
  // Only between frames: the one being drawn points into the pages.
  const int64_t frame = Time::FrameCount();
  if (std::exchange(glyphs->lastFrame, frame) != frame) {
    if (glyphs->atlas.IsOvergrown()) {
      glyphs->atlas = {};
      glyphs->atlasNumber = NewAtlasNumber();
    }
    DropOldFields(frame);
  }
  glyph.lastFrame = frame;
}

uint64_t Font::AtlasNumber() { return glyphs->atlasNumber; }

const Font::Baked& Font::Bake(Glyph& glyph, float pixelsPerEm, float spread, bool mayWait) {
  // Sizes go up in steps, so that text which is being scaled does not fill the pages.
  constexpr float kSizesPerOctave = 4, kSmallest = 8, kLargest = 180, kSpreadSteps = 200, kWidestSpread = 0.3f;
  Font::Printed(glyph);
  const float size = std::ceil(std::log2(std::clamp(pixelsPerEm, kSmallest, kLargest)) * kSizesPerOctave);
  const float grown = std::round(std::min(spread + glyph.weight, kWidestSpread) * kSpreadSteps);
  const auto [entry, isNew] =
      glyphs->atlas.baked.try_emplace(BakedKey{&glyph, static_cast<int>(size), static_cast<int>(grown)});
  if (isNew && glyph.face) {
    if (!glyph.field) {
      // Made on another thread while the letter may wait for it; the frame that prints it is then held back.
      if (mayWait && !glyph.making.valid()) StartMaking(glyph);
      if (glyph.making.valid() &&
          (!mayWait || glyph.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        glyph.field = glyph.making.get();
        --glyphs->making;
      } else if (mayWait) {
        glyphs->atlas.baked.erase(entry);
        static const Baked kPending{.pending = true};
        return kPending;
      } else {
        glyph.field = MakeField(glyph.face, glyph.cluster);
      }
      glyphs->withField.push_back(&glyph);
    }
    if (!glyph.field->values.empty())
      entry->second = Cut(*glyph.field, std::exp2(size / kSizesPerOctave), grown / kSpreadSteps);
  }
  return entry->second;
}

}  // namespace engine
