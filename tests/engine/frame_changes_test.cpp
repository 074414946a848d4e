#include "engine/render/damage.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/screen.h"
#include "engine/window/window.h"
#include "probe.h"

namespace engine {
namespace {

constexpr SDL_Point kWindow{400, 400};

DrawnShape At(uint64_t look, int x, int y, int side = 10) { return {look, {x, y, side, side}}; }

std::vector<std::pair<int, int>> Corners(const std::vector<SDL_Rect>& areas) {
  std::vector<std::pair<int, int>> corners;
  corners.reserve(areas.size());
  for (const SDL_Rect& area : areas) corners.emplace_back(area.x, area.y);
  std::ranges::sort(corners);
  return corners;
}

TEST(Damage, IsWhereAPolygonCameWentChangedOrSwappedPlaces) {
  const std::vector<DrawnShape> before{At(1, 0, 0), At(2, 100, 0), At(3, 200, 0), At(4, 300, 0)};
  struct Case {
    const char* what;
    std::vector<DrawnShape> after;
    std::vector<std::pair<int, int>> damaged;
  };
  const Case cases[] = {
      {"nothing changed", before, {}},
      {"one moved", {At(1, 0, 0), At(2, 100, 0), At(3, 200, 50), At(4, 300, 0)}, {{200, 0}, {200, 50}}},
      {"one looks otherwise", {At(1, 0, 0), At(9, 100, 0), At(3, 200, 0), At(4, 300, 0)}, {{100, 0}}},
      {"one came between", {At(1, 0, 0), At(2, 100, 0), At(7, 150, 150), At(3, 200, 0), At(4, 300, 0)}, {{150, 150}}},
      {"one went", {At(1, 0, 0), At(3, 200, 0), At(4, 300, 0)}, {{100, 0}}},
      {"two swapped their order", {At(1, 0, 0), At(3, 200, 0), At(2, 100, 0), At(4, 300, 0)}, {{100, 0}}},
      {"one drawn again over the rest",
       {At(1, 0, 0), At(2, 100, 0), At(3, 200, 0), At(4, 300, 0), At(1, 0, 0)},
       {{0, 0}}},
  };
  for (const Case& test : cases) {
    std::vector<std::pair<int, int>> damaged = Corners(DamageBetween(before, test.after, kWindow));
    EXPECT_EQ(damaged, test.damaged) << test.what;
  }
}

TEST(Damage, IsFewAreasAndTheWholeWindowWhenMostOfItChanged) {
  std::vector<DrawnShape> before, after;
  for (int i = 0; i < 30; ++i) {
    before.push_back(At(i, (i % 6) * 66, (i / 6) * 66, 4));
    after.push_back(At(100 + i, (i % 6) * 66, (i / 6) * 66, 4));
  }
  const std::vector<SDL_Rect> scattered = DamageBetween(before, after, kWindow);
  EXPECT_LE(scattered.size(), kMostDamagedAreas);
  int64_t area = 0;
  for (const SDL_Rect& rect : scattered) area += int64_t{rect.w} * rect.h;
  EXPECT_LT(area, int64_t{kWindow.x} * kWindow.y / 2) << "joined where they add least";

  const DrawnShape large[] = {At(1, 0, 0, 300)}, changed[] = {At(2, 0, 0, 300)};
  const std::vector<SDL_Rect> most = DamageBetween(large, changed, kWindow);
  ASSERT_EQ(most.size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(most.data(), std::array{SDL_Rect{0, 0, kWindow.x, kWindow.y}}.data()));
}

TEST(Damage, AreasAreJoinedWhereTheirBoxAddsFewPixelsOrTooManyAreLeft) {
  const SDL_Rect left{0, 0, 10, 10}, beside{20, 0, 10, 10}, far{300, 300, 10, 10};
  const struct {
    const char* what;
    std::vector<SDL_Rect> areas;
    size_t most;
    int64_t fewPixels;
    std::vector<std::pair<int, int>> joined;
  } cases[] = {
      {"side by side, a box adding 100 pixels", {left, beside, far}, 3, 100, {{0, 0}, {300, 300}}},
      {"adding more than few", {left, beside, far}, 3, 99, {{0, 0}, {20, 0}, {300, 300}}},
      {"more than the most", {left, beside, far}, 1, 0, {{0, 0}}},
      {"one alone", {far}, 1, 1000, {{300, 300}}},
  };
  for (const auto& test : cases) {
    const std::vector<SDL_Rect> joined = JoinedAddingLeast(test.areas, test.most, test.fewPixels);
    EXPECT_EQ(Corners(joined), test.joined) << test.what;
    // Whatever is joined, every pixel of the areas is in one of them.
    for (const SDL_Rect& area : test.areas) {
      EXPECT_TRUE(std::ranges::any_of(joined, [&](const SDL_Rect& into) {
        SDL_Rect both;
        return SDL_IntersectRect(&area, &into, &both) && SDL_RectEquals(&both, &area);
      })) << test.what;
    }
  }
}

// However late or early each frame starts, no two are due closer than a period, and a long one brings no burst after.
TEST(FramePace, NeverRunsAheadOfThePeriod) {
  using std::chrono::milliseconds;
  const milliseconds period(16);
  const std::chrono::steady_clock::time_point start{};
  const struct {
    const char* what;
    milliseconds startedAfterDue, nextDueAfterDue;
  } cases[] = {
      {"on time", milliseconds(0), period},
      {"a little late", milliseconds(5), period},
      {"a whole frame late", milliseconds(40), milliseconds(40) + period},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(NextFrameDue(start, start + test.startedAfterDue, period) - start, test.nextDueAfterDue) << test.what;
  }
}

// A frame woken a little late stands for the instant it was due, so that waking late adds nothing to the game's clock;
// one that starts more than a period late, as after a pause, stands for the instant it starts.
TEST(FramePace, AFrameStandsForTheInstantItWasDue) {
  using std::chrono::microseconds;
  const microseconds period(16'667);
  const std::chrono::steady_clock::time_point due{microseconds(1'000'000)};
  const struct {
    const char* what;
    microseconds startedAfterDue, standsAfterDue;
  } cases[] = {
      {"on time", microseconds(0), microseconds(0)},
      {"woken a little late", microseconds(300), microseconds(0)},
      {"nearly a period late", period - microseconds(1), microseconds(0)},
      {"a period late", period, period},
      {"after a pause", microseconds(5'000'000), microseconds(5'000'000)},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(FrameTime(due, due + test.startedAfterDue, period) - due, test.standsAfterDue) << test.what;
  }
}

class FrameChanges : public SceneTest {
 protected:
  FrameChanges() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Screen::SetWindowPixels(kPixels);
  }
  static constexpr Vec2 kPixels{144, 256};
  /// Draws the scene whole with one renderer and only where it changed with the other; answers where.
  std::vector<SDL_Rect> DrawBoth() {
    whole_.DrawScene();
    return partly_.DrawChanges(/*partly=*/true);
  }
  size_t Differing() const {
    const Bitmap expected = whole_.ReadPixels(), drawn = partly_.ReadPixels();
    EXPECT_EQ(drawn.pixels.size(), expected.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < std::min(drawn.pixels.size(), expected.pixels.size()); ++i)
      differing += drawn.pixels[i] != expected.pixels[i];
    return differing;
  }
  Renderer whole_{"", kPixels, SDL_WINDOW_HIDDEN, /*vsync=*/false};
  Renderer partly_{"", kPixels, SDL_WINDOW_HIDDEN, /*vsync=*/false};
};

// A frame drawn only where it changed, on the frame before, is the frame drawn whole.
TEST_F(FrameChanges, DrawnOnlyWhereTheFrameChangedItIsTheWholeFrame) {
  Object& scene = Make(R"({children: [
      {name: Ground, Sprite: {sprite: white, size: [720, 1280], color: "#406020"}},
      {name: Leaf, position: [-200, 300], Sprite: {sprite: fx_leaf}},
      {name: Bear, position: [100, -200], Sprite: {sprite: block_bear}},
      {name: Glow, position: [120, -180], Sprite: {sprite: fx_glow, color: "#ffffff80"}}]})");
  Object& leaf = *scene.Find("Leaf");
  Object& bear = *scene.Find("Bear");
  Object& glow = *scene.Find("Glow");
  const std::function<void()> changes[] = {
      [] {},
      [&] { leaf.position += Vec2(40, -25); },
      [&] { bear.Get<Sprite>()->color = Color(1, 0.5f, 0.5f, 1); },
      [&] { glow.SetActive(false); },
      [&] { glow.SetActive(true), glow.position = bear.position; },
      [&] { bear.Get<Sprite>()->sortingOrder = 5; },
      [&] { leaf.rotation = 30, bear.position += Vec2(-300, 500); },
      [] {},
  };
  for (size_t step = 0; step < std::size(changes); ++step) {
    changes[step]();
    const std::vector<SDL_Rect> areas = DrawBoth();
    if (step == 0 || step + 1 == std::size(changes)) {
      EXPECT_EQ(areas.size(), step == 0 ? 1u : 0u) << "the first is drawn whole, and nothing changed in the last";
    } else {
      EXPECT_FALSE(areas.empty()) << step;
    }
    EXPECT_EQ(Differing(), 0u) << "step " << step;
  }
}

