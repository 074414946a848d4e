/*
 * Collects pointer events, keys and wheel notches as they are fed and turns them into a state that
 * holds still for a frame. The feeding functions only add to the queues, and BeginFrame alone
 * moves their content into the fields that the getters read. Keys and wheel are taken whole, but
 * pointer events only up to the first one that changes `held`; the rest wait for later frames.
 */
#include "engine/input/input.h"

#include <deque>
#include <optional>
#include <vector>

#include "engine/base/run_local.h"
#include "engine/scene/screen.h"

namespace engine::Input {
namespace {

struct PointerEvent {
  Vec2 position;
  /// Empty for a move.
  std::optional<bool> held;
};

struct State {
  std::deque<PointerEvent> fedPointer;
  std::vector<Key> fedKeys, keys;
  float fedWheel = 0, wheel = 0;
  Vec2 position;
  bool held = false, changed = false;
};
RunLocal<State> state;

}  // namespace

bool PointerHeld() { return state->held; }
bool PointerPressed() { return state->changed && state->held; }
bool PointerReleased() { return state->changed && !state->held; }
Vec2 PointerScreenPosition() { return state->position; }
Vec2 PointerPosition() { return Camera::ScreenToWorld().Apply(state->position); }
float Wheel() { return state->wheel; }
bool KeyPressed(Key key) { return std::ranges::find(state->keys, key) != state->keys.end(); }

void FeedMove(Vec2 position) { state->fedPointer.push_back({position}); }
void FeedPress(Vec2 position) { state->fedPointer.push_back({position, true}); }
void FeedRelease(Vec2 position) { state->fedPointer.push_back({position, false}); }
void FeedWheel(float notches) { state->fedWheel += notches; }
void FeedKey(Key key) { state->fedKeys.push_back(key); }

void BeginFrame() {
  State& s = *state;
  s.keys = std::exchange(s.fedKeys, {});
  s.wheel = std::exchange(s.fedWheel, 0);
  s.changed = false;
  bool dragged = false;
  // Press, move and release fed together take three frames: the press ends the first, the move is
  // taken in the second, where the release breaks off the loop, and the third takes the release.
  while (!s.fedPointer.empty() && !s.changed) {
    const PointerEvent event = s.fedPointer.front();
    // A press while already held, or a release while not, counts only as a move.
    const bool changes = event.held && *event.held != s.held;
    // The end of a flick gets a frame of its own while still held, or the swipe would never be seen.
    if (changes && dragged) break;
    s.fedPointer.pop_front();
    // Compared with the old position, so this has to come before the assignment below.
    dragged = dragged || (s.held && event.position != s.position);
    s.position = event.position;
    if (changes) s.held = *event.held, s.changed = true;
  }
}

}  // namespace engine::Input
