#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "engine/base/format.h"
#include "engine/io/files.h"
#include "engine/render/image.h"
#include "engine/render/preparation.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "probe.h"

namespace engine {
namespace {

class Render : public SceneTest {
 protected:
  Render() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Screen::SetWindowPixels({72, 128});
  }

  /// Draws a frame with only this sprite on screen, and more until no page is being read, and gives the bytes of the
  /// textures held then.
  size_t DrawAlone(const char* sprite) {
    if (shown_) shown_->DestroyNow();
    shown_ = &Make(std::string("{Sprite: {sprite: ") + sprite + "}}");
    return DrawWhileReading();
  }

  /// However slowly the reading thread runs (under a sanitizer, say), the frames go on until it is done; a frame
  /// every 10 ms, so that a page that the test drew a few frames before is not given back as long unused meanwhile.
  size_t DrawWhileReading() {
    renderer_.DrawScene();
    for (int frame = 0; frame < 10000 && renderer_.IsReadingAhead(); ++frame) {
      SDL_Delay(10);
      renderer_.DrawScene();
    }
    EXPECT_FALSE(renderer_.IsReadingAhead());
    return renderer_.textureBytes();
  }

  /// The scene in a new window, as the first frame that it shows, and how many frames were held back before it.
  static std::pair<int, Bitmap> FirstShown(bool hold) {
    Renderer renderer("", {72, 128}, SDL_WINDOW_HIDDEN, /*vsync=*/false);
    renderer.HoldFramesForPages(hold);
    int held = 0;
    while (!renderer.DrawScene() && held < 100000) {
      ++held;
      SDL_Delay(1);
    }
    EXPECT_FALSE(renderer.IsReadingAhead());
    return std::pair(held, renderer.ReadPixels());
  }

  /// The bytes of the page of this sprite, held at the part `scale` of its size with `copies` smaller copies.
  static size_t HeldBytes(const char* sprite, float scale, int copies) {
    const auto [width, height] = PngSize(Files::Read(Image(sprite).data().texture->file()).value_or(""));
    EXPECT_GT(width, 0) << sprite;
    const long shownWidth = std::lround(static_cast<float>(width) * scale),
               shownHeight = std::lround(static_cast<float>(height) * scale);
    size_t bytes = 0;
    for (int level = 0; level <= copies; ++level) bytes += size_t{4} * (shownWidth >> level) * (shownHeight >> level);
    return bytes;
  }

