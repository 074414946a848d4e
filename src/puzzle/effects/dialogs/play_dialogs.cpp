/*
 * Runs the dialogs shown during a stage: timed notices, the pause menu and the offer of more
 * turns. Each one fills its widgets when it is enabled and leaves the opening and closing to
 * UIDialogBase. The pause menu writes its toggles to the user's settings first and to the sound
 * manager second. A purchase passes from the buy button through a question to Buy, which locks the
 * dialog, sends the request and, on the reply, lets ContinueGame record the count, spawn the
 * effect and close.
 */
#include "puzzle/effects/dialogs/play_dialogs.h"

#include "engine/scene/register.h"
#include "foundation/app_settings.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/items/item_effects.h"
#include "screens/outgame_ui_manager.h"
#include "startup/outside_services.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {

using Corvane::GameSoundManager;
using namespace OutGame;

namespace {

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }
int Rubies() { return CurrentUser().goodsInfo.GetGoodsCount(eGoodsType::Ruby); }

/// Stores the toggle in that option. False when the option held it already.
bool StoreOption(int cs_settings_info_c::* option, const Toggle& toggle) {
  GameSoundManager::I()->PlaySound("UI", "button");
  cs_settings_info_c options = CurrentUser().settingInfo_.recievedInfo_;
  // The exchange puts the new value into the copy and returns the old one. With 1 stored and the
  // toggle on, both sides are true, so no update is sent.
  if ((std::exchange(options.*option, toggle.IsOn()) != 0) == toggle.IsOn()) return false;
  CurrentUser().settingInfo_.UpdateSettingInfo(options);
  return true;
}

}  // namespace

REGISTER_COMPONENT(TimedDialog, FIELDS(activeTime), OPERATIONS(OnCloseButtonDown));
REGISTER_COMPONENT(UISmartBalanceDialog);

void TimedDialog::Enable(bool enable) {
  UIDialogBase::Enable(enable);
  // Each opening gets the full time again, whatever was left from the last one.
  _currentActiveTime = 0;
}

void TimedDialog::OnFrame() {
  UIDialogBase::OnFrame();
  if (!isEnable) return;
  // The clock starts with Enable, so the opening clip counts towards `activeTime`. Enable(false)
  // clears isEnable, which stops the clock and keeps the closing clip from being started again on
  // each frame.
  _currentActiveTime += Time::Delta();
  if (_currentActiveTime >= activeTime) Enable(false);
}

REGISTER_COMPONENT(UIMissionDialog, FIELDS(missionIcon, missionLabel));

void UIMissionDialog::Enable(bool enable) {
  TimedDialog::Enable(enable);
  if (!enable) return;
  const MissionInfo& mission = GameStageManager::I()->stageInfo.missionInfo;
  missionIcon->Init(mission);
  missionLabel->text = Text(Format("mission_{0}", mission.stageKind()));
  GameSoundManager::I()->PlaySound("UI", "show-mission");
}

REGISTER_COMPONENT(UIGamePauseDialog, FIELDS(bgmToggle, soundToggle),
                   OPERATIONS(OnResumeButtonDown, OnRestartButtonDown, OnExitButtonDown, OnBgmToggleChange,
                              OnSoundToggleChange));

void UIGamePauseDialog::Enable(bool enable) {
  UIDialogBase::Enable(enable);
  // Closing does not always resume the hint: it stays paused while an item is selected.
  GameUIManager::I()->hintObject->Pause(enable || GameManager::I()->selectItemId != 0);
  if (!enable) return;
  const cs_settings_info_c& options = CurrentUser().settingInfo_.recievedInfo_;
  // The widgets take over the stored options here. A silent set keeps the change handlers, and the
  // button sound in StoreOption, out of the opening.
  bgmToggle->SetValueSilently(options.music != 0);
  soundToggle->SetValueSilently(options.sound != 0);
}

void UIGamePauseDialog::OnRestartButtonDown() {
  if (!TakesInput()) return;
  Enable(false);
  GameManager::I()->StageFail(GameManager::FailFlagRestart);
}

void UIGamePauseDialog::OnExitButtonDown() {
  if (TakesInput()) GameManager::I()->StageFail(GameManager::FailFlagExit);
}

void UIGamePauseDialog::OnBgmToggleChange() {
  // An unchanged option ends here, so the music is not started or stopped a second time.
  if (!StoreOption(&cs_settings_info_c::music, *bgmToggle)) return;
  *GameSoundManager::enableBGM = bgmToggle->IsOn();
  bgmToggle->IsOn() ? GameSoundManager::I()->PlayBGM() : GameSoundManager::I()->StopBGM();
}

void UIGamePauseDialog::OnSoundToggleChange() {
  if (StoreOption(&cs_settings_info_c::sound, *soundToggle)) *GameSoundManager::enableSound = soundToggle->IsOn();
}

REGISTER_COMPONENT(UIGameContinueDialog,
                   FIELDS(buyButton, plusIcon, itemRoot, itemIcon, titleLabel, descriptionLabel, rubyLabel, priceLabel),
                   OPERATIONS(OnBuyButtonDown, OnRubyBuyButtonDown, OnCloseButtonDown));

