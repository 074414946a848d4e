#pragma once

#include <array>
#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/covering.h"
#include "engine/render/damage.h"
#include "engine/render/draw_list.h"
#include "engine/render/preparation.h"
#include "engine/render/sdl.h"
#include "engine/render/texture.h"

namespace engine {

/// A page's pixels as they are uploaded, and its smaller copies when they were made with it.
struct PagePixels {
  SdlPtr<SDL_Surface> whole;
  std::vector<SdlPtr<SDL_Surface>> smaller;
  /// What each of them holds where, the whole page first.
  std::vector<TexelMap> texels;
};

/// An SDL window and the drawing of the scene into it.
class Renderer {
 public:
  /// Room, in a window of one pixel to a unit, for a board with its boss and the map around it, with the pages of the
  /// screens between, so that going from one to the other decodes nothing again; those that come after push out the
  /// pages that they do not draw. A window with more pixels to a unit holds its pages larger, and has more room.
  static constexpr size_t kDefaultTextureBudget = size_t{80} << 20;

  /// Starts SDL's video if need be. Throws when there is no display or no OpenGL.
  Renderer(const std::string& title, glm::ivec2 size, Uint32 windowFlags, bool vsync);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* sdl() const { return renderer_.get(); }

  /// Draws the scene as it stands, for a window of `Screen::WindowPixels`. False when the frame is held back (see
  /// `HoldFramesForPages`) and nothing was drawn.
  bool DrawScene();
  /// The same, when it differs from the frame drawn last; answers where, none when nowhere or when the frame is held
  /// back. With `partly`, only those areas are drawn, on top of the last frame, which the window must still hold.
  std::vector<SDL_Rect> DrawChanges(bool partly);
  /// With `hold`, a frame that draws a page still being read or uploaded is not drawn, so that the window keeps the
  /// frame before it rather than wait, for up to `kLongestHold`; without, a frame waits for its pages, as a screenshot
  /// must.
  void HoldFramesForPages(bool hold) { holds_ = hold; }
  /// The longest that a window keeps its last frame for pages to arrive; beyond, the frame waits for them.
  static constexpr std::chrono::milliseconds kLongestHold{1000};
  Bitmap ReadPixels() const;
  /// With `hide`, as by default, what opaque pictures cover is not drawn, which leaves the pixels as they are.
  void HideCovered(bool hide) { hideCovered_ = hide; }
  /// The pixels that the last frame's polygons cover, each polygon counted on its own: what its drawing costs.
  double areaDrawn() const;

  /// The textures' memory, in bytes, beyond which those drawn least recently are given back, though never one that
  /// this frame draws. 0 sizes it to the window.
  void SetTextureBudget(size_t bytes) { budget_ = bytes; }
  size_t textureBudget() const;
  size_t textureBytes() const { return held_; }
  /// The areas for which the layers under what changes are kept composed.
  size_t stillAreasHeld() const;
  /// Whether the last frame sampled the page from its smaller copies; false when it has none.
  bool SampledWithCopies(const Texture& texture, bool grey) const;
  /// A page is being read ahead on another thread, or is read and waits to be installed, or is being installed.
  bool IsReadingAhead() const { return !reading_.empty() || installing_.has_value(); }

 private:
  enum class Sampling : uint8_t { kAsMade, kWithCopies, kWithoutCopies, kHasNoCopies };
  struct Uploaded {
    std::weak_ptr<Texture> source;
    SdlPtr<SDL_Texture> texture;
    int version = 0;
    /// The part of its file's size at which it is held, and the window's pixels to a unit then.
    float scale = 1, windowPixels = 0;
    /// The most times their natural size that this frame draws its pictures.
    float enlargement = 0;
    /// The frames that last drew it, and that last drew it near the view.
    int64_t lastUsed = 0, lastNear = 0;
    size_t bytes = 0;
    /// Its file gave no pixels when read ahead; the frame that draws it reads it, and reports it.
    bool unreadable = false;
    /// What the texture and those of its smaller copies that were made with it hold where; none for letters and
    /// pictures that change.
    std::vector<TexelMap> texels;
    /// How the texture is sampled now, which for one with smaller copies the frame chooses by batch.
    Sampling sampling = Sampling::kAsMade;
    /// The size of the page as held, without its copies.
    Vec2 heldPixels{0, 0};
  };
  /// A page that is drawn near the view, being read before it comes into it.
  struct ReadingAhead {
    std::weak_ptr<Texture> source;
    /// The part of its size, for the window's pixels to a unit then.
    float scale, windowPixels;
    std::future<PagePixels> pixels;
  };
  using Key = std::pair<const Texture*, bool>;
  /// A page read and being uploaded a slice of rows at a time, its smaller copies after it; drawn once it is whole.
  struct Installing {
    Key key;
    std::weak_ptr<Texture> source;
    float scale, windowPixels;
    PagePixels pixels;
    /// Made in a step of its own, once its memory is made ready on a thread where the textures are in this process.
    SdlPtr<SDL_Texture> texture;
    std::future<void> room;
    /// The smaller copies that it has room for.
    int copies;
    size_t bytes;
    /// The next rows to upload, of the whole page (0) or of a smaller copy.
    int level = 0, row = 0;
  };
  /// A page whose pixels are in memory, such as one of letters, not held yet: the memory of its texture's room, made
  /// ready on a thread.
  struct MemoryPageRoom {
    Key key;
    std::future<void> room;
  };
  using UploadedMap = std::map<Key, Uploaded>;
  /// One polygon of a frame as drawn, for finding what changed from one frame to the next.
  struct Shape {
    /// Of its texture as held, its vertices and colours.
    uint64_t look;
    SDL_Rect box;
    int batch, firstIndex, indexCount;
  };

