#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/render/visual.h"
#include "engine/scene/event.h"

namespace engine {

/// A figure from content/skeletons: rigid pictures on named bones, and its animations.
struct SkeletonData {
  struct Bone {
    std::string name;
    /// Parents come first; -1 is none.
    int parent;
    /// From the figure's origin, at rest.
    Vec2 joint;
  };
  struct Part {
    std::string name;
    int bone;
    Image sprite;
    bool hidden;
  };

  /// The point of the drawing on which the figure stands.
  Vec2 origin;
  float scale = 1;
  std::vector<Bone> bones;
  std::vector<Part> parts;
  StringMap<Clip> animations;

  int BoneIndex(std::string_view bone) const;
  /// From the compiled form. Throws `DataError`.
  void Read(const Value& value, const ReadContext& context);
};

/// A field that names a skeleton by its path in content/skeletons. The skeleton is read when first asked for and kept
/// while a reference that asked for it holds it, so that the figures of a board that has closed give theirs up.
struct SkeletonRef {
  std::string name;

  /// Null, and reported as missing, when there is none.
  const SkeletonData* get() const { return Hold().get(); }
  /// The same, kept for as long as the pointer is.
  std::shared_ptr<const SkeletonData> Hold() const;
  void Read(const Value& value, const ReadContext& context) { name = context.AssetName("skeleton", value); }

 private:
  mutable std::string heldName_;
  mutable std::shared_ptr<const SkeletonData> held_;
};

/// Shows and animates a cut-out figure. Higher tracks override what they animate; a new animation blends in.
class Skeleton : public Visual {
  COMPONENT(Skeleton, Visual)

  /// One picture of the posed figure, in its object's space.
  struct Piece {
    Image sprite;
    Affine transform;
    Rect box;
  };

  SkeletonRef skeleton;
  /// Looped from the moment it is created.
  std::string start;
  float timeScale = 1;

  /// With the animation's name, at its end and at the end of each lap.
  Event<const std::string&> onComplete;
  /// With an event's name.
  Event<const std::string&> onEvent;

  /// An unknown animation is reported as missing.
  void SetAnimation(int track, const std::string& name, bool loop);
  /// Plays once what is on the track has ended, or finished its lap.
  void AddAnimation(int track, const std::string& name, bool loop);
  void ClearTrack(int track);
  void Play(const std::string& name) { SetAnimation(0, name, false); }
  void Loop(const std::string& name) { SetAnimation(0, name, true); }

  bool HasAnimation(std::string_view name) const;
  /// Empty when the track is.
  std::string CurrentAnimation(int track = 0) const;
  /// Where the bone's joint is now, in the object's space.
  std::optional<Vec2> BonePosition(std::string_view bone) const;
  std::vector<Piece> Pose() const;

  Rect LocalBounds() const override;
  void Draw(Canvas& canvas) const override;
  void Validate(const ReadContext& context) const override;

 protected:
  void OnCreate() override;
  void OnAnimate() override;

 private:
  struct Request {
    std::string name;
    bool loop = false;
  };
  struct BonePose {
    Vec2 offset, scale{1, 1};
    float rotation = 0;
  };
  struct Lane {
    Request current;
    Playhead playhead;
    /// What the playhead's clip belongs to, which outlives a change of `skeleton`.
    std::shared_ptr<const SkeletonData> data;
    std::deque<Request> queue;
  };

  void Begin(Lane& lane, Request request);
  void Finish(Lane& lane);
  std::vector<BonePose> BonePoses(const SkeletonData& data) const;
  std::vector<Affine> BoneTransforms(const SkeletonData& data) const;

  /// A deque, so that a callback which adds a track leaves the others where they are.
  std::deque<Lane> lanes_;
  std::vector<BonePose> blendFrom_;
  float blendLeft_ = 0;
};

/// Keeps its object on a bone.
class BoneFollower : public Component {
  COMPONENT(BoneFollower, Component)

  Ref<Skeleton> skeleton;
  std::string bone;

 protected:
  void OnLateFrame() override;
};

/// Fading copies of a figure, left where and as it was.
class AfterImages : public Visual {
  COMPONENT(AfterImages, Visual)

  /// `fadeSpeed` is the share of its alpha that the copy loses in a second; `growth` the share by which it swells.
  void Add(const Skeleton& figure, Color tint, float fadeSpeed, float growth = 0);

  Rect LocalBounds() const override { return {}; }
  void Draw(Canvas& canvas) const override;

 protected:
  void OnAnimate() override;
  void OnDeactivate() override { copies_.clear(); }

 private:
  struct Copy {
    std::vector<Skeleton::Piece> pieces;
    Affine world;
    Color tint;
    float fadeSpeed, growth, age = 0;
  };

  std::vector<Copy> copies_;
};

}  // namespace engine
