// The screen manager's ready-made popups: messages, rewards, notices and offers.
#include "engine/base/log.h"
#include "engine/runtime.h"
#include "foundation/text/string_local_util.h"
#include "platform/local_platform.h"
#include "screens/framework/notices.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using Action = OutGameUIManager::Action;
using Sub = eOutGameSubUIType;
using Popup = eOutGamePopUpUIType;

// Types in the gaps, such as 11, 18 and 19, are not pictures; OpenServerNoticePopup marks those as
// shown without opening anything.
bool IsPictureNotice(int type) { return type == 10 || (type >= 12 && type <= 17) || (type >= 20 && type <= 25); }

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }

// Callbacks are optional throughout, and an empty one is simply skipped.
void Run(const Action& action) {
  if (action) action();
}

/// A chain must go on even when one of its screens could not be opened.
void WhenClosed(const auto& screen, Action action) {
  if (!screen) return Run(action);
  // Assigned, not added: this takes the place of any handler the screen already had.
  screen->onClosed_ = std::move(action);
}

}  // namespace

Ref<uOutGamePopUpUIBase> OutGameUIManager::SimpleOneBtnPopUp(const std::string& title, const std::string& msg) {
  return OpenPopUpUI(Popup::POP_OneBtn, std::make_shared<popOneBtnData>(title, msg));
}

Ref<uOutGamePopUpUIBase> OutGameUIManager::ItemGetPopUp(const GoodsData& data, const mail_box_info* mailInfo,
                                                        const std::string& title, Action onCloseAllPopup) {
  const auto option = std::make_shared<popItemGetData>(data);
  // Copied into the option, so the caller's mail only has to live as long as this call. Null
  // leaves mailInfo_ empty.
  if (mailInfo) option->mailInfo_ = *mailInfo;
  option->title_ = title;
  const auto popup = OpenPopUpUI(Popup::POP_ItemGet, option);
  // Added, because a reward that arrives over another must not cut the first one's chain.
  popup->onClosed_.Add(nullptr, std::move(onCloseAllPopup));
  return popup;
}

Ref<uOutGamePopUpUIBase> OutGameUIManager::ItemGetPopUp(eGoodsType goodsType, int goodsPrice, int goodsVolume,
                                                        const mail_box_info* mailInfo, const std::string& title,
                                                        Action onCloseAllPopup) {
  return ItemGetPopUp(GoodsData(goodsType, goodsPrice, goodsVolume), mailInfo, title, std::move(onCloseAllPopup));
}

Ref<uOutGamePopUpUIBase> OutGameUIManager::ItemGetPopUp(const mst_character_skill& data, const mail_box_info* mailInfo,
                                                        const std::string& title, Action onCloseAllPopup) {
  return ItemGetPopUp(GoodsData(data), mailInfo, title, std::move(onCloseAllPopup));
}

// Returns false when there is no new piece to show; onCloseAllUI has not run then, and the caller
// has to carry on itself. After true the chain belongs to the screens opened here. A wrong
// pieceType is logged but does not stop the call.
bool OutGameUIManager::CheckAndOpenCharacterPuzzleGetUI(eGoodsType pieceType, PuzzleFXType fxType,
                                                        Action onCloseAllUI) {
  if (pieceType != eGoodsType::CharacterPiece && pieceType != eGoodsType::CharSpecialPiece)
    Log::Error("CheckAndOpenCharacterPuzzleGetUI() 인자값 에러 - 캐릭터 조각 관련 값만 세팅해주세요");
  const auto gain = CurrentUser().characterPuzzleInfo.GetFirstNewPuzzleInfo();
  if (!gain) return false;

  // The callback is copied into the option here and moved into the closing handler below. Only one
  // of the two is meant to run it, and leadsToCharacter decides which.
  const auto puzzle =
      OpenSubUI(Sub::SU_CharacterPuzzle, std::make_shared<CharacterPuzzleFXData>(*gain, nullptr, fxType, onCloseAllUI));
  // After a completed puzzle, it is the screen that presents the character which ends the chain.
  const bool leadsToCharacter = puzzle && gain->charIdx > 0;
  // With a charIdx of 0 the closing puzzle leads to a popup for one piece, and closing that ends
  // the chain. If the puzzle did not open, leadsToCharacter is false and the popup comes at once.
  // The character's id is copied out of gain because the handler runs after this function has
  // returned.
  WhenClosed(puzzle, [=, this, character = gain->prevPieceInfo.char_midx, onCloseAllUI = std::move(onCloseAllUI)] {
    if (!leadsToCharacter) ItemGetPopUp(pieceType, character, 1, nullptr, "", onCloseAllUI);
  });
  return true;
}

