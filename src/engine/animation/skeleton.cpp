/*
 * Reads cut-out figures and animates, poses and draws them. SkeletonRef::Hold shares a figure's
 * data among all that name it. A Skeleton has one lane with a playhead per track; SetAnimation and
 * Finish change a lane's clip through Begin, which also keeps the old pose to blend from.
 * BonePoses merges the lanes, BoneTransforms chains the bones from parent to child, and Pose pairs
 * the result with pictures for drawing, bounds and after-images.
 */
#include "engine/animation/skeleton.h"

#include "engine/base/diagnostics.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/io/files.h"
#include "engine/render/canvas.h"
#include "engine/scene/register.h"

namespace engine {
namespace {

constexpr float kBlendSeconds = 0.12f;

struct BoneSource {
  std::string parent;
  Vec2 at;
  RECORD(BoneSource, parent, at);
};

struct PartSource {
  std::string name, bone;
  Image sprite;
  bool hidden = false;
  RECORD(PartSource, name, bone, sprite, hidden);
};

struct Loaded {
  // Weak, so that this table does not keep a figure alive by itself; it goes when the last
  // reference or lane lets go of it.
  std::weak_ptr<const SkeletonData> data;
  /// Reported once, and not looked for again.
  bool isMissing = false;
};
RunLocal<StringMap<Loaded>> loaded;

/// From the drawing, with y down, to the figure's own space.
Vec2 FromDrawing(const SkeletonData& data, Vec2 point) { return (point - data.origin) * Vec2(1, -1); }

}  // namespace

int SkeletonData::BoneIndex(std::string_view bone) const {
  const auto found = std::ranges::find(bones, bone, &Bone::name);
  return found != bones.end() ? static_cast<int>(found - bones.begin()) : -1;
}

void SkeletonData::Read(const Value& value, const ReadContext& context) {
  detail::RejectUnknownKeys(value, {"origin", "scale", "bones", "parts", "animations"});
  // Must come before the bones, whose joints FromDrawing measures from this origin.
  ReadValue(value["origin"], origin);
  ReadValue(value["scale"], scale);
  for (const auto& [boneName, entry] : value["bones"].members()) {
    const auto source = FromValue<BoneSource>(entry, context);
    // The search covers just the bones added so far, so a bone that names itself or a later one as
    // its parent fails. BoneTransforms depends on this order.
    if (!source.parent.empty() && BoneIndex(source.parent) < 0) entry.Fail("the parent must be listed first");
    bones.push_back({boneName, BoneIndex(source.parent), FromDrawing(*this, source.at)});
  }
  for (const Value& entry : value["parts"].items()) {
    const auto source = FromValue<PartSource>(entry, context);
    if (BoneIndex(source.bone) < 0) entry.Fail("unknown bone '" + source.bone + "'");
    parts.push_back({source.name, BoneIndex(source.bone), source.sprite, source.hidden});
  }
  ReadValue(value["animations"], animations, context);
  for (auto& [animation, clip] : animations) {
    if (clip.length <= 0) value["animations"][animation].Fail("an animation needs a length");
    // Whether it repeats is the caller's choice, lap by lap.
    clip.loop = false;
    for (const Track& track : clip.tracks) {
      // BonePoses applies the first three to bones, and Pose the last two to parts. A property
      // added here needs a branch in one of them.
      constexpr std::string_view kProperties[] = {"offset", "rotation", "scale", "variant", "shown"};
      if (std::ranges::count(kProperties, track.property) == 0)
        track.keys[0].value.Fail("unknown property " + track.property);
    }
  }
}

// Looks in its own pointer, then in the shared table, and reads the file last. A changed name
// first gives up the old figure.
std::shared_ptr<const SkeletonData> SkeletonRef::Hold() const {
  if (name != heldName_) {
    held_.reset();
    heldName_ = name;
  }
  if (held_ || name.empty()) return held_;
  Loaded& entry = (*loaded)[name];
  held_ = entry.data.lock();
  // Set before the read, so that it stays set when the file is missing or FromJson throws.
  if (held_ || entry.isMissing) return held_;
  // A skeleton that cannot be read is not tried again either.
  entry.isMissing = true;
  const auto text =
      Files::IsSafePath(name) ? Files::Read(Paths::Current().data / "skeletons" / (name + ".json")) : std::nullopt;
  if (!text) {
    ReportMissing("skeleton", name);
    return nullptr;
  }
  held_ = std::make_shared<const SkeletonData>(FromJson<SkeletonData>(*text));
  // Replaces the whole entry, which also clears isMissing, so the figure can be read again after
  // its last holder has gone.
  entry = {.data = held_};
  return held_;
}

REGISTER_COMPONENT(Skeleton, FIELDS(skeleton, start, timeScale), OPERATIONS(Play, Loop));

void Skeleton::Validate(const ReadContext&) const {
  if (!start.empty() && !HasAnimation(start)) throw DataError("unknown animation '" + start + "'");
}

void Skeleton::OnCreate() {
  // A lane that exists by now was set up by an earlier call, and `start` does not override it.
  if (!start.empty() && lanes_.empty()) Loop(start);
}

bool Skeleton::HasAnimation(std::string_view name) const {
  return skeleton.get() && skeleton.get()->animations.contains(name);
}

std::string Skeleton::CurrentAnimation(int track) const {
  return track < std::ssize(lanes_) ? lanes_[track].current.name : "";
}

void Skeleton::SetAnimation(int track, const std::string& name, bool loop) {
  if (!HasAnimation(name)) return ReportMissing("clip", name + " of " + skeleton.name);
  // Lanes skipped over on the way have no clip, and posing passes over them.
  if (track >= std::ssize(lanes_)) lanes_.resize(track + 1);
  lanes_[track].queue.clear();
  Begin(lanes_[track], {name, loop});
}

void Skeleton::AddAnimation(int track, const std::string& name, bool loop) {
  // A lane that is empty or has ended will not reach Finish, which is what takes from the queue,
  // so the request starts at once. The test for an empty name also guards the index after it, and
  // an unknown name goes on to SetAnimation to be reported.
  if (!HasAnimation(name) || CurrentAnimation(track).empty() || lanes_[track].playhead.HasEnded())
    return SetAnimation(track, name, loop);
  lanes_[track].queue.push_back({name, loop});
}

void Skeleton::ClearTrack(int track) {
  if (track >= std::ssize(lanes_)) return;
  lanes_[track].current = {};
  lanes_[track].queue.clear();
  // The playhead lets go of the clip before the data that the clip lies in is released. No blend
  // is started, so the change shows at once.
  lanes_[track].playhead.Start(nullptr);
  lanes_[track].data.reset();
}

void Skeleton::Begin(Lane& lane, Request request) {
  std::shared_ptr<const SkeletonData> data = skeleton.Hold();
  if (lane.playhead.clip()) {
    // Taken while the lanes still play the old clips. It includes a blend still under way, so
    // cutting one short causes no jump. A lane without a clip starts with no blend.
    blendFrom_ = BonePoses(*data);
    blendLeft_ = timeScale > 0 ? kBlendSeconds : 0;
  }
  // The name must exist in the data; find is not checked here.
  lane.playhead.Start(&data->animations.find(request.name)->second);
  // Comes after Start, so the old data lives until the playhead has left its clip.
  lane.data = std::move(data);
  lane.current = std::move(request);
}

void Skeleton::Finish(Lane& lane) {
  // Copied, because Begin overwrites lane.current.
  const std::string finished = lane.current.name;
  // A queued request goes before another lap, which is how a loop gives way at the end of its lap.
  // Read has turned clip.loop off, so a looping request is started again here lap by lap.
  if (!lane.queue.empty()) {
    Begin(lane, lane.queue.front());
    lane.queue.pop_front();
  } else if (lane.current.loop) {
    lane.playhead.Start(lane.playhead.clip());
  }
  // Called last, so that an animation set by a listener is not overwritten by the queue or the
  // next lap.
  onComplete(finished);
}

void Skeleton::OnAnimate() {
  const float seconds = Time::Delta() * timeScale;
  // Blending leaves timeScale out, so a slowed figure blends as fast as others.
  blendLeft_ = std::max(blendLeft_ - Time::Delta(), 0.0f);
  // Goes by index because a callback may add a lane, which invalidates a deque's iterators but not
  // references to its elements. A lane added this way is still advanced in this pass.
  for (size_t i = 0; i < lanes_.size(); ++i) {
    Lane& lane = lanes_[i];
    lane.playhead.Advance(seconds, [this](const Value& event) { onEvent(event.AsText()); }, [&] { Finish(lane); });
  }
}

// Starts from the pose at rest and goes through the lanes upwards, so a higher one replaces just
// the properties it animates, and the rest shows through from below.
std::vector<Skeleton::BonePose> Skeleton::BonePoses(const SkeletonData& data) const {
  std::vector<BonePose> poses(data.bones.size());
  for (const Lane& lane : lanes_) {
    if (!lane.playhead.clip()) continue;
    for (const Track& track : lane.playhead.clip()->tracks) {
      // Figures share animations, and not every one has every bone.
      const int bone = data.BoneIndex(track.target);
      if (bone < 0) continue;
      const Color n = track.NumbersAt(lane.playhead.Position());
      if (track.property == "offset") poses[bone].offset = {n.r, n.g};
      if (track.property == "scale") poses[bone].scale = {n.r, n.g};
      if (track.property == "rotation") poses[bone].rotation = n.r;
    }
  }
  // The share of the old pose: with 0.03 of 0.12 seconds left it is a quarter. After a change to a
  // figure with another number of bones the old pose does not fit, and there is no blend.
  const float old = blendFrom_.size() == poses.size() ? blendLeft_ / kBlendSeconds : 0;
  for (size_t i = 0; old > 0 && i < poses.size(); ++i) {
    const BonePose& from = blendFrom_[i];
    poses[i] = {Lerp(poses[i].offset, from.offset, old), Lerp(poses[i].scale, from.scale, old),
                Lerp(poses[i].rotation, from.rotation, old)};
  }
  return poses;
}

// Each takes a point of the figure at rest to where that bone has moved it.
std::vector<Affine> Skeleton::BoneTransforms(const SkeletonData& data) const {
  const std::vector<BonePose> poses = BonePoses(data);
  std::vector<Affine> transforms;
  for (size_t i = 0; i < poses.size(); ++i) {
    const SkeletonData::Bone& bone = data.bones[i];
    // The parent's transform is already in the list because parents come first. A root takes the
    // figure's scale, and its children inherit it.
    const Affine parent = bone.parent >= 0 ? transforms[bone.parent] : Affine::From({}, 0, Vec2(data.scale));
    // Read from the right: the joint goes to zero, the bone is scaled and turned there, and then
    // it is put back with its offset. A joint at (0, 10) with an offset of (2, 0) ends at (2, 10),
    // whatever the rotation.
    transforms.push_back(parent * Affine::From(bone.joint + poses[i].offset, poses[i].rotation, poses[i].scale) *
                         Affine{.origin = -bone.joint});
  }
  return transforms;
}

std::optional<Vec2> Skeleton::BonePosition(std::string_view bone) const {
  const SkeletonData* data = skeleton.get();
  const int index = data ? data->BoneIndex(bone) : -1;
  if (index < 0) return std::nullopt;
  return BoneTransforms(*data)[index].Apply(data->bones[index].joint);
}

std::vector<Skeleton::Piece> Skeleton::Pose() const {
  const SkeletonData* data = skeleton.get();
  if (!data) return {};
  const std::vector<Affine> transforms = BoneTransforms(*data);
  std::vector<Piece> pieces;
  for (const SkeletonData::Part& part : data->parts) {
    Image sprite = part.sprite;
    bool shown = !part.hidden;
    for (const Lane& lane : lanes_) {
      // A part without a name cannot be the target of a track.
      if (!lane.playhead.clip() || part.name.empty()) continue;
      for (const Track& track : lane.playhead.clip()->tracks) {
        if (track.target != part.name) continue;
        const Track::Key& key = track.KeyAt(lane.playhead.Position());
        if (track.property == "shown") shown = key.numbers.r != 0;
        if (track.property != "variant") continue;
        // A variant is a suffix: the sprite "hand" with the key "open" becomes "hand_open". When
        // there is no such image the part keeps its own.
        const Image variant = Image::Find(part.sprite.name() + "_" + key.value.AsText());
        sprite = variant ? variant : part.sprite;
      }
    }
    // The drawing has y down and the figure y up, so the box reaches down from its top left: (5,
    // 40) with a size of (20, 30) gives the corners (5, 10) and (25, 40).
    const Vec2 topLeft = FromDrawing(*data, sprite.data().origin), size = sprite.size();
    if (shown)
      pieces.push_back({sprite, transforms[part.bone], {topLeft - Vec2(0, size.y), topLeft + Vec2(size.x, 0)}});
  }
  return pieces;
}

Rect Skeleton::LocalBounds() const {
  Rect bounds;
  // Poses the whole figure anew on each call, as Draw does.
  for (const Piece& piece : Pose()) bounds = bounds.Union(piece.transform.Apply(piece.box));
  return bounds;
}

void Skeleton::Draw(Canvas& canvas) const {
  for (const Piece& piece : Pose()) canvas.DrawImage(piece.sprite, piece.transform, piece.box);
}

REGISTER_COMPONENT(BoneFollower, FIELDS(skeleton, bone));

void BoneFollower::OnLateFrame() {
  // With no figure or no such bone the object stays where it is.
  if (const auto position = skeleton ? skeleton->BonePosition(bone) : std::nullopt) {
    object().SetWorldPosition(skeleton->object().WorldTransform().Apply(*position));
  }
}

REGISTER_COMPONENT(AfterImages);

void AfterImages::Add(const Skeleton& figure, Color tint, float fadeSpeed, float growth) {
  // Stores the finished pieces and the place, so later animation and movement of the figure leave
  // the copy unchanged.
  copies_.push_back({figure.Pose(), figure.object().WorldTransform(), tint, fadeSpeed, growth});
}

void AfterImages::OnAnimate() {
  for (Copy& copy : copies_) copy.age += Time::Delta();
  // A fadeSpeed of 2 drops the copy after half a second, just as its alpha reaches 0. With 0 it
  // stays until deactivation.
  std::erase_if(copies_, [](const Copy& copy) { return copy.age * copy.fadeSpeed >= 1; });
}

void AfterImages::Draw(Canvas& canvas) const {
  // Cancels this object's own transform, so the copies stay put in the world when it moves.
  const Affine toLocal = object().WorldTransform().Inverse();
  for (const Copy& copy : copies_) {
    // Swells about the figure's origin: a growth of 0.5 at 0.4 seconds gives a scale of 1.2.
    const Affine place = toLocal * copy.world * Affine::From({}, 0, Vec2(1 + copy.growth * copy.age));
    const Color tint = copy.tint.WithAlpha(copy.tint.a * (1 - copy.age * copy.fadeSpeed));
    for (const Skeleton::Piece& piece : copy.pieces)
      canvas.DrawImage(piece.sprite, place * piece.transform, piece.box, tint);
  }
}

}  // namespace engine
