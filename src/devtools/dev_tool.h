#pragma once

#include <span>
#include <string>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// Immediate-mode controls: a tool declares them anew on every pass, and learns at once what was pressed.
class DebugGui {
 public:
  /// Heights of buttons, as shares of the screen's.
  static constexpr float kButton = 0.1f, kTallButton = 0.2f;

  virtual ~DebugGui() = default;

  virtual void Label(const std::string& text) = 0;
  /// A disabled button is never pressed.
  virtual bool Button(const std::string& caption, float height = kButton, bool enabled = true) = 0;
  /// Only shows the state.
  virtual void Flag(const std::string& caption, bool on) = 0;
  /// `selected` is -1 for none.
  virtual void Choose(std::span<const std::string> captions, int& selected) = 0;
  /// The same, side by side on one line that scrolls sideways, each choice `height` of the screen high.
  virtual void ChooseInRow(std::span<const std::string> captions, int& selected, float /*height*/ = kButton) {
    Choose(captions, selected);
  }
  /// A field of text; true when the player changed it in this pass.
  virtual bool TextField(std::string& text, bool /*enabled*/ = true) {
    Label(text);
    return false;
  }

  // Layout, which changes nothing but where the controls go. Every Begin has its End in the same pass.
  /// Empty room, in pixels.
  virtual void Space(float /*pixels*/) {}
  /// Two columns side by side, the left one `leftShare` of the screen wide; the controls after NextColumn go right.
  virtual void BeginColumns(float /*leftShare*/) {}
  virtual void NextColumn() {}
  virtual void EndColumns() {}
  /// An area that scrolls what does not fit.
  virtual void BeginScroll(float /*pixels*/) {}
  virtual void EndScroll() {}
};

/// The base of everything in src/devtools. Without `--dev` it stays disabled. The developer panel lists the fields and
/// operations of every tool in the scene; a `bool` that the tool clears as it acts is a trigger.
class DevTool : public Component {
  COMPONENT(DevTool, Component)

  virtual void OnGUI(DebugGui& /*gui*/) {}

  /// One pass over all active tools.
  static void DrawAll(DebugGui& gui);

 protected:
  void OnCreate() override;
  static bool Take(bool& trigger) { return std::exchange(trigger, false); }
};

/// Hides its object without `--dev`.
class DeveloperOnly : public DevTool {
  COMPONENT(DeveloperOnly, DevTool)

 protected:
  void OnCreate() override;
};

/// Does for a developer scene what the title would have done: loads the bundles and the English texts.
class DevSceneSetup : public DevTool {
  COMPONENT(DevSceneSetup, DevTool)

 protected:
  void OnActivate() override;
};

/// Declares the Dear ImGui panels of `--dev`; for `WindowOptions::developerPanels`.
void DrawDeveloperPanels();

}  // namespace Tumbleroo