  Renderer renderer_{"", {72, 128}, SDL_WINDOW_HIDDEN, /*vsync=*/false};
  Object* shown_ = nullptr;
};

// The interface's, the board's and the title's sprites lie on pages of their own.
TEST_F(Render, TexturesDrawnLeastRecentlyGoBackWhenTheBudgetIsFull) {
  const size_t panel = DrawAlone("white");
  const size_t block = DrawAlone("block_bear") - panel;
  ASSERT_GT(panel, 0);
  ASSERT_GT(block, 0);
  EXPECT_EQ(DrawAlone("cell_1"), panel + block) << "within the budget both stay, and the cell is on the block's page";

  renderer_.SetTextureBudget(1);
  shown_->DestroyNow();
  shown_ = &Make("{children: [{Sprite: {sprite: white}}, {Sprite: {sprite: block_bear}}, {Sprite: {sprite: logo}}]}");
  renderer_.DrawScene();
  const size_t title = renderer_.textureBytes() - panel - block;
  EXPECT_GT(title, 0) << "none that this frame draws is given back";
  EXPECT_EQ(DrawAlone("white"), panel + block + title) << "nothing new was uploaded, so nothing went";
  const size_t light = DrawAlone("fx_glow");
  EXPECT_LT(light, panel + block + title) << "the others went for the new page";

  renderer_.SetTextureBudget(light + panel + block);
  EXPECT_EQ(DrawAlone("white"), light + panel) << "only the light's page was left";
  EXPECT_EQ(DrawAlone("logo"), light + panel + title);
  EXPECT_EQ(DrawAlone("block_bear"), panel + title + block) << "the light, drawn longest ago, went alone";
}

// Pages are decoded in the byte order of the file, so a grey copy must find its channels by name.
TEST_F(Render, AGreySpriteWeighsRedGreenAndBlueAsTheEyeDoes) {
  const auto centre = [this](bool grey) {
    Object& panel =
        Make(Format("{{Sprite: {{sprite: panel_wood, size: [720, 1280], grey: {0}}}}}", grey ? "true" : "false"));
    const Bitmap shot = TakeScreenshot();
    panel.DestroyNow();
    return shot.at(shot.width / 2, shot.height / 2);
  };
  const uint32_t colour = centre(false), grey = centre(true);
  const uint32_t red = colour >> 16 & 0xff, green = colour >> 8 & 0xff, blue = colour & 0xff;
  ASSERT_GT(red, blue + 40) << "wood is warm";
  const int light = static_cast<int>((red * 77 + green * 150 + blue * 29) >> 8);
  for (const int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(grey >> shift & 0xff), light, 3) << shift;
}

// A window with fewer pixels to a unit than a page holds the page smaller, unless its pictures are drawn larger than
// their natural size, and a larger window takes it again whole. A page given back comes back at the size it was held.
TEST_F(Render, APageIsHeldAtTheSizeThatTheWindowShowsIt) {
  const auto held = [](float scale, int copies) { return HeldBytes("block_bear", scale, copies); };

  Screen::SetWindowPixels({720, 1280});
  const size_t panel = DrawAlone("white");
  EXPECT_EQ(DrawAlone("panel_wood, size: [720, 1280]"), panel) << "a sliced panel is stretched, not enlarged";
  EXPECT_EQ(DrawAlone("block_bear") - panel, held(0.5f, 1)) << "half its size, with one smaller copy";
  EXPECT_EQ(DrawAlone("block_bear, size: 92") - panel, held(0.5f, 1)) << "a little larger is hardly seen";
  // Drawn half as large again, it is taken for a fifth more than that, in twelfths.
  const float grown = 11 / 12.0f;
  shown_->DestroyNow();
  shown_ = &Make("{Sprite: {sprite: block_bear, size: 120}}");
  renderer_.DrawScene();
  EXPECT_TRUE(renderer_.IsReadingAhead());
  EXPECT_EQ(renderer_.textureBytes() - panel, held(0.5f, 1)) << "drawn as it is held while it is read larger";
  EXPECT_EQ(DrawAlone("block_bear, size: 120") - panel, held(grown, 1));
  EXPECT_EQ(DrawAlone("block_bear") - panel, held(grown, 1)) << "it keeps that size while it is held";
  renderer_.SetTextureBudget(1);
  const size_t light = DrawAlone("fx_glow");
  renderer_.SetTextureBudget(0);
  EXPECT_EQ(DrawAlone("block_bear") - light, held(grown, 1)) << "given back, it is read again at the size it was held";

  Screen::SetWindowPixels({1440, 2560});
  EXPECT_EQ(DrawAlone("block_bear"), light + held(1, 2)) << "taken again whole, with two smaller copies";
}

// A page is sampled from its smaller copies only while a picture of it is drawn small enough for OpenGL to take one:
// elsewhere the page alone gives the same pixels.
TEST_F(Render, APageIsSampledFromItsSmallerCopiesOnlyWhereAPictureIsDrawnSmall) {
  Screen::SetWindowPixels({720, 1280});
  Renderer renderer("", {720, 1280}, SDL_WINDOW_HIDDEN, /*vsync=*/false);
  shown_ = &Make(R"({children: [
      {Sprite: {sprite: white, size: [720, 1280], color: "#406020"}},
      {position: [-150, 0], Sprite: {sprite: block_bear}},
      {name: Small, position: [150, 0], Sprite: {sprite: block_bear, size: 25}}]})");
  for (int frame = 0; frame < 10000 && (!renderer.DrawScene() || renderer.IsReadingAhead()); ++frame) SDL_Delay(10);
  const Texture& page = *Image("block_bear").data().texture;
  const auto bearAlone = [&] {
    EXPECT_TRUE(renderer.DrawScene());
    const Bitmap frame = renderer.ReadPixels();
    std::vector<uint32_t> pixels;
    for (int y = 540; y < 740; ++y) {
      for (int x = 110; x < 310; ++x) pixels.push_back(frame.at(x, y));
    }
    return pixels;
  };
  const std::vector<uint32_t> withCopies = bearAlone();
  ASSERT_GT(std::set(withCopies.begin(), withCopies.end()).size(), 100u) << "the bear is there";
  EXPECT_TRUE(renderer.SampledWithCopies(page, false)) << "a quarter of its size";
  shown_->Find("Small")->SetActive(false);
  EXPECT_EQ(bearAlone(), withCopies);
  EXPECT_FALSE(renderer.SampledWithCopies(page, false)) << "all of it drawn at its natural size";
  shown_->Find("Small")->SetActive(true);
  EXPECT_EQ(bearAlone(), withCopies);
  EXPECT_TRUE(renderer.SampledWithCopies(page, false));
}

