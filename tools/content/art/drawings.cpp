/*
 * Turns SVG files into Drawings, small SVG documents that can be painted at a chosen size.
 * ReadDrawings loads the files as Sheets and maps ids to the sheets that offer them;
 * BorrowedDefinitions then gathers what a sheet needs from others, and AddDrawings cuts the sheet
 * into pictures. Rasterise later joins the stored pieces and paints them through librsvg and
 * cairo. The sheets are searched as plain text rather than as a tree, so quoting and spacing in
 * them matter. WriteContactSheet takes the same path and lays the results out on one PNG.
 */
#include "content/art/drawings.h"

#include <sstream>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/base/format.h"
#include "engine/io/crypto.h"

namespace content {
namespace {

using engine::Format;
using engine::Vec2;

// The release function is part of the type, so an Owned is built from the bare pointer alone, and
// std::unique_ptr skips the call for null.
template <auto release>
struct Releaser {
  void operator()(auto* resource) const { release(resource); }
};

template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

/// Calls `found` with what follows each `opening`, up to the first of the `closing` characters, and where it starts.
void ForEachBetween(std::string_view text, std::string_view opening, std::string_view closing,
                    const std::function<void(std::string_view, size_t)>& found) {
  // The search resumes just after the opening. Without a closing character the piece runs to the
  // end of the text, since substr clamps its count. In "url(#a) url(#b)", the opening "url(#" and
  // closing ")" give a at 5 and b at 13.
  for (size_t at = 0; (at = text.find(opening, at)) != text.npos;) {
    at += opening.size();
    found(text.substr(at, text.find_first_of(closing, at) - at), at);
  }
}

// The last match wins, and an absent attribute reads the same as an empty one, which callers take
// as not given.
std::string Attribute(std::string_view tag, std::string_view name) {
  std::string value;
  ForEachBetween(tag, std::string(name) + "=\"", "\"", [&](std::string_view text, size_t at) {
    // The index steps back over the quote, the equals sign and the name to the character before
    // them. Requiring white space there stops "id" from matching inside "data-id".
    if (std::isspace(tag[at - name.size() - 3])) value = text;
  });
  return value;
}

// Numbers are split by white space: "0 0 24 24" passes, while "0,0,24,24" or an empty attribute
// throws. Text after the fourth number is ignored.
std::array<float, 4> FourNumbers(const std::string& text, const std::string& origin, std::string_view what) {
  std::array<float, 4> numbers{};
  std::istringstream in(text);
  if (!(in >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3])) {
    throw std::runtime_error(Format("{0}: {1} must be four numbers", origin, what));
  }
  return numbers;
}

Owned<RsvgHandle, g_object_unref> ParseSvg(std::string_view document, const std::string& origin) {
  GError* error = nullptr;
  Owned<RsvgHandle, g_object_unref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error));
  if (handle) return handle;
  // Owned, so that the error is freed as the exception leaves.
  const Owned<GError, g_error_free> failure(error);
  std::string line;
  ForEachBetween(failure->message, "on line ", " ", [&](std::string_view number, size_t) { line = number; });
  throw std::runtime_error(origin + (line.empty() ? "" : ":" + line) + ": " +
                           std::string(engine::Trim(failure->message)));
}

/// An SVG file, read just far enough to splice it into others.
struct Sheet {
  fs::path file;
  std::string text, rootTag, inner;
  // A reference that is not among the ids has to be found in another sheet.
  std::set<std::string> ids, references;
  /// The opening tags of the public symbols, with their places in the text.
  std::vector<std::pair<std::string, size_t>> symbols;

