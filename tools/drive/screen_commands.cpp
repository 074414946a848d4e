// What needs only the engine: time, input, and looking at the screen.

#include "drive/driver.h"
#include "engine/base/diagnostics.h"
#include "engine/base/format.h"
#include "engine/input/pointer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"

namespace drive {
namespace {

using namespace engine;

// Compared with the product of the entry's and the label's own alpha: 0.2 times 0.2 is 0.04, which
// counts as invisible.
constexpr float kFaintestRead = 0.05f;
/// Units a frame.
constexpr float kStillEnough = 1.5f;

std::vector<Placed> Everything() {
  std::vector<Placed> placed;
  CollectPlaced(placed);
  return placed;
}

// The part of the item that its clip leaves over, in screen space. It is empty when the item is
// clipped away entirely, but it is not cut to the window's edges.
Rect VisibleBox(const Placed& entry) {
  return entry.transform.Apply(entry.item->LocalBounds()).Intersection(entry.clip);
}

/// A point at which a tap would land on the entry: its middle if possible.
std::optional<Vec2> TapPoint(const std::vector<Placed>& placed, const Placed& entry) {
  const Rect box = VisibleBox(entry);
  if (box.IsEmpty() || !dynamic_cast<Collider*>(entry.item)) return std::nullopt;
  // Nine points, the middle first, so that something partly covered can still be tapped where it
  // shows. For a box from x 200 to 300 the columns are tried at 250, 210 and 290.
  for (const float y : {0.5f, 0.1f, 0.9f}) {
    for (const float x : {0.5f, 0.1f, 0.9f}) {
      Vec2 point = box.min + box.size() * Vec2(x, y);
      if (Pointer::HitTest(placed, point) == entry.item) return point;
    }
  }
  return std::nullopt;
}

// Accepts the exact name or the name followed by "(Clone)": "Close" finds "Close" and
// "Close(Clone)", but not "Close2".
bool IsCalled(const Object& object, std::string_view name) {
  return object.name == name || (object.name.starts_with(name) && object.name.substr(name.size()) == "(Clone)");
}

bool Matches(const Object& object, std::string_view path) {
  const size_t slash = path.rfind('/');
  // Without a slash, rfind gives npos, and npos + 1 wraps round to 0, so the whole path is
  // compared as one name.
  if (!IsCalled(object, path.substr(slash + 1))) return false;
  if (slash == path.npos) return true;
  // Tries each ancestor, not just the nearest of that name. For "A/B/C" a B without an A above it
  // is passed over, and the search goes on further up.
  for (const Object* above = object.parent(); above; above = above->parent()) {
    if (Matches(*above, path.substr(0, slash))) return true;
  }
  return false;
}

const Label* ReadableLabel(const Placed& entry) {
  const auto* label = dynamic_cast<const Label*>(entry.item);
  const bool shown =
      label && !label->text.empty() && entry.alpha * label->color.a > kFaintestRead && !VisibleBox(entry).IsEmpty();
  return shown ? label : nullptr;
}

Value Describe(const Placed& entry, const Label* label) {
  const Rect box = VisibleBox(entry), screen = Screen::Bounds();
  const auto whole = [](float length) { return Value(std::lround(length)); };
  // The rectangle is x, y, width and height with y counted down from the top edge. If the screen's
  // left is -360 and its top 640, a box from (-50, 100) to (50, 140) gives 310, 500, 100, 40.
  return Value::Map({{"name", entry.item->object().name},
                     {"text", label ? label->PlainText() : ""},
                     {"rect", Value::List({whole(box.min.x - screen.min.x), whole(screen.max.y - box.max.y),
                                           whole(box.width()), whole(box.height())})}});
}

void ListInterface(Driver&, const Arguments&, Value& answer) {
  const std::vector<Placed> placed = Everything();
  Value labels = Value::List(), buttons = Value::List();
  for (const Placed& entry : placed) {
    const Object& object = entry.item->object();
    if (const Label* label = ReadableLabel(entry)) labels.Append(Describe(entry, label));
    if (object.Get<PointerHandler>() && TapPoint(placed, entry))
      buttons.Append(Describe(entry, object.GetInChildren<Label>()));
  }
  answer.Set("labels", std::move(labels));
  answer.Set("buttons", std::move(buttons));
}

// Constructing the array registers the commands. "state" has an empty body because Execute adds
// the state to every answer anyway.
const Command kCommands[] = {
    {"state", [](Driver&, const Arguments&, Value&) {}},
    {"frames N", [](Driver& driver, const Arguments& args, Value&) { driver.RunFrames(args.Int(0)); }},
    {"skip SECONDS", [](Driver& driver, const Arguments& args, Value&) { driver.Skip(args.Real(0)); }},
    {"tap X Y", [](Driver& driver, const Arguments& args, Value&) { driver.Tap(args.Point(0)); }},
    {"drag X Y X Y", [](Driver& driver, const Arguments& args, Value&) { driver.Drag(args.Point(0), args.Point(2)); }},
    {"back", [](Driver& driver, const Arguments&, Value&) { driver.Back(); }},
    {"press NAME", [](Driver& driver, const Arguments& args, Value&) { driver.Press(args.Text(0)); }},
    {"ui", ListInterface},
    {"shot FILE", [](Driver&, const Arguments& args, Value&) { SaveScreenshot(args.Text(0)); }},
    {"missing",
     [](Driver&, const Arguments&, Value& answer) { answer.Set("missing", ToValue(Diagnostics::Current().missing)); }},
};

}  // namespace

Object* Driver::FindPressable(std::string_view name) const {
  const std::vector<Placed> placed = Everything();
  // Goes from the end because later entries lie in front; of several objects with the same name,
  // the front-most that a tap reaches wins.
  for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) {
    if (Matches(entry->item->object(), name) && TapPoint(placed, *entry)) return &entry->item->object();
  }
  return nullptr;
}