// What a scene drew when it was left is read again while another scene shows, so that it comes back to pages held.
TEST_F(Render, AScenesPagesAreReadAgainBeforeItShowsAgain) {
  const auto show = [&](const char* scene) {
    Scenes::Load(scene);
    RunFrames();
    shown_ = &Make("{Sprite: {sprite: block_bear}}");
    renderer_.DrawScene();
  };
  show("Kit");
  const size_t kit = renderer_.textureBytes();
  show("TimeTest");
  renderer_.SetTextureBudget(1);
  const size_t alone = DrawAlone("fx_glow");
  renderer_.SetTextureBudget(0);
  ASSERT_LT(alone, kit) << "the pages of the other scene went";

  PreparePagesOf("Kit");
  const size_t prepared = DrawWhileReading();
  EXPECT_GE(prepared, kit) << "the other scene's pages are back";
  show("Kit");
  EXPECT_EQ(renderer_.textureBytes(), prepared) << "nothing was left to read";
}

// A page that keeps changing tells which rows changed since a version, as long as it kept the edits since then.
TEST(TextureChanges, ThoseSinceAVersionAreTheRowsOfTheEditsAfterIt) {
  Texture page(Bitmap(8, 100), /*changing=*/true);
  page.Edit(10, 5);
  page.Edit(40, 2);
  page.Edit(95, 20);
  using Rows = std::optional<std::pair<int, int>>;
  const std::pair<int, Rows> cases[] = {
      {3, std::pair(0, 0)},                                                  // nothing since the last
      {2, std::pair(95, 100)},                                               // the last, within the bitmap
      {1, std::pair(40, 100)}, {0, std::pair(10, 100)}, {-1, std::nullopt},  // before there were pixels
  };
  for (const auto& [since, rows] : cases) EXPECT_EQ(page.RowsChangedSince(since), rows) << since;
  page.Edit();
  EXPECT_EQ(page.RowsChangedSince(3), std::nullopt) << "an edit of the whole forgets those before";
  page.Edit(0, 1);
  EXPECT_EQ(page.RowsChangedSince(4), std::pair(0, 1));
  for (int edit = 0; edit < 1000; ++edit) page.Edit(edit % 100, 1);
  EXPECT_EQ(page.RowsChangedSince(5), std::nullopt) << "too far back to be known";
}

// Letters added to a page of letters are drawn as they are, though only their rows are taken again.
TEST_F(Render, LettersAddedToTheirPageAreDrawn) {
  const auto drawn = [&](Renderer& renderer) {
    renderer.DrawScene();
    return renderer.ReadPixels().pixels;
  };
  Label& label = *Make("{Label: {text: 'I', fontSize: 300}}").Get<Label>();
  const std::vector<uint32_t> first = drawn(renderer_);
  label.SetText("I W Q");
  const std::vector<uint32_t> edited = drawn(renderer_);
  Renderer fresh{"", {72, 128}, SDL_WINDOW_HIDDEN, /*vsync=*/false};
  const std::vector<uint32_t> whole = drawn(fresh);
  ASSERT_NE(edited, first) << "the new letters show";
  EXPECT_EQ(edited, whole) << "as a renderer that took the page whole draws it";
}

// A window keeps its last frame while letters printed for the first time are drawn on other threads, and then shows
// them all; a frame that may not be held back draws its new letters at once. A window new to their page keeps its
// frame until the page's texture is made, and then shows the same.
TEST_F(Render, AFrameIsHeldBackUntilItsNewLettersAreDrawn) {
  Label& label = *Make("{Label: {text: 'Qx 7', fontSize: 200}}").Get<Label>();
  Renderer window("", {72, 128}, SDL_WINDOW_HIDDEN, /*vsync=*/false);
  window.HoldFramesForPages(true);
  const auto heldFrames = [&] {
    int held = 0;
    while (!window.DrawScene() && held < 100000) {
      ++held;
      SDL_Delay(1);
    }
    return held;
  };
  EXPECT_GT(heldFrames(), 0) << "the letters were not drawn by the first frame";
  const Bitmap shown = window.ReadPixels();
  EXPECT_EQ(shown.pixels, FirstShown(true).second.pixels) << "every letter shows once the frame is drawn";

  label.SetText("Qx 7 Wk");
  const auto [waited, whole] = FirstShown(false);
  EXPECT_EQ(waited, 0);
  EXPECT_NE(whole.pixels, shown.pixels) << "the new letters show";
  EXPECT_EQ(heldFrames(), 0) << "letters drawn before are not waited for";
  EXPECT_EQ(window.ReadPixels().pixels, whole.pixels);
  EXPECT_EQ(FirstShown(true).second.pixels, whole.pixels);
}