  explicit Sheet(const fs::path& path) : file(path), text(ReadBytes(path)) {
    // Taking the first opening and the last closing tag keeps nested svg elements inside the inner
    // text.
    const size_t open = text.find("<svg"), close = text.rfind("</svg>");
    if (open == text.npos || close == text.npos) throw std::runtime_error(file.string() + ":1: not an SVG file");
    rootTag = text.substr(open, text.find('>', open) + 1 - open);
    inner = text.substr(open + rootTag.size(), close - open - rootTag.size());
    ForEachBetween(text, " id=\"", "\"", [&](std::string_view id, size_t) { ids.emplace(id); });
    // One set of closing characters suits both forms: the quote ends an href, the bracket a url.
    // The first form also matches the tail of "xlink:href".
    for (const char* opening : {"href=\"#", "url(#"}) {
      ForEachBetween(text, opening, "\")", [&](std::string_view id, size_t) { references.emplace(id); });
    }
    ForEachBetween(text, "<symbol", ">", [&](std::string_view tag, size_t at) {
      // A symbol whose id starts with an underscore gives no drawing and stays among the private
      // ids that ForGuestUse renames.
      if (!Attribute(tag, "id").starts_with('_')) symbols.emplace_back(tag, at);
    });
  }

  // Such a file yields no drawings. Its contents are lent out without renaming, so other sheets
  // can refer to any id in it.
  bool IsShared() const { return file.filename().string().starts_with('_'); }
  std::string OriginAt(size_t at) const {
    return Format("{0}:{1}", file.string(), 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  }

  /// Its contents for use in another file, with its private ids made unique.
  std::string ForGuestUse(size_t number) const {
    std::set<std::string> privateIds = ids;
    // Public symbols keep their names, because other sheets refer to them by those.
    for (const auto& [tag, at] : symbols) privateIds.erase(Attribute(tag, "id"));
    std::string renamed = inner;
    for (const std::string& id : privateIds) {
      const std::string unique = Format("{0}-guest{1}", id, number);
      // The quotes and brackets are part of the search, so renaming "a" leaves "ab" alone. With
      // number 2, "url(#glow)" becomes "url(#glow-guest2)", and the id it points at changes to
      // match.
      for (const char* form : {" id=\"{0}\"", "\"#{0}\"", "(#{0})"}) {
        renamed = engine::ReplaceAll(renamed, Format(form, id), Format(form, unique));
      }
    }
    return renamed;
  }
};

/// The shared files and the sheets that `sheet` borrows from, directly or not.
std::string BorrowedDefinitions(const Sheet& sheet, const std::vector<Sheet>& all,
                                const engine::StringMap<const Sheet*>& homeOfId) {
  // Both the queue and the record of visits. It grows while it is walked, hence the index, and a
  // sheet enters once, so sheets that refer to each other still end the loop.
  std::vector<const Sheet*> needed{&sheet};
  for (size_t i = 0; i < needed.size(); ++i) {
    for (const std::string& id : needed[i]->references) {
      if (needed[i]->ids.contains(id)) continue;
      const auto home = homeOfId.find(id);
      if (home == homeOfId.end()) {
        throw std::runtime_error(
            Format("{0}: unknown reference #{1}", needed[i]->OriginAt(needed[i]->text.find("#" + id)), id));
      }
      if (std::ranges::find(needed, home->second) == needed.end()) needed.push_back(home->second);
    }
  }
  std::string definitions;
  for (const Sheet& shared : all) {
    // Style rules apply through selectors rather than references, so a shared file with a style
    // element is included even when nothing names its ids.
    const bool used =
        std::ranges::find(needed, &shared) != needed.end() || shared.text.find("<style") != std::string::npos;
    if (shared.IsShared() && used) definitions += shared.inner;
  }
  // Starts at 1 because place 0 is the sheet itself, whose contents AddDrawings supplies. The
  // index doubles as the guest number, which keeps equal private ids of two guests apart.
  for (size_t i = 1; i < needed.size(); ++i) {
    if (!needed[i]->IsShared()) definitions += needed[i]->ForGuestUse(i);
  }
  return definitions;
}

void AddDrawings(Build& build, const Sheet& sheet, const std::string& borrowed, std::vector<Drawing>& drawings) {
  const fs::path relative = sheet.file.lexically_relative(build.source());
  const bool isArt = *relative.begin() == "art";
  const bool whole = sheet.symbols.empty();
  // The first of two equal ids wins, so a sheet's own come first; a whole picture's are renamed out of the way instead.
  // Pictures drawn together share a page: by default those of a folder, else those that name the same atlas.
  std::string atlas = Attribute(sheet.rootTag, "data-atlas");
  // "art/ui/icons.svg" gives "ui", and a file directly in art gives its own name without the
  // extension.
  if (atlas.empty()) atlas = std::next(relative.begin())->stem().string();
  Drawing common{.atlas = isArt ? atlas : "", .file = sheet.file};
  common.definitions = std::make_shared<std::string>(whole ? borrowed : sheet.inner + borrowed);
  // Covers the entire sheet and what it borrows, so an edit to one symbol also changes the digest
  // of its neighbours.
  common.digest = engine::Crypto::ToHex(engine::Crypto::Sha256(sheet.text + borrowed));
  const auto add = [&](std::string name, const std::string& tag, size_t at) {
    Drawing drawing = common;
    drawing.name = std::move(name);
    drawing.origin = sheet.OriginAt(at);
    const auto [x, y, width, height] = FourNumbers(Attribute(tag, "viewBox"), drawing.origin, "viewBox");
    drawing.corner = {x, y};
    drawing.size = {width, height};
    if (const std::string own = Attribute(tag, "data-atlas"); isArt && !own.empty()) drawing.atlas = own;
    if (const std::string slice = Attribute(tag, "data-slice"); !slice.empty()) {
      drawing.borders = FourNumbers(slice, drawing.origin, "data-slice");
    }
    if (const std::string detail = Attribute(tag, "data-detail"); !detail.empty()) {
      constexpr float kMostDetail = 4;
      std::istringstream in(detail);
      if (!(in >> drawing.detail) || drawing.detail < 1 || drawing.detail > kMostDetail) {
        throw std::runtime_error(drawing.origin + ": data-detail must be a number from 1 to 4");
      }
    }
    // A symbol is placed at 0 0 by the use element, whatever its own corner: with a viewBox of "10
    // 20 32 16" the page spans 32 by 16 from 0 0. A whole picture is not moved, so it keeps its
    // corner.
    drawing.head = Format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                          R"(preserveAspectRatio="none" viewBox="{0} {1} {2} {3}">)",
                          whole ? x : 0, whole ? y : 0, width, height);
    // Guest number 0 is never given out by BorrowedDefinitions, so these ids cannot meet those of
    // a borrowed sheet.
    drawing.body = whole ? sheet.ForGuestUse(0)
                         : Format(R"(<use href="#{0}" width="{1}" height="{2}"/>)", drawing.name, width, height);
    drawings.push_back(std::move(drawing));
  };
  if (whole) add(isArt ? sheet.file.stem().string() : build.NameOf(sheet.file, "textures"), sheet.rootTag, 0);
  for (const auto& [tag, at] : sheet.symbols) add(Attribute(tag, "id"), tag, at);
}

// Draws straight into the bitmap's memory without a copy, so the bitmap must outlive the surface
// and must not reallocate its pixels meanwhile.
Owned<cairo_surface_t, cairo_surface_destroy> SurfaceOver(engine::Bitmap& bitmap) {
  return Owned<cairo_surface_t, cairo_surface_destroy>(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          bitmap.width, bitmap.height, bitmap.width * 4));
}

}  // namespace

