/*
 * Plays clips by writing the values of their tracks straight into objects and component fields.
 * Play finds the clip, starts the playhead, puts back what the previous clip changed and ties each
 * track to its place; OnAnimate then follows transitions, advances the playhead and applies the
 * tracks. Restoring has to come before the new ties, because each Binding records the value it
 * finds as the one to return to. Events, transitions and switched objects can all start another
 * clip halfway through, so the steps check again what is current after running foreign code.
 */
#include "engine/animation/animator.h"

#include <variant>

#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/base/diagnostics.h"
#include "engine/base/time.h"
#include "engine/render/image.h"
#include "engine/scene/action_list.h"
#include "engine/scene/register.h"

namespace engine {

const Clip* ClipSet::Find(std::string_view name) const {
  if (!clips) return nullptr;
  auto found = clips->find(name);
  // An exact name wins over a wildcard. The last dash counts, so "Box-Red-Drop" looks for "*-Drop"
  // and not for "*-Red-Drop".
  if (const size_t dash = name.rfind('-'); found == clips->end() && dash != name.npos) {
    found = clips->find(std::string("*").append(name.substr(dash)));
  }
  return found != clips->end() ? &found->second : nullptr;
}

void ClipSet::Read(const Value& value, const ReadContext& context) {
  // A new map replaces the pointer and the old map is left untouched, so clones that share the old
  // one keep it.
  clips = std::make_shared<StringMap<Clip>>(FromValue<StringMap<Clip>>(value, context));
}

class Animator::Binding {
 public:
  /// Throws when the track names something that is not there.
  Binding(const Track& track, Object& root) : track_(&track) {
    // Serves to point errors at the data. ReadTrack refuses a track without keys, so the first one
    // exists.
    const Value& origin = track.keys[0].value;
    Object* target = track.target.empty() ? &root : root.Find(track.target);
    if (!target) origin.Fail("there is no child '" + track.target + "' to animate");
    object_ = target;
    // "scale.x" becomes the word "scale" with axis 0, a setting of the object itself. Two
    // remaining words name a component and its field. A bare "x" leaves no words and is refused
    // below.
    std::vector<std::string> words = Split(track.property, '.');
    const int axis = words.back() == "x" ? 0 : words.back() == "y" ? 1 : -1;
    if (axis >= 0) words.pop_back();
    place_ = words.size() == 1 ? OfObject(words[0]) : words.size() == 2 ? OfComponent(words[0], words[1]) : Place();
    if (auto* const* pair = std::get_if<Vec2*>(&place_); pair && axis >= 0) place_ = &(**pair)[axis];
    if (place_.index() == 0) origin.Fail("'" + track.target + "." + track.property + "' cannot be animated");
    // This must follow the narrowing to one axis: for "scale.x" the float alone is recorded, and
    // Restore then leaves y as it is.
    Visit([this](auto* place) { before_ = Get(place); });
  }

  void Apply(float time) const {
    Visit([&]<class T>(T* place) {
      if constexpr (std::is_same_v<T, Image> || std::is_same_v<T, std::string>) {
        const Track::Key& key = track_->KeyAt(time);
        // Images and texts are written when the key changes and not at each frame. Keys are
        // compared by address, so two neighbouring keys with equal values still cause two writes.
        if (std::exchange(shown_, &key) != &key) *place = key.value.AsText();
      } else if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, bool>) {
        // Switches do not blend: the key in force decides, and any number other than 0 means on.
        Set(place, track_->KeyAt(time).numbers.r != 0);
      } else {
        // Numbers of every kind travel in a Color: a float sits in r, a Vec2 in r and g. Ints are
        // rounded, so 1.5 becomes 2.
        const Color n = track_->NumbersAt(time);
        if constexpr (std::is_same_v<T, Color>) *place = n;
        if constexpr (std::is_same_v<T, int>) *place = static_cast<int>(std::lround(n.r));
        // An "offset" track adds to the recorded value: with 10 before the clip, a key of 5 gives
        // 15.
        if constexpr (std::is_same_v<T, float>) *place = relative_ ? std::get<T>(before_) + n.r : n.r;
        if constexpr (std::is_same_v<T, Vec2>) *place = Vec2(n.r, n.g) + (relative_ ? std::get<T>(before_) : Vec2());
      }
    });
  }