// A page drawn just outside the view is read on another thread, and is held by the time that it comes into view.
TEST_F(Render, APageNearTheViewIsReadAhead) {
  const size_t panel = DrawAlone("white");
  shown_->DestroyNow();
  shown_ = &Make("{children: [{Sprite: {sprite: white}}, {position: [5000, 0], Sprite: {sprite: block_bear}}]}");
  Object& block = *shown_->children()[1];
  renderer_.DrawScene();
  EXPECT_FALSE(renderer_.IsReadingAhead()) << "nothing far from the view is read";
  EXPECT_EQ(renderer_.textureBytes(), panel);
  block.position = {600, 0};
  renderer_.DrawScene();
  EXPECT_TRUE(renderer_.IsReadingAhead());
  const size_t ahead = DrawWhileReading();
  EXPECT_GT(ahead, panel) << "read ahead";
  block.position = {};
  renderer_.DrawScene();
  EXPECT_EQ(renderer_.textureBytes(), ahead) << "nothing more to read once in view";

  // Read for one window, a page is not held in another.
  block.position = {5000, 0};
  renderer_.SetTextureBudget(1);
  renderer_.DrawScene();
  renderer_.SetTextureBudget(0);
  Screen::SetWindowPixels({1440, 2560});
  block.position = {600, 0};
  renderer_.DrawScene();
  Screen::SetWindowPixels({720, 1280});
  const size_t expected = HeldBytes("white", 0.5f, 1) + HeldBytes("block_bear", 0.5f, 1);
  EXPECT_EQ(DrawWhileReading(), expected);
}

// A window keeps its last frame while the pages of the next are read and uploaded, a slice a frame, and then draws
// them with their smaller copies as a frame that waits for them draws them.
TEST_F(Render, AFrameIsHeldBackUntilItsPagesAreInAndThenDrawnWhole) {
  // Drawn small, the bears are taken from the smaller copies.
  Make(
      R"({children: [{Sprite: {sprite: panel_wood, size: [720, 1280]}}, {position: [-200, 0], Sprite: {sprite: block_bear}},
                      {position: [200, 0], Sprite: {sprite: block_bear, size: 30}}]})");
  const auto [waited, waiting] = FirstShown(false);
  const auto [held, heldBack] = FirstShown(true);
  EXPECT_EQ(waited, 0) << "a frame that may not be held back waits for its pages";
  EXPECT_GT(held, 0) << "the pages were not in at the first frame";
  ASSERT_EQ(heldBack.pixels.size(), waiting.pixels.size());
  int most = 0;
  for (size_t pixel = 0; pixel < waiting.pixels.size(); ++pixel) {
    for (const int shift : {0, 8, 16}) {
      const int difference = std::abs(static_cast<int>(heldBack.pixels[pixel] >> shift & 0xff) -
                                      static_cast<int>(waiting.pixels[pixel] >> shift & 0xff));
      most = std::max(most, difference);
    }
  }
  EXPECT_LE(most, 3) << "the copies made with the page are those that OpenGL makes";
}

