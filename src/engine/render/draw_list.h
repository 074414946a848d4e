#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene/layering.h"

namespace engine {

/// A frame as triangles in screen space, ready for any renderer. Clipping is done here and additive light is a colour
/// without alpha, so only a change of texture starts a new batch.
class DrawList {
 public:
  struct Vertex {
    Vec2 position, uv;
    /// Red, green, blue and alpha, premultiplied.
    std::array<uint8_t, 4> color;
  };
  /// Pixels of the window, from `low` up to but without `high`.
  struct Pixels {
    glm::ivec2 low, high;
    bool operator==(const Pixels&) const = default;
  };
  /// One draw call.
  struct Batch {
    Texture* texture;
    bool grey;
    int firstVertex, vertexCount, firstIndex, indexCount;
    /// The most times its natural size that any picture of the batch is drawn.
    float enlargement = 0;
    /// Drawn under a panel that is the scene's background.
    bool backdrop = false;
    /// When given, only these pixels are drawn: those of a picture that an opaque panel over it leaves uncovered.
    std::optional<Pixels> clip;
  };

  /// A texture drawn outside the view, though near enough to come into it soon.
  struct Soon {
    Texture* texture;
    bool grey;
    float enlargement;
  };

  /// Replaces the contents with the scene as it stands. They are good until the next frame runs.
  void Build();
  /// A convex polygon.
  void Add(Texture& texture, bool grey, std::span<const Canvas::Corner> corners, std::array<uint8_t, 4> color,
           float enlargement = 0);
  void AddSoon(Texture& texture, bool grey, float enlargement);
  void AddPendingLetter() { ++lettersPending; }

  std::vector<Vertex> vertices;
  /// Counted from their batch's first vertex.
  std::vector<int> indices;
  std::vector<Batch> batches;
  /// In the order drawn, each once.
  std::vector<Soon> soon;
  /// Letters drawn for the first time may be left out while they are drawn on another thread: the renderer then holds
  /// the frame back, as it does one whose pages are being read.
  bool lettersMayWait = false;
  /// The letters left out of this list for that.
  int lettersPending = 0;

  /// Some batch is of the scene's background.
  bool HasBackdrop() const;

 private:
  std::vector<Placed> placed_;
  /// Whether what is being added is of the scene's background.
  bool addingBackdrop_ = false;
};

}  // namespace engine
