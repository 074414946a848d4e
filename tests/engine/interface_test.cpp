/*
 * Builds small scenes from inline YAML, feeds them pointer and wheel input, runs frames, and
 * checks what comes out: clicks, positions, text sizes, draw batches and pixels. Make creates the
 * objects, and RunFrames or RunSeconds must pass before layouts, scrolling and clicks can be
 * judged. Clicks are read from the journal that Probe keeps of its Note calls. The expected
 * numbers follow from a design space 720 units wide and 1280 high, with its origin in the middle,
 * which Screen fits to the window.
 */
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/screenshot.h"
#include "engine/scene/screen.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/text/markup.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "probe.h"

namespace engine {
namespace {

class Interface : public SceneTest {
 protected:
  /// All within one frame, as a quick hand would.
  void Flick(Vec2 from, Vec2 to) {
    // All three events are fed before a frame runs, so a press must not be lost because its
    // release has already arrived.
    Input::FeedPress(from);
    Input::FeedMove(to);
    Input::FeedRelease(to);
    RunFrames(3);
  }
  void Tap(Vec2 point) { Flick(point, point); }
};

TEST_F(Interface, ATapReachesTheFrontMostUnclippedButton) {
  // The dialog's clip reaches 50 units from the middle and both colliders reach 200. A tap at the
  // origin therefore meets the front button, and one at 150 passes the clipped dialog and meets
  // the back one.
  Object& screen = Make(R"yaml({name: s, Probe: {}, children: [
    {name: Dialog, Panel: {sortingOrder: 1, clipSize: [100, 100]}, children: [{Collider: {size: 400}, Button: {onClick: Note(front)}}]},
    {Collider: {size: 400}, Button: {onClick: Note(back)}}]})yaml");
  Tap({});
  Tap({150, 0});
  // The release at 300 is outside the collider, which ends at 200, so this press gives no click.
  Flick({150, 0}, {300, 0});
  // A disabled button in front still stops the tap: the journal gains no second s.back.
  screen.Find("Dialog")->GetInChildren<Button>()->isEnabled = false;
  Tap({});
  EXPECT_EQ(Probe::TakeJournal(), "s.front s.back");
}

TEST_F(Interface, ADragOnARowScrollsInsteadOfClickingAndSpringsBackFromTheEnd) {
  Object& list = Make(R"yaml({name: s, Probe: {}, Panel: {clipSize: [200, 200]}, ScrollView: {},
    children: [{position: [0, -200], Sprite: {sprite: white, size: [200, 600]}, Button: {onClick: Note(row)}}]})yaml");
  // The row is 600 high in a window of 200, so the list can travel 400. The quick flick carries it
  // past that end, and three seconds are enough for it to settle back on 400.
  Flick({0, -80}, {0, 80});
  RunSeconds(3);
  EXPECT_NEAR(list.position.y, 400, 0.01);
  EXPECT_EQ(Probe::TakeJournal(), "");
  Input::FeedWheel(1);
  RunSeconds(3);
  EXPECT_LT(list.position.y, 350);
  Tap({});
  EXPECT_EQ(Probe::TakeJournal(), "s.row");
}

TEST_F(Interface, ARayFindsEveryColliderOfItsLayerNearestFirst) {
  // The far collider is declared before the near one, so the expected order can come only from
  // distance. The ray also crosses "other" at 50, which is left out because it is not on the Cell
  // layer.
  Make(R"({children: [{name: far, layer: Cell, position: [200, 0], Collider: {size: 74}},
    {name: near, layer: Cell, position: [100, 0], Collider: {size: 74}}, {name: other, position: [50, 0], Collider: {size: 74}},
    {name: behind, layer: Cell, position: [-100, 0], Collider: {size: 74}}]})");
  std::vector<std::string> names;
  for (const Collider* hit : Physics::RaycastAll({}, {1, 0.1f}, "Cell")) names.push_back(hit->object().name);
  EXPECT_THAT(names, testing::ElementsAre("near", "far"));
}