  /// Builds the frame's list, keeps the textures that it draws and moves its vertices into the window's pixels. False
  /// when the frame is held back for its pages.
  bool Prepare();
  /// Every page that the frame draws from a file is held for this window, or cannot be read, and every letter is drawn.
  bool PagesAreIn();
  SDL_Texture* Upload(Texture& texture, bool grey);
  float ScaleToHold(const Texture& texture, bool grey, const Uploaded& entry) const;
  /// The part of its size at which a page that is not held is read, for pictures drawn `enlargement` times their size.
  float ScaleToRead(const Texture& texture, bool grey, float enlargement) const;
  /// Notes the part of its size at which a page is now held.
  void NoteHeld(const Texture& texture, bool grey, float scale);
  void Install(Uploaded& entry, Texture& texture, const PagePixels& pixels, float scale);
  void ReadAhead(Texture& texture, bool grey, float enlargement);
  /// Starts reading the pages that this frame draws and that are not held as it needs them, a few at once, so that
  /// a screen that shows many new pages waits for the longest of them rather than for all in turn.
  void ReadNewPagesTogether();
  void StartReading(Texture& texture, bool grey, float scale);
  /// Keeps what the active scene draws, and reads ahead what the scene asked for by `PreparePagesOf` drew.
  void PrepareScene();
  /// Uploads a page whose pixels are in memory and that this frame draws, once its texture's room is ready, which is
  /// made ready on a thread first; at most one a frame.
  void TakeMemoryPages();
  /// Uploads the pages that were read and are ready, those that this frame draws first, for up to `milliseconds`.
  void InstallReadAhead(double milliseconds);
  /// Starts uploading a page that was read and is ready; false when none is, or when it no longer fits.
  bool StartInstalling();
  /// Uploads the next slice of the page being installed, and makes it the page's texture when it is whole. False when
  /// it did nothing, since the texture's memory is not ready yet and `waitForRoom` is false.
  bool InstallSlice(bool waitForRoom = true);
  bool IsInstalling(Key key) const;
  /// The pixels read ahead for the texture at this scale, waiting for them if need be.
  PagePixels TakeReadAhead(Key key, float scale);
  bool IsOpenGl() const;
  /// Mesa's renderers on the processor, whose textures are in this process's memory.
  bool DrawsOnTheProcessor() const;
  /// What a polygon of this batch draws (see `Samples`), with its texture uploaded.
  bool Draws(const DrawList::Batch& batch, Vec2 uvLow, Vec2 uvHigh, Vec2 uvPerPixel, Sampled wanted);
  /// Draws, unseen, what the first frames need compiled.
  void CompileFirstShaders();
  /// Makes the room of a texture of SDL's smallest size anew, at this size with `copies` smaller copies; false without
  /// OpenGL.
  bool MakeRoomForSmallerCopies(SDL_Texture* texture, glm::ivec2 size, int copies) const;
  /// A texture for pixels of this size and layout, with room for `copies` smaller copies.
  SdlPtr<SDL_Texture> NewTexture(const SDL_Surface& pixels, int copies) const;
  void AddSmallerCopies(SDL_Texture* texture) const;
  /// Uploads these rows of the page (level 0) or of a smaller copy made with it.
  void UploadRows(SDL_Texture* texture, int level, const SDL_Surface& pixels, int row, int rows) const;
  /// Gives back the textures drawn least recently, though none drawn since frame `keptFrom`, until `bytes` more fit
  /// the budget; false if they do not.
  bool MakeRoom(size_t bytes, int64_t keptFrom);
  void Forget(UploadedMap::iterator entry);
  /// Issues the draw calls of the frame's list, or of its scene's background only, its vertices already in the pixels
  /// of the target.
  void DrawBatches(bool backdropOnly = false);
  /// Has the batch's texture sampled from its smaller copies only where OpenGL might choose one for the batch (always
  /// when `shrunk`, drawn smaller than the window): otherwise the texture alone gives the same pixels, for less work a
  /// pixel. Changed only between the batches that need it otherwise.
  void ChooseSampling(const DrawList::Batch& batch, SDL_Texture* texture, bool shrunk = false);
  /// The most texels of a page held at `held` pixels that a pixel of any of the batch's triangles covers.
  float MostTexelsAPixel(const DrawList::Batch& batch, Vec2 held) const;
  /// The frame's polygons, with their textures uploaded.
  std::vector<Shape> ShapesOf();
  /// Draws, within each area and on what is there, the polygons that reach into it: those under what moves there as a
  /// copy of the still layers where they hold them. `before` is the frame drawn last.
  void DrawWithin(std::span<const SDL_Rect> areas, std::span<const Shape> shapes, std::span<const Shape> before);
  /// Draws the chosen polygons, given by their places in `shapes` in order, a draw call for each batch among them,
  /// within `within`, which is the clip set.
  void DrawChosen(std::span<const Shape> shapes, std::span<const int> chosen, const SDL_Rect& within);
  /// How many of the polygons that reach into `area`, given by their places in `shapes`, the still layers hold there;
  /// none when they do not hold the area or hold something else there.
  size_t StillUnder(const SDL_Rect& area, std::span<const Shape> shapes, std::span<const int> within) const;
  /// Composes anew, around an area that was drawn whole, the polygons under the first that changed since `before`.
  void KeepStill(const SDL_Rect& area, std::span<const Shape> shapes, std::span<const Shape> before);
  /// Fills a window that is wider or taller than the game with a soft, darkened copy of the scene's background,
  /// stretched over it; with no background in the frame, the room stays plain. The list's vertices are in the window's
  /// pixels before and after.
  void DrawBackdrop();
  /// Draws the scene's background into the first of `steps`, halves it down the others and blurs the last into `soft`.
  void DrawSoftFrame(std::span<SDL_Texture* const> steps, SDL_Texture* soft, glm::ivec2 first, glm::ivec2 softSize);
  /// A target texture of this size, made again when the size changes.
  SDL_Texture* Target(SdlPtr<SDL_Texture>& texture, glm::ivec2 size);