  void Restore() const {
    Visit([this](auto* place) { Set(place, std::get<decltype(Get(place))>(before_)); });
  }

  // Reads each key as the type of its place and drops the result, so that unsuitable data shows up
  // at validation. Ints are exempt, as Apply rounds whatever number their keys hold.
  void Check(const ReadContext& context) const {
    for (const Track::Key& key : track_->keys) {
      Visit([&](auto* place) {
        if constexpr (!std::is_same_v<decltype(place), int*>) FromValue<decltype(Get(place))>(key.value, context);
      });
    }
  }

 private:
  /// An `Object*` stands for that object's switch.
  using Place = std::variant<std::monostate, float*, Vec2*, Color*, int*, bool*, Image*, std::string*, Object*>;

  template <class T>
  static T Get(T* place) {
    return *place;
  }
  static bool Get(Object* place) { return place->IsActiveSelf(); }
  template <class T>
  static void Set(T* place, const T& value) {
    *place = value;
  }
  static void Set(Object* place, bool active) { place->SetActive(active); }

  template <class Visitor>
  void Visit(Visitor visitor) const {
    // `place_` is a bare address inside the object or one of its components, so it must not be
    // followed once the object is gone.
    if (!object_) return;
    std::visit(
        [&](auto place) {
          if constexpr (std::is_pointer_v<decltype(place)>) visitor(place);
        },
        place_);
  }

  // "offset" and "position" lead to the same address and differ in `relative_` alone. An object
  // for which AlphaOf finds nothing falls through to the empty place, which the constructor
  // reports.
  Place OfObject(const std::string& property) {
    relative_ = property == "offset";
    if (property == "position" || relative_) return &object_->position;
    if (property == "rotation") return &object_->rotation;
    if (property == "scale") return &object_->scale;
    if (property == "active") return object_.get();
    if (float* alpha = property == "alpha" ? AlphaOf(*object_) : nullptr) return alpha;
    return {};
  }

  Place OfComponent(const std::string& className, const std::string& fieldName) const {
    for (const auto& component : object_->components()) {
      const ComponentType& type = component->componentType();
      // A base class name matches derived components too. A matching component without the field
      // does not end the search; a later one may have it.
      if (const FieldInfo* field = type.IsA(className) ? type.FindField(fieldName) : nullptr) {
        return Typed<float, Vec2, Color, int, bool, Image, std::string>(*field->type, field->address(*component));
      }
    }
    return {};
  }

  template <class... Types>
  static Place Typed(const std::type_info& type, void* address) {
    // Stays empty when the field's type is not among the listed ones, and the constructor then
    // refuses the track.
    Place place;
    ((type == typeid(Types) ? void(place = static_cast<Types*>(address)) : void()), ...);
    return place;
  }

  // Points into the clip, so the map of clips has to outlive the binding.
  const Track* track_;
  Ref<Object> object_;
  Place place_;
  std::variant<float, Vec2, Color, int, bool, Image, std::string> before_;
  bool relative_ = false;
  mutable const Track::Key* shown_ = nullptr;
};

REGISTER_COMPONENT(Animator, FIELDS(clips, start, speed, realTime), OPERATIONS(SetTrigger, Deactivate, PlaySound),
                   OVERLOAD(Play, const std::string&));

