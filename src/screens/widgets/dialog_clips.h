#pragma once

/// The names of the clips with which dialogs come and go; content/templates/screens/bases.yaml has them.
namespace Tumbleroo::OutGame::DialogClips {

inline constexpr const char* kPopIn = "UI-Dialog-Enable-Pop";
inline constexpr const char* kPopOut = "UI-Dialog-Disable-Pop";
inline constexpr const char* kSlideIn = "UI-Dialog-Enable-Left";
inline constexpr const char* kSlideOut = "UI-Dialog-Disable-Left";

}  // namespace Tumbleroo::OutGame::DialogClips
