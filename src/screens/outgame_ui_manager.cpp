// The manager's life and its three layers. The blocker, the back key and the ready-made popups are in framework/.
#include "screens/outgame_ui_manager.h"

#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/resources/resource_manager.h"
#include "screens/framework/stage_links.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using Main = eOutGameMainUIType;
using Sub = eOutGameSubUIType;
using Popup = eOutGamePopUpUIType;

// Scenes that get special treatment: loading the first clears nothing, the second ends the
// manager, and in the third newly opened screens are set up for the back key.
constexpr std::string_view kOwnScene = "OutgameUI", kStartScene = "AppStart", kPuzzleScene = "Game";

// The path is built from the enumerator's name, so renaming a screen kind means renaming its
// template as well.
std::string TemplateName(auto kind) { return OutGameUIManager::uiTemplateDirectoryFullPath_ + EnumName(kind); }

void LogMissingTemplate(auto kind) { Log::Error("The screen {0} has no template", kind); }

const Object* TemplateOf(auto kind) {
  const Object* source = ResourceManager::LoadUITemplate(TemplateName(kind));
  if (!source) LogMissingTemplate(kind);
  return source;
}

/// Without loading it.
bool HasTemplate(auto kind) {
  if (Templates::Exists(TemplateName(kind))) return true;
  LogMissingTemplate(kind);
  return false;
}

// Either the login type or the country is enough; OpenPopUpUI then opens the other friend popup.
bool UsesLumioFriends() {
  using LumioPlatform::PlatformManager;
  return PlatformManager::Instance().LoginType == PlatformManager::eLoginType::Lumio ||
         DeviceInfoManager::Instance().cachedCountryCode == "kr";
}

/// An effect is not worth coming back to, and neither is what a piece gain interrupts.
bool IsReplacedForGood(Sub current, Sub next, const UIOption& option) {
  // True keeps the current screen off the list of screens to return to. The puzzle screen counts
  // only when it is opened with effect data for a gain; opened otherwise, it lets the player come
  // back.
  return current == Sub::SU_BuildingRestoreEffect || current == Sub::SU_BuildingRestoreCompleteEffect ||
         (next == Sub::SU_CharacterPuzzle && OptionAs<CharacterPuzzleFXData>(option));
}

void Hide(const uOutGameUIBase* screen) {
  if (screen) screen->object().SetActive(false);
}

}  // namespace

REGISTER_COMPONENT(OutGameUIManager, FIELDS(outGameMainUIRoot_, outGameSubUIRoot_, outGamePopUiRoot_,
                                            outGameTutorialUiRoot_, blindTexture_, outgameLoadingTexture_, indicator,
                                            inputBlocker_, inputBlockerLoadingImg_, tutorialInputBlocker_, note_));

