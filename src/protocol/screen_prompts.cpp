// The one place where the server flows call up into the screens and the application.

#include "engine/runtime.h"
#include "foundation/text/string_local_util.h"
#include "protocol/prompts.h"
#include "screens/outgame_ui_manager.h"
#include "screens/title/mu_title.h"
#include "startup/app_controller.h"

namespace Tumbleroo::OutGame {
namespace {

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }
std::string PopupTitle() { return Text("popup_title01"); }

/// Null in a developer scene that has no screens.
OutGameUIManager* Screens() { return OutGameUIManager::Instance(); }
// Null without screens, without a main screen, or when the main screen is not the title.
muTitle* Title() { return Screens() ? dynamic_cast<muTitle*>(Screens()->CurMainUI_.get()) : nullptr; }

class ScreenPrompts final : public Prompts {
 public:
  void ShowBusy(bool busy) override {
    if (Screens()) Screens()->ShowIndicator(busy);
  }

  void ShowMessage(const std::string& text) override {
    // Without screens the text reaches only the log. No popup opens, so an action passed to
    // SetCloseAction afterwards is dropped without being run.
    if (!Screens()) return Log::Warning("No screen to show this on: {0}", text);
    Screens()->SimpleOneBtnPopUp(PopupTitle(), text);
  }

  void SetCloseAction(Action action) override {
    if (Screens() && Screens()->CurPopUpUI_) Screens()->CurPopUpUI_->onClosed_ = std::move(action);
  }

  void Ask(const std::string& question, const std::string& yes, const std::string& no, Action onYes,
           Action onNo) override {
    // Neither onYes nor onNo runs in this case, so a flow that waits for an answer gets none.
    if (!Screens()) return;
    // The question and both labels arrive as keys and are looked up here, unlike the ready text of
    // ShowMessage. The two actions come before the two labels.
    Screens()->OpenPopUpUI(eOutGamePopUpUIType::POP_TwoBtn,
                           std::make_shared<popTwoBtnData>(PopupTitle(), Text(question), std::move(onYes),
                                                           std::move(onNo), Text(yes), Text(no)));
  }

  void OpenShop(Shop shop) override {
    if (!Screens()) return;
    if (shop == Shop::Gold) Screens()->OpenSubUI(eOutGameSubUIType::SU_GoldCharge);
    if (shop == Shop::Rubies)
      Screens()->OpenPopUpUI(eOutGamePopUpUIType::POP_RubyShop, std::make_shared<RubyShopData>());
    if (shop == Shop::Hearts) Screens()->OpenPopUpUI(eOutGamePopUpUIType::POP_HeartCharge);
  }

  void ShowGift(const mail_box_info& mail) override {
    if (!Screens()) return;
    Screens()->ItemGetPopUp(static_cast<eGoodsType>(mail.goods_type), mail.goods_price, mail.goods_vol, &mail,
                            Text("get_item_title"));
  }

  void ShowOnTitle(const std::string& text, Action onOk, Action onCancel) override {
    muTitle* title = Title();
    if (!title) return;
    // An empty onCancel selects the overload with one button.
    if (!onCancel) return title->OpenPopup(PopupTitle(), text, std::move(onOk));
    title->OpenPopup(PopupTitle(), text, std::move(onOk), std::move(onCancel));
  }

  void ShowNoticeOnTitle(const notice_list& notice, Action onClosed) override {
    muTitle* title = Title();
    // Off the title the notice counts as closed, so the caller's flow goes on. onClosed must not
    // be empty here: calling an empty std::function throws.
    title ? title->OpenPopup(notice, std::move(onClosed)) : onClosed();
  }

  void Quit() override { Application::Quit(); }
  void Restart() override { AppController::ResetApp(); }
};

}  // namespace

// Defined here rather than beside Current, so that prompts.cpp needs no screen header.
std::unique_ptr<Prompts> Prompts::MakeScreenPrompts() { return std::make_unique<ScreenPrompts>(); }

}  // namespace Tumbleroo::OutGame
