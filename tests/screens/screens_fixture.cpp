#include "screens_fixture.h"

#include "engine/scene/register.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"

namespace Tumbleroo::OutGame {
namespace {

// Writes its line before passing the call on, so that whatever the base class sets off in turn
// comes later in the journal.
template <class Layer, class Kind>
class BlankScreen : public Layer {
 public:
  Kind GetUIType() const override { return kind; }
  void OnOpened(UIOption option) override {
    journal->push_back("open " + EnumName(kind));
    Layer::OnOpened(option);
  }
  void OnClosed(UIOption option) override {
    journal->push_back("close " + EnumName(kind));
    Layer::OnClosed(option);
  }

  Kind kind{};
  // Belongs to the fixture and has to outlive the screen; AddBlank sets it before the manager gets
  // the screen.
  Journal* journal = nullptr;
};

class BlankMain : public BlankScreen<uOutGameMainUIBase, Main> {
  COMPONENT(BlankMain, uOutGameMainUIBase)
};
class BlankSub : public BlankScreen<uOutGameSubUIBase, Sub> {
  COMPONENT(BlankSub, uOutGameSubUIBase)
  void OnClickClose() override { Screens().CloseSubUI(this); }
};
class BlankPopup : public BlankScreen<uOutGamePopUpUIBase, Popup> {
  COMPONENT(BlankPopup, uOutGamePopUpUIBase)
};
REGISTER_COMPONENT(BlankMain);
REGISTER_COMPONENT(BlankSub);
REGISTER_COMPONENT(BlankPopup);

template <class Screen>
void AddBlank(auto kind, Journal& journal) {
  Object& object = Object::Create(EnumName(kind), &Screens().object());
  object.SetActive(false);
  auto& screen = object.Add<Screen>();
  screen.kind = kind;
  screen.journal = &journal;
  Screens().Adopt(OutGameUIManager::MakeUIKey(kind), screen);
}

}  // namespace

ScreensFixture::ScreensFixture() {
  Templates::Instantiate("managers/resource_managers");
  Templates::Instantiate("managers/sound_manager");
  // Walks a copy of the roots, so the loop holds even if keeping an object changes the list.
  for (Object* root : std::vector(Scenes::Roots())) root->KeepAcrossScenes();
  AssetBundleManager::LoadShippedBundles();
  String_Table::Instance().SetStringIndex(1);
  Scenes::Load("OutgameUI");
  RunFrames();
}

void ScreensFixture::Blank(Main kind) { AddBlank<BlankMain>(kind, journal); }
void ScreensFixture::Blank(Sub kind) { AddBlank<BlankSub>(kind, journal); }
void ScreensFixture::Blank(Popup kind) { AddBlank<BlankPopup>(kind, journal); }

// Runs the button's handler directly, without pointer input; a popup must be current.
void ScreensFixture::Click(std::string_view name) {
  Ref<Object>(Screens().CurPopUpUI_->object().Find(name))->Require<Button>().onClick();
}

std::string ScreensFixture::TextOf(std::string_view name) {
  return Ref<Object>(Screens().CurPopUpUI_->object().Find(name))->Require<Label>().text;
}

}  // namespace Tumbleroo::OutGame
