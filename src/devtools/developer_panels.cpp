// The Dear ImGui side of the developer tools: their own controls, and an inspector for fields and operations.
#include <algorithm>
#include <array>

#include <imgui.h>

#include "devtools/dev_tool.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"

namespace Tumbleroo {
namespace {

// The text limit counts the closing zero, so a field holds 4095 bytes. A search of one or two
// letters would match too many classes, and is ignored.
constexpr size_t kLongestText = 4096, kShortestSearch = 3;

// Draws a tool's controls with Dear ImGui. One is made for each frame, so the counter that
// supplies the IDs starts again from zero, and a control keeps its ID, and with it its focus and
// scroll position, as long as the same controls come before it.
class ImGuiControls : public DebugGui {
 public:
  // Passed through "%s", so that a percent sign in the text is not read as a format.
  void Label(const std::string& text) override { ImGui::TextWrapped("%s", text.c_str()); }

  bool Button(const std::string& caption, float height, bool enabled) override {
    ImGui::PushID(++buttons_);  // Captions repeat.
    ImGui::BeginDisabled(!enabled);
    // A width of -1 fills the line. The height is a share: 0.1 on a display 1280 high is 128
    // pixels.
    const bool pressed = ImGui::Button(caption.c_str(), {-1, height * ImGui::GetIO().DisplaySize.y});
    ImGui::EndDisabled();
    ImGui::PopID();
    return pressed;
  }

  // `on` is a copy, so a click on the box does not reach the caller's state.
  void Flag(const std::string& caption, bool on) override { ImGui::Checkbox(caption.c_str(), &on); }

  void Choose(std::span<const std::string> captions, int& selected) override {
    for (int i = 0; i < std::ssize(captions); ++i) ImGui::RadioButton(captions[i].c_str(), &selected, i);
  }

  void ChooseInRow(std::span<const std::string> captions, int& selected, float height) override {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float pixels = height * ImGui::GetIO().DisplaySize.y;
    ImGui::PushID(++buttons_);
    // The scroll bar and padding are added to the height, so that the bar does not cover the
    // buttons.
    ImGui::BeginChild("row", {0, pixels + style.ScrollbarSize + style.WindowPadding.y}, false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    for (int i = 0; i < std::ssize(captions); ++i) {
      if (i > 0) ImGui::SameLine();
      // The chosen one stays lit, as a pressed button.
      const bool chosen = selected == i;
      // `chosen` was read before the button is drawn, because a click changes `selected`; testing
      // that again for the pop could leave push and pop unpaired.
      if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, style.Colors[ImGuiCol_ButtonActive]);
      const float width = ImGui::CalcTextSize(captions[i].c_str()).x + 4 * style.FramePadding.x;
      if (ImGui::Button(captions[i].c_str(), {width, pixels})) selected = i;
      if (chosen) ImGui::PopStyleColor();
    }
    ImGui::EndChild();
    ImGui::PopID();
  }

  bool TextField(std::string& text, bool enabled) override {
    ImGui::PushID(++buttons_);
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(-1);
    // A text with one line break counts as two lines and gets the multi-line box, drawn three
    // lines high.
    const bool changed = EditText("##text", text, /*lines=*/std::ranges::count(text, '\n') + 1);
    ImGui::EndDisabled();
    ImGui::PopID();
    return changed;
  }

  void Space(float pixels) override { ImGui::Dummy({0, pixels}); }

