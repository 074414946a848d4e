/*
 * Picks the picture for goods or for a mail and shows it on one of two sprites, hiding the other.
 * The choices of uIcon all end in Show, which also drops a sender's picture that is still awaited.
 * ShowSender puts up a default portrait and requests the real one, and OnFrame polls until it has
 * come. DownloadImage is a separate path that hands its picture to a callback and leaves the
 * sprites alone.
 */
#include "screens/widgets/icons.h"

#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/resources/resource_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/mail_info.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFriendTab = 1;
/// The messages that come from the game's staff.
constexpr std::array kStaffMessages{800, 862, 869};

}  // namespace

REGISTER_COMPONENT(uGoodsIcon, FIELDS(sprite_));

void uGoodsIcon::Init(eGoodsType goodsType, int goodsId, int goodsVol) {
  if (sprite_) sprite_->sprite = Define::GetGoodsSpriteName(goodsType, goodsId, goodsVol);
}

REGISTER_COMPONENT(uIcon, FIELDS(sprite_, texture_));

void uIcon::Show(Sprite* shown, const Image& picture, const Sprite* hidden) {
  // A recycled row must not get the picture that it was waiting for in its last life.
  IsWWWImageEnd = true;
  if (hidden) hidden->object().SetActive(false);
  if (!shown) return;
  shown->object().SetActive(true);
  shown->sprite = picture;
}

void uIcon::SetInfo(eGoodsType goodsType, int goodsPrice, int goodsVol) {
  // For a character, the price field says which card to load.
  if (goodsType == eGoodsType::Character) return SetTexture(ResourceManager::Instance->LoadCharacterCard(goodsPrice));
  SetSprite(Define::GetGoodsSpriteName(goodsType, goodsPrice, goodsVol));
}

void uIcon::SetInfo(const MailInfo& mail) {
  const mail_box_info& record = mail.recievedInfo_;
  // The tab is tested first, so a mail in the friend tab shows its sender even when its message is
  // one of the staff's.
  if (record.tab == kFriendTab) return ShowSender(mail);
  if (std::ranges::count(kStaffMessages, record.msg_idx) > 0) return SetSprite("img_gm");
  SetInfo(static_cast<eGoodsType>(record.goods_type), record.goods_price, record.goods_vol);
}

void uIcon::ShowSender(const MailInfo& mail) {
  using LumioPlatform::PlatformManager;
  const bool isLumio = PlatformManager::Instance().LoginType == PlatformManager::eLoginType::Lumio;
  const std::string& url = mail.recievedInfo_.fb_pic_url;
  // This goes through Show, which sets `IsWWWImageEnd`, so it must come before the flag is cleared
  // below. The default portrait stays when there is nothing to load.
  SetTexture(ResourceManager::Instance->LoadDefaultPicture());
  if (url.empty() || (isLumio && mail.fuidx() < 1)) return;
  // The request and the later polls must use the same key, so it is kept in a member.
  cachedIdpID = isLumio ? mail.idpid : std::to_string(mail.fuidx());
  ResourceManager::Instance->WWWPicture(cachedIdpID, url);
  IsWWWImageEnd = false;
  // Polls at once, so that a picture that is already there need not wait for the next frame.
  OnFrame();
}

void uIcon::OnFrame() {
  Image picture;
  if (IsWWWImageEnd || !ResourceManager::Instance->GetWWWPicture(cachedIdpID, picture)) return;
  // An empty picture ends the waiting as well, and the default portrait remains.
  IsWWWImageEnd = true;
  if (picture) SetTexture(picture);
}

void uIcon::DownloadImage(const std::string& url, std::function<void(const Image&)> onComplete) {
  if (!url.empty()) StartRoutine(Co_DownloadImage(url, std::move(onComplete)));
}

// The address and the callback are taken by value, because the routine outlives the call that
// starts it.
Routine uIcon::Co_DownloadImage(std::string url, std::function<void(const Image&)> onComplete) {
  FetchedPicture fetched;
  co_await DownloadPicture(std::move(url), kPlayerPictureLimits, fetched);
  const Image& picture = fetched.picture;
  if (picture) {
    Log::Info("Co_DownloadImage() - Success : width:{0}, height:{1}", picture.size().x, picture.size().y);
  } else {
    Log::Warning("Error downloading image: {0}", fetched.error);
  }
  if (onComplete) onComplete(picture);
}

}  // namespace Tumbleroo::OutGame
