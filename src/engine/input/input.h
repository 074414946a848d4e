#pragma once

#include "engine/base/math.h"

namespace engine {

/// Letters and digits are their lower-case characters: `Key{'v'}`.
enum class Key : int { Escape = 27, Space = ' ', F1 = 256, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

/// The one pointer (mouse or finger) and the keys, as they stand for this frame. A frame sees at most one press or
/// release, so even the quickest click is pressed in one frame and released in a later one.
namespace Input {

bool PointerHeld();
bool PointerPressed();
bool PointerReleased();
Vec2 PointerScreenPosition();
/// In world space.
Vec2 PointerPosition();
/// Notches of the wheel; positive is away from the user.
float Wheel();
bool KeyPressed(Key key);

/// For the window and the driver. Positions are in screen space.
void FeedMove(Vec2 position);
void FeedPress(Vec2 position);
void FeedRelease(Vec2 position);
void FeedWheel(float notches);
void FeedKey(Key key);

/// For the `Runtime`: takes what was fed.
void BeginFrame();

}  // namespace Input
}  // namespace engine