// What an opaque panel covers is not drawn: a picture wholly under it is left out, the plain layers under it are
// drawn only around it, and a picture under its edge is drawn only around it too, clipped to the pixels outside it,
// since cut it could take its texels a little otherwise. Every pixel stays as it was.
TEST_F(Render, WhatAnOpaquePanelCoversIsNotDrawn) {
  Make(R"({children: [
      {Sprite: {sprite: white, size: [720, 1280], color: "#5a8040"}},
      {position: [-100, 50], Sprite: {sprite: block_bear}},
      {position: [100, 0], Sprite: {sprite: block_bear, size: [700, 600]}},
      {position: [0, 280], Sprite: {sprite: block_bear, size: 200}},
      {Sprite: {sprite: white, size: [720, 1280], color: "#00000060"}},
      {Sprite: {sprite: white, size: [500, 600], color: "#f0e0c0"}},
      {position: [0, 100], Sprite: {sprite: block_bear}}]})");
  const auto draw = [&](bool hide) {
    renderer_.HideCovered(hide);
    DrawWhileReading();
    return std::pair(renderer_.ReadPixels(), renderer_.areaDrawn());
  };
  const auto [all, allArea] = draw(false);
  const auto [shown, shownArea] = draw(true);
  ASSERT_EQ(shown.pixels.size(), all.pixels.size());
  size_t differing = 0;
  for (size_t pixel = 0; pixel < all.pixels.size(); ++pixel) differing += shown.pixels[pixel] != all.pixels[pixel];
  EXPECT_EQ(differing, 0u);
  // The panel covers 50 by 60 of the window's pixels, under which two layers and a picture are left out, and so are
  // they of the large picture that reaches out of its side.
  constexpr double kPanel = 50 * 60;
  EXPECT_LT(shownArea, allArea - 3 * kPanel);
  EXPECT_GT(shownArea, allArea - 3 * kPanel - 500) << "the picture on the panel, and what lies around it, are drawn";
}

// A page's map of where it is opaque and where its texels are alike answers as its texels do, for any rectangle
// across its blocks, partly beyond its edges or on them, though it keeps only the blocks that are neither all one
// nor all the other texel by texel.
TEST(TexelMaps, AnswerAsThePagesTexelsDo) {
  constexpr int kWidth = 203, kHeight = 157;
  Bitmap page(kWidth, kHeight);
  const auto fill = [&](int left, int top, int right, int bottom, const std::function<uint32_t(int, int)>& texel) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) page.pixels[static_cast<size_t>(y) * kWidth + x] = texel(x, y);
    }
  };
  fill(0, 0, kWidth, kHeight, [](int, int) { return 0u; });
  fill(20, 10, 150, 120, [](int, int) { return 0xfff0e0c0u; });
  // A gradient whose texels come in threes, a texel unlike the plain ones round it, and a plain half-clear area.
  fill(40, 30, 100, 70, [](int x, int) { return 0xff000000u | static_cast<uint32_t>(x / 3) * 0x010203u; });
  fill(25, 80, 26, 81, [](int, int) { return 0xfff0e0c1u; });
  fill(140, 100, 190, 150, [](int, int) { return 0x80402010u; });
  // The last column and row, which the page repeats beyond its edges.
  fill(kWidth - 1, 0, kWidth, 90, [](int, int) { return 0xff102030u; });
  fill(60, kHeight - 1, 180, kHeight, [](int, int) { return 0xff102030u; });
  const TexelMap map(*SurfaceOver(page.pixels.data(), kWidth, kHeight));
  EXPECT_LT(map.bytes() * 8, page.pixels.size()) << "under a bit a texel, for a page mostly of plain areas";

  // Counts in sums from the top left, of opaque texels and of those unlike the one on their right or below.
  std::vector<int> opaque(static_cast<size_t>(kWidth + 1) * (kHeight + 1)), unlikeRight(opaque.size()),
      unlikeBelow(opaque.size());
  const auto at = [&](int x, int y) { return page.pixels[static_cast<size_t>(y) * kWidth + x]; };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t sum = static_cast<size_t>(y + 1) * (kWidth + 1) + x + 1;
      const auto add = [&](std::vector<int>& sums, bool counted) {
        sums[sum] = int{counted} + sums[sum - 1] + sums[sum - kWidth - 1] - sums[sum - kWidth - 2];
      };
      add(opaque, at(x, y) >> 24 == 0xff);
      add(unlikeRight, at(x, y) != at(std::min(x + 1, kWidth - 1), y));
      add(unlikeBelow, at(x, y) != at(x, std::min(y + 1, kHeight - 1)));
    }
  }
  const auto count = [&](const std::vector<int>& sums, glm::ivec2 from, glm::ivec2 to) {
    const auto sum = [&](int x, int y) { return sums[static_cast<size_t>(y) * (kWidth + 1) + x]; };
    return sum(to.x + 1, to.y + 1) - sum(from.x, to.y + 1) - sum(to.x + 1, from.y) + sum(from.x, from.y);
  };
  std::minstd_rand chance(7);
  const glm::ivec2 last(kWidth - 1, kHeight - 1);
  int opaqueSeen = 0, alikeSeen = 0;
  for (int asked = 0; asked < 20000; ++asked) {
    const glm::ivec2 from(static_cast<int>(chance() % (kWidth + 6)) - 3,
                          static_cast<int>(chance() % (kHeight + 6)) - 3);
    const glm::ivec2 to = from + glm::ivec2(1 + static_cast<int>(chance() % 60), 1 + static_cast<int>(chance() % 60));
    const glm::ivec2 low = glm::clamp(from, glm::ivec2(0), last), high = glm::clamp(to, low, last);
    const glm::ivec2 size = high - low + 1;
    const bool allOpaque = count(opaque, low, high) == size.x * size.y;
    const bool alike =
        count(unlikeRight, low, {high.x - 1, high.y}) == 0 && count(unlikeBelow, low, {low.x, high.y - 1}) == 0;
    opaqueSeen += allOpaque;
    alikeSeen += alike;
    EXPECT_EQ(map.Opaque(from, to), allOpaque) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    // A single column or row is asked with the one after it, unless it is the last.
    const bool single = (size.x == 1 && high.x < last.x) || (size.y == 1 && high.y < last.y);
    if (single) {
      EXPECT_LE(map.OneColour(from, to), alike) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    } else {
      EXPECT_EQ(map.OneColour(from, to), alike) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
  }
  EXPECT_GT(opaqueSeen, 1000);
  EXPECT_GT(alikeSeen, 1000);
}