TEST_F(Interface, LayoutsArrangeActiveChildrenAndAnchorsFollowATallScreen) {
  Screen::SetWindowPixels({360, 780});
  Object& root = Make(R"({position: [0, 600], Anchor: {edge: Top}, Table: {spacing: 10}, children: [
    {name: a, Sprite: {size: [20, 20]}}, {active: false, Sprite: {size: 99}}, {name: b, Sprite: {size: [60, 20]}}]})");
  RunFrames();
  // The tall window shows 1560 units of height, so its top edge rises from 640 to 780. The anchor
  // keeps the root 40 below that edge: 780 - 40 = 740.
  EXPECT_EQ(root.position.y, 740);
  // The inactive child takes no room, so the row is 20 + 10 + 60 = 90 wide and runs from -45 to
  // 45. That puts the centres at -35 and 15.
  EXPECT_EQ(root.Find("a")->position, Vec2(-35, 0));
  EXPECT_EQ(root.Find("b")->position, Vec2(15, 0));

  // A column keeps narrow rows on its pivot, and closes up when a row is switched off.
  Object& column = Make(R"({Table: {columns: 1, spacing: [0, 10], pivot: [0.5, 1], continuous: true}, children: [
    {name: wide, Sprite: {size: [100, 20]}}, {name: narrow, Sprite: {size: [40, 30]}}]})");
  RunFrames();
  // The pivot is the top middle. The wide row fills 0 to -20, the spacing ends at -30, and the
  // narrow row's centre is half of its 30 further down, at -45.
  EXPECT_EQ(column.Find("wide")->position, Vec2(0, -10));
  EXPECT_EQ(column.Find("narrow")->position, Vec2(0, -45));
  column.Find("wide")->SetActive(false);
  RunFrames();
  EXPECT_EQ(column.Find("narrow")->position, Vec2(0, -15));
}

TEST_F(Interface, LabelsWrapShrinkAndKeepUnknownBrackets) {
  Label& label = *Make("{Label: {text: 'one two three four', fontSize: 30}}").Get<Label>();
  const Vec2 free = label.PrintedSize();
  // A height of 0 sets no limit, so the text wraps to a second line. Once the height is that of
  // one line, the text has to shrink instead.
  label.size = {free.x * 0.7f, 0};
  EXPECT_FLOAT_EQ(label.PrintedSize().y, 2 * free.y);
  label.size.y = free.y;
  EXPECT_LE(label.PrintedSize().x, label.size.x);
  EXPECT_LE(label.PrintedSize().y, label.size.y);

  label.text = "[ff0000]a[00ff0080]b[-]c[-][B]d[x][";
  EXPECT_EQ(label.PlainText(), "abcd[x][");
  // The result is indexed by printed letter: 2 is c, red again after the first [-] ended b's
  // colour, and 3 is d, with no colour left and bold from [B].
  const auto styled = ParseMarkup(label.text);
  EXPECT_EQ(styled[2].color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(!styled[3].color && styled[3].bold);
  // The two bytes of the cut-off letter become one replacement character, not two.
  EXPECT_EQ(DecodeUtf8("\xed\x95\x9c\xed\x95"), U"한\ufffd");
  // Half of a UTF-16 pair and an overlong slash are no letters in UTF-8; the last letter of all is.
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80|\xc0\xaf|\xe0\x80\xaf|\xf4\x8f\xbf\xbf"), U"\ufffd|\ufffd|\ufffd|\U0010ffff");
}

// A reader of Chinese, Japanese or Korean meets a new letter on most screens.
TEST_F(Interface, OnlyTheGlyphsPrintedLatelyKeepTheirMasters) {
  Label& label = *Make("{Label: {text: '', fontSize: 30}}").Get<Label>();
  label.size = {700, 0};
  DrawList list;
  const auto print = [&](const std::u32string& text) {
    label.text = EncodeUtf8(text);
    list.Build();
    RunFrames();
  };
  constexpr char32_t kFirstHan = 0x4e00;
  // Each letter gets a build and frames of its own, so 300 letters pass by one at a time and the
  // early ones have long been off the screen at the end.
  for (char32_t letter = kFirstHan; letter < kFirstHan + 300; ++letter) print(std::u32string(1, letter));
  EXPECT_LT(Font::HeldFields(), 100);

  // Those on screen keep theirs, however many they are.
  std::u32string page;
  // These 150 letters start after the first 300, so none of them is held from the loop above.
  for (char32_t letter = kFirstHan + 300; letter < kFirstHan + 450; ++letter) page += letter;
  print(page);
  print(page);
  EXPECT_GE(Font::HeldFields(), 150);
  const Vec2 size = label.PrintedSize();
  label.fontSize = 45;
  print(page);
  EXPECT_GT(label.PrintedSize().y, size.y);
}

TEST_F(Interface, ClippingAndAdditiveLightDoNotBreakABatch) {
  Make(
      R"({children: [{Sprite: {sprite: white}}, {Sprite: {sprite: white, additive: true}}, {position: [5000, 0], Label: {text: far}},
    {position: [100, 0], Panel: {clipSize: 10}, children: [{rotation: 30, Sprite: {sprite: white, size: 100}}]}]})");
  DrawList list;
  list.Build();
  EXPECT_EQ(list.batches.size(), 1);
  // The first two sprites take four vertices each. What follows must lie in the 10 by 10 clip
  // round (100, 0), whose corners are 7.07 from its middle; a vertex of the label at 5000 would
  // fail here.
  for (const auto& vertex : std::span(list.vertices).subspan(8)) EXPECT_LE(Distance(vertex.position, {100, 0}), 7.08f);
}