  void BeginColumns(float leftShare) override {
    // `BeginTable` returns false when the table is not visible, and then no other table call may
    // follow, `EndTable` included. `columns_` carries that answer to the two methods below.
    columns_ = ImGui::BeginTable("columns", 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollX);
    if (!columns_) return;
    ImGui::TableSetupColumn("left", ImGuiTableColumnFlags_WidthFixed, leftShare * ImGui::GetIO().DisplaySize.x);
    ImGui::TableSetupColumn("right", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextColumn();
  }
  void NextColumn() override {
    if (columns_) ImGui::TableNextColumn();
  }
  void EndColumns() override {
    if (std::exchange(columns_, false)) ImGui::EndTable();
  }

  void BeginScroll(float pixels) override {
    // This ID stays pushed until EndScroll, which must close the child before popping it.
    ImGui::PushID(++buttons_);
    ImGui::BeginChild("scroll", {0, pixels}, false, ImGuiWindowFlags_HorizontalScrollbar);
  }
  void EndScroll() override {
    ImGui::EndChild();
    ImGui::PopID();
  }

  static bool EditText(const char* caption, std::string& text, int lines = 1) {
    // Zeroed first, since `copy` adds no terminator; the last byte is left untouched. The caller's
    // text is written back only after an edit.
    std::array<char, kLongestText> buffer{};
    text.copy(buffer.data(), buffer.size() - 1);
    const bool changed =
        lines > 1 ? ImGui::InputTextMultiline(caption, buffer.data(), buffer.size(),
                                              {-1, ImGui::GetTextLineHeight() * static_cast<float>(lines + 1)})
                  : ImGui::InputText(caption, buffer.data(), buffer.size());
    if (changed) text = buffer.data();
    return changed;
  }

 private:
  int buttons_ = 0;
  bool columns_ = false;
};

void EditText(const char* caption, std::string& text) { ImGuiControls::EditText(caption, text); }

// The field's address is untyped, so the comparison with its recorded type is what makes each cast
// valid. A field of another type draws nothing.
void Edit(const FieldInfo& field, Component& owner) {
  const std::string name(field.name);
  void* value = field.address(owner);
  if (*field.type == typeid(bool)) ImGui::Checkbox(name.c_str(), static_cast<bool*>(value));
  if (*field.type == typeid(int)) ImGui::InputInt(name.c_str(), static_cast<int*>(value));
  if (*field.type == typeid(float)) ImGui::InputFloat(name.c_str(), static_cast<float*>(value));
  if (*field.type == typeid(std::string)) EditText(name.c_str(), *static_cast<std::string*>(value));
}

/// A tool that fails is reported like any other callback, and the panel stays whole.
void Try(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    Log::Error("{0}", error.what());
  }
}

void Inspect(Component& component) {
  const ComponentType& type = component.componentType();
  if (type.fields.empty() && type.operations.empty()) return;
  // The component's address is the node's ID, so that two tools with the same class and object
  // name open separately. A closed node returns false and must not be popped.
  if (!ImGui::TreeNode(&component, "%s", Format("{0} ({1})", type.name, component.object().name).c_str())) return;
  for (const FieldInfo& field : type.fields) Edit(field, component);
  for (const OperationInfo& operation : type.operations) {
    // There is nowhere to enter an argument, so operations that take one get no button.
    if (!operation.takesArgument && ImGui::Button(std::string(operation.name).c_str()))
      Try([&] { operation.call(component, {}); });
  }
  ImGui::TreePop();
}

RunLocal<std::string> search;

}  // namespace

void DrawDeveloperPanels() {
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  // As wide as the game, for the tools that lay out two columns; it folds away by its title.
  ImGui::SetNextWindowSize({ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y / 2}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Developer")) {
    EditText("other classes", *search);
    for (Component* component : Scenes::FindAll<Component>()) {
      const bool searched =
          search->size() >= kShortestSearch && component->componentType().name.find(*search) != std::string_view::npos;
      // Developer tools are listed whatever the search says; it only adds other components whose
      // class name contains it, with upper and lower case told apart.
      if (searched || dynamic_cast<DevTool*>(component)) Inspect(*component);
    }
    ImGuiControls controls;
    Try([&] { DevTool::DrawAll(controls); });
  }
  // Called even when `Begin` returned false for a folded window, as Dear ImGui requires.
  ImGui::End();
}

}  // namespace Tumbleroo
