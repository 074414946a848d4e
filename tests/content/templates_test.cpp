/*
 * Runs the whole content build on a tiny folder with one drawing, one base template and one file
 * that the test supplies. The template tests compare the merged JSON or the reported faults; the
 * art tests look at faults in SVG files and at the atlas pages on which the sprites land. All the
 * work happens in the constructor of `Compiled`, after which a test reads `build` and its output
 * folder.
 */
#include "content/step.h"
#include "engine/base/run_local.h"
#include "engine/io/files.h"
#include "engine/render/image_index.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"

namespace content {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// A tiny content folder with one more file, put through every step.
struct Compiled {
  // The fixed files give each test a sprite `dot` and a template `base` to refer to. `file` is
  // relative to the content folder, so it can be a template as well as a drawing.
  Compiled(const char* file, const std::string& text) {
    engine::Files::WriteAtomically(
        folder.path() / "art/ui/a.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><symbol id="dot" viewBox="0 0 8 8"/></svg>)");
    engine::Files::WriteAtomically(folder.path() / "templates/base.yaml",
                                   "{params: {size: 10, tint: ~}, Sprite: {sprite: dot, size: $size, color: $tint},"
                                   " Collider: {}, children: [{name: Eye, scale: 2}]}");
    engine::Files::WriteAtomically(folder.path() / file, text);
    build.Run();
    // Many builds run in one process here, so the state kept per run is reset after each of them.
    engine::ResetRunLocals();
  }

  test_support::TempFolder folder;
  Build build{folder.path(), folder.path() / "out", folder.path() / "cache"};
};

TEST(Templates, ExtendingMergesFieldsAndChildrenAndRepeats) {
  const Compiled compiled("templates/t.yaml",
                          R"({extends: base, with: {size: 30}, Sprite: {flipX: true}, Collider: remove,
      children: [{name: Eye, active: false}, {name: "Leg${n}", repeat: 2, step: [5, 0]}]})");
  // The size of 30 replaces the default 10, and the null tint leaves `color` out altogether. `Eye`
  // is matched by name, so it keeps its scale of 2 and gains `active`, while `Collider` is
  // dropped. `${n}` counts from 1 but the step from 0: Leg1 stands at x 0 and Leg2 at x 5.
  EXPECT_EQ(
      ReadBytes(compiled.build.out() / "templates/t.json"),
      R"({"Sprite":{"sprite":"dot","size":30,"flipX":true},"name":"t","children":[{"name":"Eye","scale":2,"active":false},)"
      R"({"name":"Leg1","position":{"x":0.0,"y":0.0}},{"name":"Leg2","position":{"x":5.0,"y":0.0}}]})");
}

TEST(Templates, MistakesNameFileAndLine) {
  const std::array<const char*, 2> cases[] = {
      {"Sprit: {}", "unknown component 'Sprit'"},
      {"Sprite: {colour: 1}", "unknown field 'colour'"},
      {"Sprite: {sprite: dto}", "unknown sprite 'dto'"},
      {"Sprite: {fill: Sideways}", "'Sideways' is not one of"},
      {"Button: {target: '@Nobody'}", "unknown reference '@Nobody'"},
      {"Button: {onClick: Explode}", "unknown operation 'Explode'"},
      {"uFixedStringTableText: {stringTableKey_: nope}", "unknown string 'nope'"},
      {"Animator: {start: Run}", "t: unknown clip 'Run'"},
      {"Animator: {clips: {A: {.scale: {1: 1, 0: 2}}}}", "the keys are out of order"},
      {"Animator: {clips: {A: {Tail.scale: 2}}}", "there is no child 'Tail'"},
      {"extends: t", "'t' extends itself"},
      {"children: [{extends: base, with: {width: 1}}]", "'base' has no parameter 'width'"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT(Compiled("templates/t.yaml", std::string("name: t\n") + text).build.errors(),
                Contains(testing::AllOf(HasSubstr("t.yaml:2: "), HasSubstr(message))));
  }
}

TEST(Art, MistakesNameFileAndLine) {
  const std::array<const char*, 2> cases[] = {
      {R"(<symbol id="dot" viewBox="0 0 4 4"/>)", "b.svg:2: the sprite 'dot' is also at"},
      {R"(<symbol id="flat"/>)", "b.svg:2: viewBox must be four numbers"},
      {R"(<symbol id="x" viewBox="0 0 4 4"><use href="#gone"/></symbol>)", "b.svg:2: unknown reference #gone"},
      {"<g></path>", "b.svg:2: "},
  };
  for (const auto& [text, message] : cases) {
    const std::string file = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\">\n") + text + "</svg>";
    EXPECT_THAT(Compiled("art/ui/b.svg", file).build.errors(), Contains(HasSubstr(message)));
  }
}

// Pictures drawn together share a page; a small atlas is packed square rather than as a strip of the widest page.
TEST(Art, ASheetOrASymbolNamesItsOwnAtlas) {
  // `data-atlas` on the root holds for its symbols unless a symbol names its own, as `sun` does.
  // `dot` comes from the other sheet, which names none, and lands on the page called after its
  // folder, `ui`.
  const Compiled compiled("art/ui/b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" data-atlas="shop">
    <symbol id="tower" viewBox="0 0 40 80"/><symbol id="coin" viewBox="0 0 40 40"/><symbol id="gem" viewBox="0 0 40 40"/>
    <symbol id="fern" viewBox="0 0 40 40"/><symbol id="leaf" viewBox="0 0 40 40"/>
    <symbol id="sun" data-atlas="sky" viewBox="0 0 20 20"/></svg>)");
  ASSERT_THAT(compiled.build.errors(), testing::IsEmpty());
  const auto index = engine::FromJson<engine::ImageIndex>(ReadBytes(compiled.build.out() / engine::ImageIndex::kFile));
  std::map<std::string, std::string> pageOf;
  for (const auto& page : index.pages) {
    for (const auto& image : page.images) pageOf[image.name] = page.file;
  }
  // A sprite on no page would give an empty string here and fail the comparison.
  EXPECT_EQ(pageOf["dot"], "images/ui-1.png");
  EXPECT_EQ(pageOf["coin"], "images/shop-1.png");
  EXPECT_EQ(pageOf["fern"], "images/shop-1.png");
  EXPECT_EQ(pageOf["sun"], "images/sky-1.png");
  const auto shop = engine::Bitmap::Decode(ReadBytes(compiled.build.out() / "images/shop-1.png"));
  ASSERT_TRUE(shop);
  // One row would need 5 × 88 = 440 pixels, at 80 for a sprite and 8 for its padding. A narrower
  // page proves that the sprites were stacked.
  EXPECT_LT(shop->width, 5 * 88) << "five sprites 80 pixels wide and their padding, not in one row";
}

}  // namespace
}  // namespace content