void Driver::Press(std::string_view name, int frameLimit) {
  // It must also stand still, or it would slide out from under the pointer.
  std::optional<Rect> last;
  Object* found = nullptr;
  const auto isReady = [&] {
    found = FindPressable(name);
    const auto* button = found ? found->Get<Button>() : nullptr;
    // Forgetting the last box means that an object which vanishes or is disabled must be seen in
    // two frames running again before it counts as still.
    if (!found || (button && !button->isEnabled)) return last.reset(), false;
    const Rect box = found->Require<Collider>().WorldBounds();
    const std::optional<Rect> before = std::exchange(last, box);
    // The first sighting has nothing to compare with and is never ready. Both corners are checked,
    // so an object that grows in place counts as moving too.
    return before && Distance(before->min, box.min) < kStillEnough && Distance(before->max, box.max) < kStillEnough;
  };
  RunUntil(Format("something named {0} to press", name), isReady, frameLimit);
  // RunUntil returns right after isReady held, with no frame in between, so `found` still points
  // at the object just measured.
  Press(*found);
}

void Driver::Press(const Object& object) {
  const std::vector<Placed> placed = Everything();
  for (const Placed& entry : placed) {
    // Compared by address, so another object of the same name is never tapped instead. An object
    // can have several entries; the first that a tap reaches is used.
    if (&entry.item->object() != &object) continue;
    if (const auto point = TapPoint(placed, entry)) return Tap(*point);
  }
  throw std::runtime_error(object.Path() + " cannot be tapped");
}

std::vector<std::string> Driver::VisibleTexts() const {
  std::vector<std::string> texts;
  for (const Placed& entry : Everything()) {
    // No hit test here: a label that lies under something else is still listed, from back to
    // front.
    if (const Label* label = ReadableLabel(entry)) texts.push_back(label->PlainText());
  }
  return texts;
}

}  // namespace drive