// A window wider or taller than the game shows a soft, darker copy of the scene's background beside it, never bare
// bars, and never what lies over the background: a dialog that covers the whole game leaves the room green.
TEST_F(Render, TheRoomBesideTheGameShowsTheScenesBackgroundSoftly) {
  Make(R"({Panel: {backdrop: true}, Sprite: {sprite: white, size: [720, 1600], color: "#30c040"}})");
  Make(R"({Sprite: {sprite: white, size: [720, 1600], color: "#d02020"}})");
  const auto red = [](uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xff); };
  const auto green = [](uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xff); };
  for (const Vec2& window : {Vec2(256, 128), Vec2(72, 200)}) {
    Screen::SetWindowPixels(window);
    const Bitmap shot = TakeScreenshot();
    const uint32_t game = shot.at(shot.width / 2, shot.height / 2), beside = shot.at(1, 1);
    EXPECT_GT(red(game), 150) << window.x;
    EXPECT_GT(green(beside), red(beside) + 30) << window.x << ": the background's own green, not the dialog's red";
    EXPECT_LT(green(beside), 0xc0) << window.x << ": and darker than the background";
  }
}

// Without a background in the frame the room stays plain: what lies over the scene is never copied into it.
TEST_F(Render, TheRoomBesideTheGameIsPlainWithoutABackground) {
  Make(R"({Sprite: {sprite: white, size: [720, 1600], color: "#d02020"}})");
  Screen::SetWindowPixels({256, 128});
  const Bitmap shot = TakeScreenshot();
  EXPECT_LT(static_cast<int>(shot.at(1, 1) >> 16 & 0xff), 0x40) << "the bars' dark brown, not the red over the game";
}

// Each pixel of a smaller copy is the mean of what it covers, weighed by how much, channel by channel.
TEST_F(Render, ASmallerCopyWeighsThePixelsThatItCovers) {
  Bitmap row(3, 2);
  row.pixels = {0xff000000, 0x80005a10, 0xc000b420, 0xff000000, 0x80005a10, 0xc000b420};
  const SdlPtr<SDL_Surface> shrunk = Shrunk(*SurfaceOver(row.pixels.data(), 3, 2), 2, 1);
  ASSERT_EQ(shrunk->w, 2);
  ASSERT_EQ(shrunk->h, 1);
  const auto* pixels = static_cast<const uint32_t*>(shrunk->pixels);
  // Two thirds of the first and one of the second; one of the second and two of the third.
  EXPECT_EQ(pixels[0], 0xd5001e05);
  EXPECT_EQ(pixels[1], 0xab00961b);

  EXPECT_EQ(PngSize(row.EncodePng()), std::pair(3, 2));
  EXPECT_EQ(PngSize(row.EncodePng().substr(0, 20)), std::pair(0, 0));
  EXPECT_EQ(PngSize("GIF89a"), std::pair(0, 0));
}

// A downloaded picture is measured from its header, and decoded on another thread only when it is small enough.
TEST_F(Render, ADownloadedPictureIsDecodedOffTheFrameOrRefusedUnread) {
  Bitmap square(40, 20);
  std::ranges::fill(square.pixels, 0xff336699);
  const std::string png = square.EncodePng();
  std::string forged = png;
  forged.replace(16, 4, std::string("\0\1\0\0", 4));  // 65536 pixels wide, on the same few bytes.
  // A JPEG's start, a segment of its own, and the frame header of a progressive one: 300 high, 500 wide.
  const std::string jpeg("\xff\xd8\xff\xe0\0\4ab\xff\xff\xc2\0\x11\x08\x01\x2c\x01\xf4\x03", 19);
  EXPECT_EQ(PictureSize(jpeg), std::pair(500, 300));
  EXPECT_EQ(PictureSize(jpeg.substr(0, 14)), std::pair(0, 0));
  EXPECT_EQ(PictureSize(png), std::pair(40, 20));

  ImageDecoding decoding(png, 64);
  for (int tries = 0; tries < 1000 && !decoding.IsDone(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(decoding.Take().size(), Vec2(40, 20));
  for (const auto& [bytes, maxSide] :
       {std::pair(png, 32), std::pair(forged, 4096), std::pair(jpeg, 256), std::pair(std::string("no picture"), 64)}) {
    ImageDecoding refused(bytes, maxSide);
    EXPECT_TRUE(refused.IsDone()) << maxSide;
    EXPECT_FALSE(refused.Take()) << maxSide;
  }
}

// Decodings that throw, and the threads that they ran on.
struct DecodingThreads {
  static inline std::mutex mutex;
  static inline std::set<std::thread::id> seen;

  static Image Throwing(std::string_view) {
    Note();
    throw std::runtime_error("the decoder gave up");
  }
  static Image Decoding(std::string_view bytes) {
    Note();
    return Image::FromBytes(bytes);
  }
  static void Note() {
    const std::lock_guard lock(mutex);
    seen.insert(std::this_thread::get_id());
  }
};

// A decoder that throws gives no picture and takes nothing else down; however many pictures arrive, a few threads
// decode them all.
TEST_F(Render, PicturesDecodeOnAFewThreadsAndADecoderThatThrowsGivesNone) {
  Bitmap square(8, 8);
  std::ranges::fill(square.pixels, 0xff336699);
  const std::string png = square.EncodePng();
  std::vector<std::unique_ptr<ImageDecoding>> decodings;
  decodings.reserve(12);
  for (int i = 0; i < 12; ++i) {
    decodings.push_back(
        std::make_unique<ImageDecoding>(png, 64, i % 3 == 1 ? &DecodingThreads::Throwing : &DecodingThreads::Decoding));
  }
  ImageDecoding::WaitForAll(std::chrono::seconds(30));
  for (size_t i = 0; i < decodings.size(); ++i) {
    ASSERT_TRUE(decodings[i]->IsDone()) << i;
    EXPECT_EQ(static_cast<bool>(decodings[i]->Take()), i % 3 != 1) << i;
  }
  EXPECT_LE(DecodingThreads::seen.size(), 2u);
  EXPECT_GE(DecodingThreads::seen.size(), 1u);
}

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string PngChunk(std::string_view type, std::string_view data) {
  std::string checked = std::string(type).append(data);
  uint32_t crc = 0xffffffff;
  for (const char byte : checked) {
    crc ^= static_cast<uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
  }
  return BigEndian(static_cast<uint32_t>(data.size())) + checked + BigEndian(~crc);
}

// A zlib stream of `count` letters 'a' in a few bytes: one literal, then matches of 258 bytes at a distance of one,
// each 13 bits in the fixed codes.
std::string InflatesTo(size_t count) {
  std::string out("\x78\x01", 2);
  uint32_t pending = 0;
  int bits = 0;
  const auto put = [&](uint32_t value, int length) {
    pending |= value << bits;
    bits += length;
    for (; bits >= 8; bits -= 8, pending >>= 8) out.push_back(static_cast<char>(pending & 0xff));
  };
  const auto code = [&](uint32_t value, int length) {  // Huffman codes go in from their highest bit.
    for (int bit = length - 1; bit >= 0; --bit) put(value >> bit & 1, 1);
  };
  constexpr uint32_t kLiteralA = 0x30 + 'a', kLongest = 258, kLongestCode = 0xc5;
  put(1, 1);  // the last block,
  put(1, 2);  // in the fixed codes
  code(kLiteralA, 8);
  size_t written = 1;
  for (; written + kLongest <= count; written += kLongest) {
    code(kLongestCode, 8);
    code(0, 5);
  }
  for (; written < count; ++written) code(kLiteralA, 8);
  code(0, 7);  // the end of the block
  if (bits > 0) put(0, 8 - bits);
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < count; ++i) a = (a + 'a') % 65521, b = (b + a) % 65521;
  return out + BigEndian(b << 16 | a);
}

// A picture of one pixel whose compressed text inflates to hundreds of megabytes: none of it is inflated, and the pixel
// is decoded as it is.
TEST_F(Render, APicturesTextIsNeverInflated) {
  Bitmap dot(1, 1);
  dot.pixels[0] = 0x80402010;
  const std::string png = dot.EncodePng();
  constexpr size_t kHeaderEnd = 8 + 25, kChunks = 40, kTextBytes = 7'900'000;
  const std::string text = PngChunk("zTXt", std::string("Comment\0\0", 9) + InflatesTo(kTextBytes));
  std::string bomb = png.substr(0, kHeaderEnd);
  for (size_t i = 0; i < kChunks; ++i) bomb += text;
  bomb += png.substr(kHeaderEnd);
  ASSERT_LT(bomb.size(), size_t{2} << 20);

  const std::optional<std::string> kept = PngPixelChunks(bomb);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, png);
  EXPECT_EQ(PngPixelChunks(png), std::string());
  EXPECT_FALSE(PngPixelChunks(bomb.substr(0, kHeaderEnd + text.size() / 2)));
  const std::optional<Bitmap> decoded = Bitmap::Decode(bomb);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, dot.pixels);
}