void UIGameContinueDialog::Enable(bool enable, int /*continue_count*/) {
  if (!enable) return Enable(false);
  const std::vector<MST_ITEM_ADD_TURN> offers = DataManager::GetMST_ITEM_ADD_TURNs();
  // Must come before the clamp: without offers its upper bound would be -1, below the lower one,
  // and there would be no element to read.
  if (offers.empty()) return;
  Enable(true);
  // Later purchases stay at the last offer. With three offers, the counts 0, 1, 2 and 5 pick the
  // entries 0, 1, 2 and 2.
  _mstItemAddTurn = offers[std::clamp(GameManager::I()->gameContinueCount, 0, static_cast<int>(offers.size()) - 1)];
  ShowBonusItems();
  titleLabel->text = Text("item_add");
  descriptionLabel->text = Text("desc_item_add");
  priceLabel->text = FormatValue(_mstItemAddTurn.goods_vol, "#,##0");
  UpdateRuby();
}

void UIGameContinueDialog::ShowBonusItems() {
  // By the number of bonus items: the x of the button, of the plus sign and of the second icon.
  constexpr struct {
    float button, plus, icon;
  } kLayouts[] = {{0, 0, 0}, {-80, 48, 0}, {-115, 7, 47}};
  constexpr float kRowY = -110;
  const MST_ITEM_ADD_TURN& offer = _mstItemAddTurn;
  // A slot is filled when its type is not zero; the item's id is then read from the price field.
  const std::pair<bool, int> slots[] = {{static_cast<int>(offer.item2_type) != 0, offer.item2_price},
                                        {static_cast<int>(offer.item3_type) != 0, offer.item3_price}};
  _addItemArray.clear();
  for (size_t i = 0; i < itemIcon.size(); ++i) {
    const auto [present, id] = slots[i];
    // An item without a sprite loses only its icon. Its id still counts for the layout and still
    // reaches the effect in ContinueGame.
    itemIcon[i]->object().SetActive(present && itemIcon[i]->spriteList.contains(id));
    if (itemIcon[i]->object().IsActiveSelf()) itemIcon[i]->SetSprite(id);
    if (present) _addItemArray.push_back(id);
  }
  // The two slots give 0 to 2 items, which matches the three layouts. Two items put the button at
  // -115, the plus sign at 7 and the icons at -47 and 47.
  const auto& layout = kLayouts[_addItemArray.size()];
  buyButton->position = {layout.button, kRowY};
  plusIcon->position = {layout.plus, kRowY};
  itemIcon[0]->object().position = {-layout.icon, 0};
  itemIcon[1]->object().position = {layout.icon, 0};
  for (Object* extra : {plusIcon, itemRoot}) extra->SetActive(!_addItemArray.empty());
}

void UIGameContinueDialog::OnFrame() {
  UIDialogBase::OnFrame();
  // The balance can change while the dialog is open, for instance through the shop that
  // OnRubyBuyButtonDown opens, so the label is refreshed on each frame.
  UpdateRuby();
}

void UIGameContinueDialog::UpdateRuby() { rubyLabel->text = FormatValue(Rubies(), "#,##0"); }

void UIGameContinueDialog::OnRubyBuyButtonDown() { Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_RubyShop); }

void UIGameContinueDialog::OnBuyButtonDown() {
  // A balance equal to the price is enough. This check only chooses the popup; the rubies are not
  // deducted here.
  if (Rubies() < _mstItemAddTurn.goods_vol) return Screens().OpenGoodsBuyRecommendPopup(eGoodsType::Ruby);
  Screens().OpenPopUpUI(
      eOutGamePopUpUIType::POP_TwoBtn,
      std::make_shared<popTwoBtnData>(Text("popup_title01"), Text("item_add_question"), Guarded([this] { Buy(); })));
}

// Nothing may close the dialog meanwhile: the stage would fail although the server takes the rubies.
void UIGameContinueDialog::Buy() {
  // Asked again because the dialog may have begun to close, or a purchase may have started, while
  // the question was open.
  if (!TakesInput()) return;
  // This also blocks Escape and the close button, as both go through TakesInput.
  EnableSelectable(false);
  auto callbacks = DelegateSet<cs_game_consecutively_c>::ErrorNDataDel(&UserInfoManager::UpdateGameConsecutively);
  callbacks.AddCompleteDataDel(Guarded([this](const cs_game_consecutively_c& reply) { ContinueGame(reply.add_turn); }));
  // After an error the player can try again or close the dialog.
  callbacks.SetErrorDel(Guarded([this] { EnableSelectable(true); }));
  WWWRequest::Requestgame_consecutively(callbacks, GameManager::I()->stageId,
                                        UserInfoManager::Instance()->StageStartKey, GameManager::I()->gameContinueCount,
                                        WWWRequest::kEndless);
}

void UIGameContinueDialog::ContinueGame(int game_continue_count) {
  constexpr int kLastTracked = 5;
  if (game_continue_count != 0) {
    // A count of 3 is tracked as "continue_3"; 8 and any negative count both become "continue_5".
    // Zero is not tracked.
    const std::string event =
        Format("continue_{0}", game_continue_count < 0 ? kLastTracked : std::min(game_continue_count, kLastTracked));
    Log::Info(AppSettings::Current().AttributionToken(event));
    TrackAttributionEvent(event);
  }
  GameManager::I()->SetGameContinueCount(game_continue_count);
  // The effect receives the ids that ShowBonusItems collected when the dialog opened.
  SpawnEffect<ItemEffect_GameContinue>("ItemEffect_GameContinue", Camera::ScreenToWorld().origin).Init(_addItemArray);
  Enable(false);
}

}  // namespace Tumbleroo::Game
