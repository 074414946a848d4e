#include "content/art/drawings.h"
#include "engine/base/format.h"
#include "engine/render/image_index.h"

namespace content {
namespace {

using engine::Format;
using engine::Vec2;

/// Pixels per design unit.
constexpr float kSpriteScale = 2, kTextureScale = 1.5f;
/// Large enough that the board and its effects each fit one page; every change of page is a draw call.
constexpr int kPageSize = 4096;
/// Sprites lie on a grid of this many pixels with as many of their edge pixels repeated around them, so that the
/// renderer's quarter-size copy of a page does not mix neighbours.
constexpr int kPadding = 4;
/// The page widths tried when packing an atlas.
constexpr int kWidthStep = 64;

struct Slot {
  const Drawing* drawing;
  glm::ivec2 size, corner;
};

struct Page {
  std::string file;
  std::vector<Slot> slots;
  glm::ivec2 size;
  float pixelsPerUnit = kSpriteScale;
};

glm::ivec2 PaddedSize(glm::ivec2 size) { return (size + 3 * kPadding - 1) / kPadding * kPadding; }

/// Shelves, tallest sprites first, on pages of that width.
std::vector<Page> PackShelves(const std::string& atlas, const std::vector<Slot>& slots, int width) {
  std::vector<Page> pages;
  glm::ivec2 next;
  for (const Slot& slot : slots) {
    const glm::ivec2 room = PaddedSize(slot.size);
    if (!pages.empty() && next.x + room.x > width) next = {0, pages.back().size.y};
    if (pages.empty() || next.y + room.y > kPageSize) {
      pages.push_back({Format("images/{0}-{1}.png", atlas, pages.size() + 1)});
      next = {};
    }
    Page& page = pages.back();
    page.slots.push_back({slot.drawing, slot.size, next + kPadding});
    page.size = glm::max(page.size, next + room);
    next.x += room.x;
  }
  return pages;
}

/// The fewest pages, then the fewest pixels, of all the page widths: a small atlas need not be a wide strip.
void PackAtlas(const std::string& atlas, std::vector<Slot> slots, std::vector<Page>& pages) {
  std::ranges::stable_sort(slots, std::greater(), [](const Slot& slot) { return slot.size.y; });
  const int widest = std::ranges::max(slots, {}, [](const Slot& slot) { return slot.size.x; }).size.x;
  std::vector<Page> best;
  std::pair<size_t, int64_t> leastCost{SIZE_MAX, 0};
  for (int width = kPageSize; width >= PaddedSize({widest, 0}).x; width -= kWidthStep) {
    std::vector<Page> packed = PackShelves(atlas, slots, width);
    int64_t pixels = 0;
    for (const Page& page : packed) pixels += int64_t{page.size.x} * page.size.y;
    if (const std::pair cost{packed.size(), pixels}; cost < leastCost) {
      leastCost = cost;
      best = std::move(packed);
    }
  }
  std::ranges::move(best, std::back_inserter(pages));
}

std::string PaintPage(const Page& page) {
  engine::Bitmap pixels(page.size.x, page.size.y);
  for (const auto& [drawing, size, corner] : page.slots) {
    const engine::Bitmap picture = drawing->Rasterise(size);
    const glm::ivec2 from = glm::max(corner - kPadding, 0),
                     to = glm::min(corner - kPadding + PaddedSize(size), page.size);
    const glm::ivec2 end = drawing->atlas.empty() ? size : to;
    for (int y = from.y; y < end.y; ++y) {
      for (int x = from.x; x < end.x; ++x) {
        const glm::ivec2 source = glm::clamp(glm::ivec2(x, y) - corner, glm::ivec2(), size - 1);
        pixels.at(x, y) = picture.at(source.x, source.y);
      }
    }
  }
  return pixels.EncodePng();
}

std::vector<Page> LayOutPages(Build& build, const std::vector<Drawing>& drawings) {
  engine::StringMap<const Drawing*> byName;
  engine::StringMap<std::vector<Slot>> atlases;
  std::vector<Page> pages;
  for (const Drawing& drawing : drawings) {
    const glm::ivec2 size =
        glm::ceil(drawing.size * (drawing.atlas.empty() ? kTextureScale : kSpriteScale) * drawing.detail);
    const glm::ivec2 room = PaddedSize(size);
    if (const auto [other, isNew] = byName.emplace(drawing.name, &drawing); !isNew) {
      build.Error(Format("{0}: the sprite '{1}' is also at {2}", drawing.origin, drawing.name, other->second->origin));
    } else if (size.x <= 0 || size.y <= 0 || (!drawing.atlas.empty() && std::max(room.x, room.y) > kPageSize)) {
      build.Error(drawing.origin + ": the picture is empty, or too large for an atlas");
    } else if (drawing.atlas.empty()) {
      pages.push_back({"images/" + drawing.name + ".png", {{&drawing, size}}, size, kTextureScale});
    } else {
      atlases[drawing.atlas].push_back({&drawing, size});
    }
    build.Declare("sprite", drawing.name);
  }
  for (auto& [atlas, slots] : atlases) PackAtlas(atlas, std::move(slots), pages);
  return pages;
}

void CompileArt(Build& build) {
  const std::vector<Drawing> drawings = ReadDrawings(build);
  const std::vector<Page> pages = LayOutPages(build, drawings);
  engine::ImageIndex index{std::vector<engine::ImageIndex::Page>(pages.size())};
  build.ForEach(pages.size(), [&](size_t i) {
    const Page& page = pages[i];
    index.pages[i].file = page.file;
    index.pages[i].pixelsPerUnit = page.pixelsPerUnit;
    std::string key = "page";
    for (const auto& [drawing, size, corner] : page.slots) {
      key += Format(" {0} {1} {2} {3} {4}", drawing->name, drawing->digest, corner.x, corner.y, size.x);
      index.pages[i].images.push_back({drawing->name, Vec2(corner) / Vec2(page.size),
                                       Vec2(corner + size) / Vec2(page.size), drawing->size, drawing->corner,
                                       drawing->borders, drawing->detail});
    }
    build.Write(page.file, build.Cached(key, [&] { return PaintPage(page); }));
  });
  build.Write(engine::ImageIndex::kFile, engine::ToJson(index));
}

const Step kArt("art", Phase::Assets, CompileArt);

}  // namespace
}  // namespace content