  SdlPtr<SDL_Window> window_;
  SdlPtr<SDL_Renderer> renderer_;
  UploadedMap uploaded_;
  /// For a page read from a file, the part of its size at which it was last held, and the window's pixels to a unit
  /// then. One given back is read again at that size: what drew it larger then will likely draw it larger again, and a
  /// page read again larger costs a frame the room of its new texture.
  std::map<std::pair<std::filesystem::path, bool>, std::pair<float, float>> lastHeld_;
  std::map<Key, ReadingAhead> reading_;
  std::optional<Installing> installing_;
  std::optional<MemoryPageRoom> memoryPageRoom_;
  bool holds_ = false, hideCovered_ = true, texturesInProcess_ = false;
  /// When the frames began to be held back for pages; none while they are drawn.
  std::optional<std::chrono::steady_clock::time_point> heldSince_;
  /// A page that a scene drew in its last frame, and how far it was enlarged.
  struct DrawnPage {
    std::weak_ptr<Texture> texture;
    bool grey;
    float enlargement;
  };
  std::map<std::string, std::vector<DrawnPage>, std::less<>> lastDrawnBy_;
  size_t budget_ = 0, held_ = 0;
  DrawList list_;
  int64_t frame_ = 0;
  /// What the frame drawn last holds, for `DrawChanges`, and the window's size then; none after `DrawScene`.
  std::vector<Shape> shown_;
  /// The same as compared with the next frame.
  std::vector<DrawnShape> shownDrawn_;
  glm::ivec2 shownWindow_{};
  /// Where the frames change, the polygons under what changes, as drawn into `still_`: within each area, the texture
  /// holds the bars' colour and on it these polygons, which are the first of a frame that reach into the area.
  struct StillArea {
    SDL_Rect area;
    std::vector<DrawnShape> under;
    /// The frame that composed it, for an area that holds too few to be worth a copy and is looked at again later.
    int64_t madeAt;
  };
  SdlPtr<SDL_Texture> still_;
  std::vector<StillArea> stillAreas_;
  /// The frame drawn small and halved, then blurred at twice the smallest size, for the backdrop.
  static constexpr size_t kBackdropSteps = 3;
  std::array<SdlPtr<SDL_Texture>, kBackdropSteps + 1> backdrop_;
  /// The frame of `Time::FrameCount` when the backdrop was last drawn; none when it must be drawn again.
  std::optional<int64_t> backdropDrawnAt_;
};

}  // namespace engine