// A grey JPEG of that size, built from its markers alone: the decoder fills the pixels that its data leaves out.
std::string GreyJpeg(int width, int height) {
  const auto number = [](int value) { return std::string{static_cast<char>(value >> 8), static_cast<char>(value)}; };
  const std::string oneCode = std::string("\1", 1) + std::string(15, '\0') + std::string("\0", 1);
  return std::string("\xff\xdb\0\x43\0", 5) + std::string(64, '\1') + std::string("\xff\xc0\0\x0b\x08", 5) +
         number(height) + number(width) + std::string("\1\1\x11\0", 4) + std::string("\xff\xc4\0\x14\0", 5) + oneCode +
         std::string("\xff\xc4\0\x14\x10", 5) + oneCode + std::string("\xff\xda\0\x08\1\1\0\0\x3f\0", 10) +
         std::string(16, '\0') + "\xff\xd9";
}

// Whatever is decoded has the size that the header was measured to have: no marker or other format slips a larger
// picture past the measure.
TEST_F(Render, APictureDecodesToTheSizeItsHeaderWasMeasuredAt) {
  const std::string plain = "\xff\xd8" + GreyJpeg(64, 48);
  // A marker without a length, read by a careless measure as one, hides the true frame header behind a false one.
  std::string hidden("\xff\xd8\xff\xd0\xff\xe1\xff\xff", 8);
  hidden.resize(65509, 'x');
  hidden += std::string("\xff\xc0\0\x0b\x08\0\1\0\1\1\1\x11\0", 13);
  hidden.resize(65541, 'x');
  hidden += GreyJpeg(64, 48);
  // A JPEG's start that is no JPEG, with a drawing of another kind inside, and a frame header of one pixel.
  std::string drawing("\xff\xd8\xff\xe0\1\1", 6);
  drawing += R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><rect width="64" height="48"/></svg>)";
  drawing.resize(6 + 255, ' ');
  drawing += std::string("\xff\xc0\0\x0b\x08\0\1\0\1\1\1\x11\0", 13);

  EXPECT_EQ(Image::FromBytes(plain).size(), Vec2(64, 48));
  EXPECT_EQ(PictureSize(hidden), std::pair(64, 48));
  for (const std::string& bytes : {plain, hidden, drawing}) {
    const auto [width, height] = PictureSize(bytes);
    const Image decoded = Image::FromBytes(bytes);
    if (decoded) EXPECT_EQ(decoded.size(), Vec2(width, height)) << bytes.size();
  }
}

}  // namespace
}  // namespace engine
