#pragma once

#include <array>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "protocol/packets/pages.h"
#include "screens/framework/screen_base.h"
#include "screens/widgets/lists.h"

namespace Tumbleroo::OutGame {

/// The options: sound, notifications, language, help and the account. It changes the user data's own settings record.
class suOption : public uOutGameSubUIBase {
  COMPONENT(suOption, uOutGameSubUIBase)

  /// The marks of the language buttons, in the order of `kGameLanguages`, whose ids the buttons store.
  static constexpr std::array languages = {"KO", "EN", "CN", "TW", "JP", "IN"};

  static std::string GetLanguageTableName(int lang) { return languages.at(lang); }
  static bool ToBool(int value) { return value != 0; }
  static void ApplySettingToClient();
  /// Sends the whole record and ignores the reply.
  static void ApplySettingToServer();

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_Option; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

  // A toggle has flipped by the time its handler runs, so a handler that refuses puts it back.
  void OnClickBgmToggle();
  void OnClickSoundToggle();
  void OnClickPushToggle();
  void OnClickLumioPushToggle();
  void OnClickRandomFriendToggle();

  void OnClickListiem(IListItem& item);
  /// Named for the way in which the list slides.
  void OnClickLanguageLeft() { SlideLanguages(-kLanguageStep); }
  void OnClickLanguageRight() { SlideLanguages(kLanguageStep); }

  void OnClickHelpButton();
  void OnClickHowToPlayButton();
  /// The left account button logs out, and the right one links a guest's account.
  void OnClickLeftBtn();
  void OnClickRightBtn();
  void OnClickUnregister();

 protected:
  void OnFrame() override;

 private:
  static constexpr float kLanguageStep = 90;

  static cs_settings_info_c& userSettingInfo_();
  void InitSetting();
  void ShowToggles();
  void InitLanguages();
  void InitConnectButton();
  /// Changes one setting and saves the record; when the server refuses, the setting goes back.
  void Save(int cs_settings_info_c::* setting, int value, std::function<void()> onSaved);
  void OnRandomFriendsSaved();
  void ChangeLanguage(const uLanguageSelectButton& button);
  void SlideLanguages(float distance);

  Ref<uTweenStarter> tweenStarter_;
  Ref<Object> languageSelectMark_;
  Ref<Toggle> bgmToggle, soundToggle, pushToggle, lumioToggle, randomfriendToggle;
  std::vector<Ref<uLanguageSelectButton>> listitmes;
  Ref<Sprite> leftSP, rightSP, googleIconSP;
  Ref<Label> leftLB, rightLB, versionLB, idpLB;
  Ref<ScrollView> languageScrollview;
  Ref<Panel> languagePanel;

  bool scrollmoveEnd = true;
  Vec2 scrollTarget;
};

}  // namespace Tumbleroo::OutGame
