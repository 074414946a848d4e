#include "engine/base/format.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/screen.h"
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

  /// Draws a frame with only this sprite on screen, and gives the bytes of the textures held then.
  size_t DrawAlone(const char* sprite) {
    if (shown_) shown_->DestroyNow();
    shown_ = &Make(std::string("{Sprite: {sprite: ") + sprite + "}}");
    renderer_.DrawScene();
    return renderer_.textureBytes();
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

}  // namespace
}  // namespace engine