// Shows one reward, the first that applies: puzzle piece, character, goods, mail. Only the front
// entry of a list is used, so one character and two goods show just the character.
void OutGameUIManager::CheckAllTypesRewardAndShowGetPopup(const std::vector<get_goods_info>& getGoodsInfo,
                                                          const std::vector<mail_box_info>& mailInfo,
                                                          const std::vector<char_info>& charInfo, Action onClosedAll,
                                                          bool isSpecialCharacter, bool isSkipPuzzleEffect) {
  // onClosedAll is passed as a copy, because the branches below still need it when this returns
  // false.
  if (CheckAndOpenCharacterPuzzleGetUI(isSpecialCharacter ? eGoodsType::CharSpecialPiece : eGoodsType::CharacterPiece,
                                       isSkipPuzzleEffect ? PuzzleFXType::Skip : PuzzleFXType::Normal, onClosedAll))
    return;

  const mail_box_info* mail = mailInfo.empty() ? nullptr : &mailInfo.front();
  if (!charInfo.empty()) {
    WhenClosed(OpenSubUI(Sub::SU_CharacterGet, std::make_shared<suCharacterGetUIData>(charInfo.front(), true)),
               std::move(onClosedAll));
  } else if (!getGoodsInfo.empty()) {
    // The goods popup also carries the first mail, if there is one; mail gets a popup of its own
    // only when no goods came with it.
    ItemGetPopUp(GoodsData(getGoodsInfo.front()), mail, "", std::move(onClosedAll));
  } else if (mail) {
    ItemGetPopUp(static_cast<eGoodsType>(mail->goods_type), mail->goods_price, mail->goods_vol, mail, "",
                 std::move(onClosedAll));
  } else {
    // Nothing to show, so the caller's chain goes on at once.
    Run(onClosedAll);
  }
}

void OutGameUIManager::OpenServerNoticePopup(const notice_list* notice, bool ignoreAlreadyShown, Action onClose) {
  NoticeInfo& notices = CurrentUser().noticeInfo_;
  // A missing notice, or a special price the player can no longer buy, counts as closed already.
  if (!notice || (NoticeInfo::IsSpecialPriceNotice(notice) && !notices.IsPossibleToBuySpecialPrice(notice)))
    return Run(onClose);

  const int type = notice->msg_type;
  const auto tell = [&](const std::string& title, const std::string& message, Action consequence) {
    // The handler keeps its own copies of both callbacks, since the popup closes after this
    // function has returned. The consequence comes before onClose. When the popup cannot be
    // opened, WhenClosed runs both immediately, so a maintenance notice still quits.
    WhenClosed(SimpleOneBtnPopUp(title, message), [=, consequence = std::move(consequence)] {
      Run(consequence);
      Run(onClose);
    });
  };
  if (type == kNoticeMessage || type == kNoticeMaintenance || type == kNoticeShutDown) {
    // A plain message has no consequence; maintenance and shutdown quit the app once the popup is
    // closed.
    tell(notice->msg_title, NoticeMessage(*notice), type == kNoticeMessage ? Action() : Application::Quit);
  } else if (type == kNoticeOptionalUpdate) {
    // The link is copied out, because the notice may be gone by the time the popup closes.
    tell(Text("update_01"), Text("update_03"), [url = notice->link_url] { Screens().OpenWebPage(url); });
  } else if (type == kNoticeRequiredUpdate) {
    tell(Text("update_01"), Text("update_02"), Application::Quit);
  } else if (!IsPictureNotice(type)) {
    notices.SetShownNotice(type);
    Run(onClose);
  } else if (ignoreAlreadyShown || !(notices.isNoticeAlreadyShown(type) || NoticeInfo::IsNotShowAgainToday(type))) {
    const auto option = std::make_shared<ImagePopupDataBase>();
    option->noticeInfo_ = *notice;
    option->title_ = notice->msg_title;
    option->linkUrl_ = notice->link_url;
    const auto screen = OpenSubUI(Sub::SU_ImageNotice, option);
    // A picture that could not be opened is marked as shown too, so its type is not tried again on
    // the next ordinary call.
    if (!screen) notices.SetShownNotice(type);
    WhenClosed(screen, onClose);
  }
}