engine::Bitmap Drawing::Rasterise(glm::ivec2 pixels) const {
  engine::Bitmap bitmap(pixels.x, pixels.y);
  const auto handle = ParseSvg(head + "<defs>" + *definitions + "</defs>" + body + "</svg>", origin);
  const auto surface = SurfaceOver(bitmap);
  const Owned<cairo_t, cairo_destroy> pen(cairo_create(surface.get()));
  const RsvgRectangle viewport{0, 0, static_cast<double>(pixels.x), static_cast<double>(pixels.y)};
  if (!rsvg_handle_render_document(handle.get(), pen.get(), &viewport, nullptr)) {
    throw std::runtime_error(origin + ": cannot be drawn");
  }
  // Cairo may hold drawing back; the flush brings it into the pixels before they are handed over.
  cairo_surface_flush(surface.get());
  return bitmap;
}

std::vector<Drawing> ReadDrawings(Build& build) {
  std::vector<Sheet> sheets;
  for (const char* folder : {"art", "textures"}) {
    for (const fs::path& file : build.Files(folder, ".svg")) {
      build.Try([&] {
        Sheet sheet(file);
        // Parsed by itself first, so that a fault is reported with the file's own line.
        build.Cached("well-formed " + sheet.text, [&] { return ParseSvg(sheet.text, file), std::string(); });
        // Reached only if the parse did not throw, so a malformed file offers no ids to others.
        sheets.push_back(std::move(sheet));
      });
    }
  }
  // Holds pointers into the sheets vector, so it is filled only once that vector has stopped
  // growing.
  engine::StringMap<const Sheet*> homeOfId;
  for (const Sheet& sheet : sheets) {
    for (const auto& [tag, at] : sheet.symbols) homeOfId.emplace(Attribute(tag, "id"), &sheet);
    if (!sheet.IsShared()) continue;
    // Assignment replaces an entry where emplace keeps it, so a shared file wins over an ordinary
    // sheet with the same id, and between ordinary sheets the first read wins.
    for (const std::string& id : sheet.ids) homeOfId[id] = &sheet;
  }
  std::vector<Drawing> drawings;
  for (const Sheet& sheet : sheets) {
    if (!sheet.IsShared())
      build.Try([&] { AddDrawings(build, sheet, BorrowedDefinitions(sheet, sheets, homeOfId), drawings); });
  }
  return drawings;
}