// What an opaque panel covers is left out of the frames drawn only where they changed, and they stay the frames drawn
// whole with nothing left out, as pictures go under the panel, come out of it or lie under its edge, drawn around it,
// and the panel itself moves.
TEST_F(FrameChanges, WhatAnOpaquePanelCoversIsLeftOutOfThemAlike) {
  whole_.HideCovered(false);
  Object& scene = Make(R"({children: [
      {Sprite: {sprite: panel_wood, size: [720, 1280]}},
      {name: Bear, position: [-100, 50], Sprite: {sprite: block_bear}},
      {name: Large, position: [150, -250], Sprite: {sprite: block_bear, size: [600, 500]}},
      {Sprite: {sprite: white, size: [720, 1280], color: "#00000060"}},
      {name: Panel, Sprite: {sprite: white, size: [500, 600], color: "#f0e0c0"}},
      {name: Leaf, position: [0, 100], Sprite: {sprite: fx_leaf}}]})");
  Object& bear = *scene.Find("Bear");
  Object& panel = *scene.Find("Panel");
  Object& leaf = *scene.Find("Leaf");
  Object& large = *scene.Find("Large");
  const std::function<void()> changes[] = {
      [] {},
      [&] { bear.position = Vec2(0, 300); },
      [&] { leaf.position += Vec2(30, 20); },
      [&] { large.position += Vec2(-33, 17); },
      [&] { panel.position += Vec2(37, -23); },
      [&] { bear.position = Vec2(-100, 50); },
      [&] { panel.Get<Sprite>()->color = Color(1, 1, 1, 0.9f); },
      [] {},
  };
  for (size_t step = 0; step < std::size(changes); ++step) {
    changes[step]();
    DrawBoth();
    EXPECT_EQ(Differing(), 0u) << "step " << step;
  }
}