void OutGameUIManager::OpenServerSeasonSpecialPriceNoticePopup(Action onClose) {
  // Passing true shows the offer even if it has been seen before. Without a season notice the
  // pointer is null and onClose runs directly.
  OpenServerNoticePopup(CurrentUser().noticeInfo_.SeasonSpecialPriceNoticeInfo_(), true, std::move(onClose));
}

// Holding exactly the amount is enough: for a price of 30, a player with 30 gets true, while one
// with 29 gets the offer and false. It does not wait for the player's answer, so on false the
// caller has to drop the purchase.
bool OutGameUIManager::CheckEnoughAndOpenGoodsBuyRecommendPopup(eGoodsType goodsType, int checkGoodsCount) {
  if (CurrentUser().goodsInfo.GetGoodsCount(goodsType) >= checkGoodsCount) return true;
  OpenGoodsBuyRecommendPopup(goodsType);
  return false;
}

void OutGameUIManager::OpenGoodsBuyRecommendPopup(eGoodsType goodsType) {
  // openShop becomes the confirm callback, so the shop opens only if the player agrees. Cancel has
  // no action of its own.
  const auto offer = [this](std::string_view message, Action openShop) {
    OpenPopUpUI(Popup::POP_TwoBtn,
                std::make_shared<popTwoBtnData>(Text("goods_buy_recommend_title"), Text(message), std::move(openShop)));
  };
  if (goodsType == eGoodsType::Ruby) {
    offer("gold_ruby_recommend", [this] { OpenPopUpUI(Popup::POP_RubyShop, std::make_shared<RubyShopData>()); });
  } else if (goodsType == eGoodsType::Gold) {
    offer("gold_buy_recommend", [this] { OpenSubUI(Sub::SU_GoldCharge); });
  } else if (goodsType == eGoodsType::Heart) {
    offer("gold_heart_recommend", [this] { OpenPopUpUI(Popup::POP_HeartCharge); });
  } else {
    OpenPopUpUI(Popup::POP_TwoBtn, std::make_shared<popTwoBtnData>("", ""));
  }
}

// True means the popup is open and onCloseUI will follow when it closes. On false onCloseUI is
// never called, and the caller has to go on by itself.
bool OutGameUIManager::CheckAndShowReviewRequestPopup(int clearedStageID, Action onCloseUI) {
  if (!CurrentUser().reviewInfo_.ShouldShowReviewPopup(clearedStageID)) return false;
  const auto popup = OpenPopUpUI(Popup::POP_ReviewRequest);
  if (!popup) return false;
  popup->onClosed_ = [clearedStageID, onCloseUI = std::move(onCloseUI)] {
    // The stage is recorded on closing, before onCloseUI, so whatever that callback starts already
    // finds it there.
    CurrentUser().reviewInfo_.AddShowStage(clearedStageID);
    Run(onCloseUI);
  };
  return true;
}

// The page is opened even when there is no note_ to report on. The failure text includes the
// address, so the player can still read it.
void OutGameUIManager::OpenWebPage(const std::string& url) {
  const bool opened = platform::OpenUrl(url);
  if (note_) note_->ShowAlert(opened ? Text("web_page_opened") : StringLocalUtil::FormatText("web_page_failed", url));
}

}  // namespace Tumbleroo::OutGame