TEST_F(Interface, PixelsFollowLayerOrderAlphaAndFill) {
  Screen::SetWindowPixels({144, 128});
  Make(R"({children: [
    {Panel: {alpha: 0.5}, Sprite: {sprite: white, size: [720, 1280], color: "#0000ff", sortingLayer: UI, fill: Horizontal, fillAmount: 0.5}},
    {Sprite: {sprite: white, size: 4000, color: "#ff0000", sortingOrder: 9}}]})");
  const Bitmap shot = TakeScreenshot();
  // The window shows the design at a tenth of its size, from x = 36 to 108. Half of the fill ends
  // at 72, so x = 100 is plain red and x = 50 is half blue over red. The UI layer comes out on top
  // despite the red sprite's higher sortingOrder.
  EXPECT_EQ(shot.at(100, 64), 0xffff0000);
  EXPECT_NEAR(shot.at(50, 64) & 0xff, 128, 2);
  EXPECT_NEAR(shot.at(50, 64) >> 16 & 0xff, 127, 2);
  EXPECT_NE(shot.at(5, 64), 0xffff0000) << "the bar beside a wide window";
}

// A rounded picture is one polygon fanned round its middle; cut by a clip that leaves the middle out, it still covers
// just what lies within both.
TEST_F(Interface, ARoundedPictureCutByAClipCoversWhatLiesWithinBoth) {
  Screen::SetWindowPixels({360, 640});
  constexpr float kHalf = 200, kRadius = 100;
  const Rect clip{{100, -300}, {400, 150}};
  // The child's position cancels the panel's, so the picture is centred on the origin while the
  // clip begins at x = 100.
  Make(R"({children: [{position: [250, -75], Panel: {clipSize: [300, 450]},
    children: [{position: [-250, 75], Sprite: {sprite: white, size: 400, cornerRadius: 100}}]}]})");
  const Bitmap shot = TakeScreenshot();
  const Affine toDesign = Screen::ScreenToWindow().Inverse();
  // Beyond this, in design units, a pixel's centre is clearly on one side of every edge.
  constexpr float kMargin = 4;
  int inside = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const Vec2 point = toDesign.Apply(Vec2(x + 0.5f, y + 0.5f));
      // The signed distance to a rounded square: how far the point lies beyond the inner square of
      // half side 100, less the radius. For (150, 150) that is 70.7 - 100 = -29.3, so inside.
      const Vec2 corner = glm::max(glm::abs(point) - (kHalf - kRadius), 0.0f);
      const float outOfShape = glm::length(corner) - kRadius;
      const float outOfClip =
          std::max({clip.min.x - point.x, point.x - clip.max.x, clip.min.y - point.y, point.y - clip.max.y});
      if (std::min(std::abs(outOfShape), std::abs(outOfClip)) < kMargin) continue;
      const bool within = outOfShape < 0 && outOfClip < 0;
      inside += within ? 1 : 0;
      ASSERT_EQ(shot.at(x, y) == 0xffffffff, within) << "at " << x << ", " << y;
    }
  }
  // The overlap is at most 100 by 350 units, or 8750 pixels of 4 square units each. The count
  // shows that the loop judged a good part of it and did not skip nearly everything.
  EXPECT_GT(inside, 5000);
}

}  // namespace
}  // namespace engine