// Under what moves, the still layers are copied rather than drawn again; whatever changes beneath, above or among
// them, the frame is still the frame drawn whole.
TEST_F(FrameChanges, DrawnOnTheStillLayersItIsTheWholeFrame) {
  Object& scene = Make(R"({children: [
      {name: Ground, Sprite: {sprite: white, size: [720, 1280], color: "#406020"}},
      {name: Hill, position: [0, -100], Sprite: {sprite: white, size: [500, 400], color: "#608040"}},
      {name: Leaf, position: [-60, -80], Sprite: {sprite: fx_leaf}},
      {name: Glow, position: [40, -60], Sprite: {sprite: fx_glow, color: "#ffffff80"}},
      {name: Stone, position: [20, -120], Sprite: {sprite: block_bear, color: "#a0a0a0"}},
      {name: Bear, position: [0, -100], Sprite: {sprite: block_bear}},
      {name: Cloud, position: [-300, 400], Sprite: {sprite: fx_glow, color: "#ffffffc0"}}]})");
  Object& bear = *scene.Find("Bear");
  Object& leaf = *scene.Find("Leaf");
  Object& cloud = *scene.Find("Cloud");
  Object& stone = *scene.Find("Stone");
  DrawBoth();
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the bear moves", [&] { bear.position += Vec2(6, 4); }},
      {"and again, on the layers kept", [&] { bear.position += Vec2(6, 4); }},
      {"and grows", [&] { bear.scale = Vec2(1.4f, 1.4f); }},
      {"a layer under it changes", [&] { leaf.Get<Sprite>()->color = Color(1, 0.3f, 0.3f, 1); }},
      {"the bear moves again", [&] { bear.position += Vec2(-10, 8); }},
      {"a layer under it goes", [&] { stone.SetActive(false); }},
      {"the bear moves on it", [&] { bear.position += Vec2(4, 4); }},
      {"something comes over it", [&] { cloud.position = bear.position; }},
      {"the bear moves under that", [&] { bear.position += Vec2(-4, 6); }},
      {"the layer comes back over the bear", [&] { stone.SetActive(true), stone.Get<Sprite>()->sortingOrder = 5; }},
      {"the bear moves far off", [&] { bear.position = Vec2(-200, 450); }},
      {"and back", [&] { bear.position = Vec2(10, -90); }},
  };
  size_t held = 0;
  for (const auto& step : steps) {
    step.change();
    EXPECT_FALSE(DrawBoth().empty()) << step.what;
    EXPECT_EQ(Differing(), 0u) << step.what;
    held = std::max(held, partly_.stillAreasHeld());
  }
  EXPECT_GT(held, 0u) << "the still layers were never kept";
}

// Two things that change side by side, nearer than the room kept round either, keep the still layers under both: the
// room round one does not push out those kept under the other, which would then be composed again every frame.
TEST_F(FrameChanges, TwoChangingAreasSideBySideKeepTheirStillLayers) {
  // 45 pixels apart in this window, at a fifth of a pixel to a unit.
  Object& scene = Make(R"({children: [
      {Sprite: {sprite: white, size: [720, 1280], color: "#406020"}},
      {Sprite: {sprite: white, size: [600, 300], color: "#608040"}},
      {name: Left, position: [-200, 0], Sprite: {sprite: white, size: [100, 100], color: "#c08040"}},
      {name: Right, position: [125, 0], Sprite: {sprite: white, size: [100, 100], color: "#4080c0"}}]})");
  Object& left = *scene.Find("Left");
  Object& right = *scene.Find("Right");
  DrawBoth();
  for (int frame = 0; frame < 6; ++frame) {
    const Vec2 step(0, frame % 2 == 0 ? 10 : -10);
    left.position += step;
    right.position -= step;
    EXPECT_EQ(DrawBoth().size(), 2u) << "frame " << frame;
    EXPECT_EQ(Differing(), 0u) << "frame " << frame;
  }
  EXPECT_EQ(partly_.stillAreasHeld(), 2u);
}

}  // namespace
}  // namespace engine
