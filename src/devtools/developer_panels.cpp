// The Dear ImGui side of the developer tools: their own controls, and an inspector for fields and operations.
#include <array>

#include <imgui.h>

#include "devtools/dev_tool.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"

namespace Tumbleroo {
namespace {

constexpr float kPanelWidth = 380;
constexpr size_t kLongestText = 4096, kShortestSearch = 3;

class ImGuiControls : public DebugGui {
 public:
  void Label(const std::string& text) override { ImGui::TextWrapped("%s", text.c_str()); }

  bool Button(const std::string& caption, float height, bool enabled) override {
    ImGui::PushID(++buttons_);  // Captions repeat.
    ImGui::BeginDisabled(!enabled);
    const bool pressed = ImGui::Button(caption.c_str(), {-1, height * ImGui::GetIO().DisplaySize.y});
    ImGui::EndDisabled();
    ImGui::PopID();
    return pressed;
  }

  void Flag(const std::string& caption, bool on) override { ImGui::Checkbox(caption.c_str(), &on); }

  void Choose(std::span<const std::string> captions, int& selected) override {
    for (int i = 0; i < std::ssize(captions); ++i) ImGui::RadioButton(captions[i].c_str(), &selected, i);
  }

 private:
  int buttons_ = 0;
};

void EditText(const char* caption, std::string& text) {
  std::array<char, kLongestText> buffer{};
  text.copy(buffer.data(), buffer.size() - 1);
  if (ImGui::InputText(caption, buffer.data(), buffer.size())) text = buffer.data();
}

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
  if (!ImGui::TreeNode(&component, "%s", Format("{0} ({1})", type.name, component.object().name).c_str())) return;
  for (const FieldInfo& field : type.fields) Edit(field, component);
  for (const OperationInfo& operation : type.operations) {
    if (!operation.takesArgument && ImGui::Button(std::string(operation.name).c_str()))
      Try([&] { operation.call(component, {}); });
  }
  ImGui::TreePop();
}

RunLocal<std::string> search;

}  // namespace

void DrawDeveloperPanels() {
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({kPanelWidth, ImGui::GetIO().DisplaySize.y / 2}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Developer")) {
    EditText("other classes", *search);
    for (Component* component : Scenes::FindAll<Component>()) {
      const bool searched =
          search->size() >= kShortestSearch && component->componentType().name.find(*search) != std::string_view::npos;
      if (searched || dynamic_cast<DevTool*>(component)) Inspect(*component);
    }
    ImGuiControls controls;
    Try([&] { DevTool::DrawAll(controls); });
  }
  ImGui::End();
}

}  // namespace Tumbleroo