void Animator::Validate(const ReadContext& context) const {
  const auto requireState = [this](const std::string& state) {
    if (!state.empty() && !HasState(state)) throw DataError("unknown clip '" + state + "'");
  };
  // Checked before the return below, so a `start` without any clips is an error as well.
  requireState(start);
  if (!clips.clips) return;
  ReadContext here = context;
  here.self = &object();
  for (const auto& [name, clip] : *clips.clips) {
    requireState(clip.next);
    for (const auto& [condition, state] : clip.when) requireState(state);
    // Building a Binding checks the target and the property without writing to them; it is thrown
    // away after its keys are checked.
    for (const Track& track : clip.tracks) Binding(track, object()).Check(here);
    for (const Clip::Cue& event : clip.events) FromValue<ActionList>(event.action, here);
  }
}

void Animator::OnActivate() {
  // Deactivation clears the playhead, so `start` plays again at the next activation. A clip that
  // is already playing is left alone.
  if (!start.empty() && !playhead_.clip()) Play(start);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const Clip* clip = clips.Find(state);
  // An unknown state returns before anything has changed, so the current clip goes on.
  if (!clip) return ReportMissing("clip", state + " of " + object().name);
  state_ = state;
  playhead_.Start(clip, normalizedTime * clip->length);
  Unbind();
  if (clip->tracks.empty()) return;
  auto bindings = std::make_shared<std::vector<Binding>>();
  for (const Track& track : clip->tracks) bindings->emplace_back(track, object());
  // Stored after all tracks are tied: if one of them throws, no half-built list is left behind.
  // Applying at once shows the first pose without waiting for the next frame.
  bindings_ = std::move(bindings);
  Apply();
}

void Animator::Unbind() {
  // The list is moved out first. Restoring may run callbacks that end up here again; they then
  // find nothing to restore, while this list stays alive until the loop is done.
  if (const auto bindings = std::move(bindings_)) {
    for (const Binding& binding : *bindings) binding.Restore();
  }
}

void Animator::ResetToDefaults() {
  state_.clear();
  playhead_.Start(nullptr);
  flags_.clear();
  triggers_.clear();
  Unbind();
}

void Animator::SetBool(const std::string& flag, bool value) {
  value ? void(flags_.insert(flag)) : void(flags_.erase(flag));
}

void Animator::PlaySound(const SoundRef& clip) {
  Audio::Current().Play(clip, {.volume = Audio::Current().clickVolume});
}

void Animator::Apply() {
  // A track that switches an object runs callbacks, which may play something else.
  const auto bindings = bindings_;
  // The local copy keeps the list alive, and the comparison ends the loop as soon as another clip
  // has replaced it.
  for (size_t i = 0; bindings && bindings == bindings_ && i < bindings->size(); ++i)
    (*bindings)[i].Apply(playhead_.Position());
}

void Animator::FollowTransitions() {
  for (const auto& [condition, state] : playhead_.clip()->when) {
    // The first condition that holds wins. "!run" holds while the flag "run" is not set and does
    // not look at triggers. A trigger is used up by the test, unless a flag of the same name has
    // already satisfied it.
    const bool holds = condition.starts_with('!') ? !flags_.contains(std::string_view(condition).substr(1))
                                                  : flags_.contains(condition) || triggers_.erase(condition) > 0;
    // Play replaces the clip whose list is being walked, so the loop must be left here.
    if (holds) return Play(state);
  }
}

void Animator::OnAnimate() {
  if (!playhead_.clip()) return;
  FollowTransitions();
  // Taken before advancing, so the frame in which the clip ends still writes its last pose. After
  // that the tracks stop writing, while transitions are still followed.
  const bool wasOver = playhead_.HasEnded();
  playhead_.Advance(
      speed * (realTime ? Time::RealDelta() : Time::Delta()),
      [this](const Value& action) { FromValue<ActionList>(action, {.self = &object()})(); },
      [this] {
        // The end is also reported after each lap of a loop, so a looping clip with a `next` moves
        // on after its first lap.
        if (!playhead_.clip()->next.empty()) Play(playhead_.clip()->next);
      });
  if (!wasOver) Apply();
}

}  // namespace engine