void OutGameUIManager::OnCreate() {
  // The older manager goes before the pointer is overwritten, since this is the way to reach it.
  if (instance_) instance_->object().DestroyNow();
  instance_ = this;
  object().KeepAcrossScenes();
  SetInputBlocker(false, false, object().name);
  tutorialInputBlocker_->SetActive(false);
  Scenes::OnLoaded().Add(this, [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void OutGameUIManager::OnSceneLoaded(const std::string& scene) {
  if (scene == kOwnScene) return;
  // Going back to the start scene ends this manager, although it is otherwise kept across scenes.
  if (scene == kStartScene) return object().DestroyNow();

  // Nothing of the scene before may cover the new one, except a message that has not been answered.
  ClearPrevUIList();
  Hide(std::exchange(CurMainUI_, nullptr));
  // The screens stay in the cache, so a close action left from the old scene could still run when
  // the screen is next used. OnClosed is not called here either.
  if (CurSubUI_) CurSubUI_->onClosed_.Clear();
  Hide(std::exchange(CurSubUI_, nullptr));
  if (CurPopUpUI_ && !CurPopUpUI_->object().IsActive()) std::exchange(CurPopUpUI_, nullptr)->onClosed_.Clear();
  blindTexture_->SetAlpha(0);
  ClearInputBlocker(scene);
  tutorialInputBlocker_->SetActive(false);
  outGameTutorialUiRoot_->SetActive(false);
}

// Null both for an unknown key and for a screen that belongs to another layer, which the cast
// rejects.
template <class Screen>
Screen* OutGameUIManager::Cached(int key) const {
  const auto entry = cachedUITable.find(key);
  return entry == cachedUITable.end() ? nullptr : dynamic_cast<Screen*>(entry->second.get());
}

// Returns the cached screen unless it is about to be destroyed, otherwise a fresh and still
// inactive copy of the template. Null means that the template is missing or of the wrong layer,
// and callers then leave the current screens alone.
template <class Screen, class Kind>
Screen* OutGameUIManager::Obtain(Kind kind, Object& root) {
  if (Screen* cached = Cached<Screen>(MakeUIKey(kind)); cached && !cached->object().IsDoomed()) return cached;
  const Object* source = TemplateOf(kind);
  if (!source) return nullptr;
  if (!source->Get<Screen>()) {
    Log::Error("The template of {0} is not a screen of its layer", kind);
    return nullptr;
  }
  // Made under a hidden parent, so that it is not activated before it is current.
  Object& nursery = Object::Create("Nursery", &root);
  nursery.SetActive(false);
  Object& made = source->Clone(&nursery);
  // Switched off before it moves: under an active root it would otherwise wake at once. The
  // nursery is destroyed only after the move, or the copy would go with it.
  made.SetActive(false);
  made.SetParent(&root);
  nursery.DestroyNow();
  Adopt(MakeUIKey(kind), made.Require<Screen>());
  return made.Get<Screen>();
}

void OutGameUIManager::Remember(int key) {
  if (!IsHidden(key)) prevUiList.push_back(key);
}

void OutGameUIManager::OpenMainUI(Main kind, UIOption option) {
  const uOutGameMainUIBase* made = Cached<uOutGameMainUIBase>(MakeUIKey(kind));
  const bool isMade = made && !made->object().IsDoomed();
  // Checked before anything is closed, so that a missing template leaves the player where they
  // were.
  if (!isMade && !HasTemplate(kind)) return;
  CloseSubUI();
  ClosePopUpUI();
  // Closing the sub screen above may have brought the ready screen back from the list, so it is
  // closed as well.
  if (kind == Main::MU_Character) CloseSubUI(Sub::SU_StageReady);
  const InputHold hold = HoldInput(object().name + "-Co_OpenMainUI");
  makingAhead_.Stop();
  if (!isMade) makingAhead_ = StartRoutine(Co_MakeAhead(TemplateName(kind)));
  // The switch takes place once the blind covers the screen. The hold travels with it and is
  // released there.
  blindTexture_->StartApear([this, kind, option = std::move(option), hold] { SwitchMainUI(kind, option, hold); },
                            kBlindSeconds);
}

Routine OutGameUIManager::Co_MakeAhead(std::string name) {
  // From the next frame on: the frame of the tap has input to answer.
  do {
    co_await NextFrame();
  } while (!Templates::Prepare(name));
}

// Runs behind the blind. The old screen is put on the list before the new one is shown; going from
// the main menu to the characters lists the main menu, while opening the same kind again lists
// nothing.
void OutGameUIManager::SwitchMainUI(Main kind, const UIOption& option, const InputHold& hold) {
  // What is left to make is made now, and nothing after it.
  makingAhead_.Stop();
  std::erase(prevUiList, MakeUIKey(kind));
  if (const Ref<uOutGameMainUIBase> old = std::exchange(CurMainUI_, nullptr)) {
    if (old->GetUIType() != kind) Remember(MakeUIKey(old->GetUIType()));
    Hide(old);
    old->OnClosed(old->CloseOption());
  }
  const Ref<uOutGameMainUIBase> screen = Obtain<uOutGameMainUIBase>(kind, *outGameMainUIRoot_);
  // Started before the null test, as is the release of the hold, so that a screen that could not
  // be made does not leave the player behind the blind.
  blindTexture_->StartDisapear(
      [=, this] {
        // By the end of the fade another screen may have become current, and then this one must
        // not hear of it.
        if (screen && screen == CurMainUI_) screen->OnFadeIn(option);
      },
      kBlindSeconds);
  hold.Release();
  if (!screen) return;
  // Made current before it is activated, so that code running on activation already finds it in
  // CurMainUI_.
  CurMainUI_ = screen;
  screen->OnBeforeOpened(option);
  screen->object().SetActive(true);
  screen->OnOpened(option);
}

void OutGameUIManager::CloseMainUI() {
  if (!CurMainUI_) return;
  const InputHold hold = HoldInput(object().name + "-Co_CloseMainUI");
  blindTexture_->StartApear([this, hold] { RemoveMainUI(hold); }, kBlindSeconds);
}

void OutGameUIManager::RemoveMainUI(const InputHold& hold) {
  if (const Ref<uOutGameMainUIBase> old = std::exchange(CurMainUI_, nullptr)) {
    old->OnBeforeClosed(nullptr);
    Hide(old);
    old->OnClosed(nullptr);
  }
  ShowPrevUI();
  blindTexture_->StartDisapear([hold] { hold.Release(); }, kBlindSeconds);
  // The newest entry may have belonged to another layer, or the list was empty. The main menu then
  // fills the gap if it is cached; it is only activated, without OnOpened.
  if (CurMainUI_) return;
  CurMainUI_ = Cached<uOutGameMainUIBase>(MakeUIKey(Main::MU_MainMenu));
  if (!CurMainUI_) return;
  // Left on the list, the current screen would keep every entry under it from coming back.
  std::erase(prevUiList, MakeUIKey(Main::MU_MainMenu));
  CurMainUI_->object().SetActive(true);
}

template <class Screen>
Ref<Screen> OutGameUIManager::Replace(Ref<Screen>& layer, Screen& screen, UIOption option) {
  std::erase(prevUiList, MakeUIKey(screen.GetUIType()));
  // The new screen takes the layer before the old one's close action runs. If that action opens a
  // third screen, the third finds the second as current, lists it and takes its place, so the
  // second comes back when the third closes.
  if (const Ref<Screen> old = std::exchange(layer, &screen)) {
    Hide(old);
    old->OnClosed(old->CloseOption());
  }
  // The old screen's close action may have opened yet another; this one then waits, ready, under it.
  const bool isCurrent = layer == &screen;
  screen.object().SetActive(true);
  screen.OnOpened(std::move(option));
  if (!isCurrent) Hide(&screen);
  if (Scenes::ActiveName() == kPuzzleScene) StageLinks::ListenForBackKey(screen.object());
  return &screen;
}

// The layer is emptied first, so a close action can open a new screen in it. ShowPrevUI then finds
// the layer taken and leaves an entry of that layer on the list.
template <class Screen>
void OutGameUIManager::Close(Ref<Screen>& layer, UIOption option, const Action& onClosed) {
  const Ref<Screen> screen = std::exchange(layer, nullptr);
  if (!screen) return;
  Hide(screen);
  screen->OnClosed(std::move(option));
  // An exception from the holder's callback is logged and goes no further, because the previous
  // screen must still come back. The screen's own OnClosed runs outside this guard.
  try {
    if (onClosed) onClosed();
  } catch (const std::exception& error) {
    Log::Warning("A close callback failed: {0}", error.what());
  }
  ShowPrevUI();
}

Ref<uOutGameSubUIBase> OutGameUIManager::OpenSubUI(Sub kind, UIOption option) {
  uOutGameSubUIBase* screen = Obtain<uOutGameSubUIBase>(kind, *outGameSubUIRoot_);
  if (!screen) return nullptr;
  if (CurSubUI_ && !IsReplacedForGood(SubKind(), kind, option)) {
    // Opening the current screen again just passes it the new option, without closing it. An
    // effect screen does not get here: it goes through Replace and is closed before it opens
    // again.
    if (CurSubUI_ == screen) {
      screen->OnOpened(std::move(option));
      return screen;
    }
    Remember(MakeUIKey(SubKind()));
  }
  return Replace(CurSubUI_, *screen, std::move(option));
}

void OutGameUIManager::CloseSubUI(UIOption option, const CloseSubUICallback& holder) {
  Close(CurSubUI_, std::move(option), holder.onClosed_);
}

void OutGameUIManager::CloseSubUI(Sub kind, UIOption option, const CloseSubUICallback& holder) {
  if (SubKind() == kind) CloseSubUI(std::move(option), holder);
}

Ref<uOutGamePopUpUIBase> OutGameUIManager::OpenPopUpUI(Popup kind, UIOption option) {
  if (kind == Popup::POP_Friend && UsesLumioFriends()) kind = Popup::POP_FriendLumio;
  uOutGamePopUpUIBase* popup = Obtain<uOutGamePopUpUIBase>(kind, *outGamePopUiRoot_);
  if (!popup) return nullptr;
  // Finishing a popup that is still closing may change the current one, so CurPopUpUI_ is read
  // again afterwards.
  if (CurPopUpUI_) CurPopUpUI_->FinishClosing();
  if (CurPopUpUI_ == popup) {
    popup->OnOpened(std::move(option));
    return popup;
  }
  if (CurPopUpUI_) Remember(MakeUIKey(PopupKind()));
  return Replace(CurPopUpUI_, *popup, std::move(option));
}

void OutGameUIManager::ClosePopUpUI(UIOption option, const ClosePopupUiCallback& holder) {
  Close(CurPopUpUI_, std::move(option), holder.onClosed_);
}

// Looks only at the newest entry and restores it if its layer is free. If not, the entry stays and
// those beneath it wait too.
void OutGameUIManager::ShowPrevUI() {
  if (prevUiList.empty()) return;
  const int key = prevUiList.back();
  const auto restore = [&]<class Screen>(Ref<Screen>& layer) {
    if (layer) return false;
    // Taken off even if the screen is no longer cached, so that a dead entry does not block the
    // list.
    prevUiList.pop_back();
    layer = Cached<Screen>(key);
    if (layer) layer->object().SetActive(true);
    return layer.get() != nullptr;
  };
  // The layers share one range of keys, with popups highest and main screens lowest, so the higher
  // limit must be tested first.
  if (key > kPopupKeys) {
    restore(CurPopUpUI_);
  } else if (key > kSubKeys) {
    restore(CurSubUI_);
  } else if (restore(CurMainUI_)) {
    // A returning main screen is opened anew with no option; sub screens and popups are only made
    // visible again.
    CurMainUI_->OnOpened(nullptr);
  }
}

RoutineHandle OutGameUIManager::FadeReloadAssetBundle(Action end) {
  return StartRoutine(Co_FadeReloadAssetBundle(std::move(end)));
}

Routine OutGameUIManager::Co_FadeReloadAssetBundle(Action end) {
  const InputHold hold = HoldInput("FadeReloadAssetBundle");
  co_await blindTexture_->Co_StartApear(nullptr, kBlindSeconds);
  // The screens are hidden behind the closed blind but not closed: they stay current and no close
  // action runs.
  Hide(CurMainUI_);
  Hide(CurSubUI_);
  Hide(CurPopUpUI_);
  AssetBundleManager::ReloadAssetBundle(AssetBundleType::Prefabs);
  co_await Until([] { return !AssetBundleManager::IsPatching(); });
  if (end) end();
  // `end` may have started loading a scene, and the hold has to last until that is done. The blind
  // is not lifted here; OnSceneLoaded clears it when it resets the layers for a new scene.
  co_await Until([] { return !Scenes::IsLoading(); });
}

}  // namespace Tumbleroo::OutGame