void WriteContactSheet(Build& build, const fs::path& folder, const fs::path& png) {
  constexpr int kWidth = 1800, kGap = 12, kCaption = 18, kNarrowest = 130;
  constexpr float kLargestSide = 560, kZoom = 2;
  struct Tile {
    const Drawing* drawing;
    glm::ivec2 corner, size;
  };
  // Tiles point into this list, so it has to stay unchanged until they are painted.
  const std::vector<Drawing> drawings = ReadDrawings(build);
  std::vector<Tile> tiles;
  glm::ivec2 next(kGap);
  int bottom = kGap;
  for (const Drawing& drawing : drawings) {
    if (!fs::canonical(drawing.file).string().starts_with(fs::canonical(folder).string())) continue;
    // Doubles a picture unless its longer side would pass 560: 100 by 50 becomes 200 by 100, while
    // 1120 by 560 shrinks to 560 by 280.
    const glm::ivec2 size =
        glm::ceil(drawing.size * std::min(kZoom, kLargestSide / std::max(drawing.size.x, drawing.size.y)));
    // A new row starts below the tallest tile so far. A first tile of 200 by 100 sits at 12, 12,
    // moves the next one to x 224 and sets the bottom to 142.
    if (next.x + size.x > kWidth) next = {kGap, bottom};
    tiles.push_back({&drawing, next, size});
    next.x += std::max(size.x, kNarrowest) + kGap;
    bottom = std::max(bottom, next.y + size.y + kCaption + kGap);
  }

  engine::Bitmap sheet(kWidth, bottom);
  std::ranges::fill(sheet.pixels, 0xff7fa860);
  const auto surface = SurfaceOver(sheet);
  const Owned<cairo_t, cairo_destroy> pen(cairo_create(surface.get()));
  for (const auto& [drawing, corner, size] : tiles) {
    engine::Bitmap picture = drawing->Rasterise(size);
    // Cairo keeps its own reference to the surface after the temporary is released, but the pixels
    // still belong to the picture. Setting black below drops that reference before the picture is
    // destroyed.
    cairo_set_source_surface(pen.get(), SurfaceOver(picture).get(), corner.x, corner.y);
    cairo_paint(pen.get());
    cairo_set_source_rgb(pen.get(), 0, 0, 0);
    cairo_move_to(pen.get(), corner.x, corner.y + size.y + kCaption - 4);
    cairo_show_text(pen.get(), drawing->name.c_str());
  }
  if (cairo_surface_write_to_png(surface.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    build.Error(png.string() + ": cannot be written");
}

}  // namespace content
