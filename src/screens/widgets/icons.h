#pragma once

#include "engine/render/sprite.h"
#include "foundation/prelude.h"
#include "masterdata/records/enums.h"

namespace Tumbleroo::OutGame {

struct MailInfo;

/// The icon of some goods.
class uGoodsIcon : public Component {
  COMPONENT(uGoodsIcon, Component)

  void Init(eGoodsType goodsType, int goodsId, int goodsVol);

  Ref<Sprite> sprite_;
};

/// Shows either an icon, on `sprite_`, or a portrait, on `texture_`: for goods, or for the sender of a mail.
class uIcon : public Component {
  COMPONENT(uIcon, Component)

  void SetInfo(eGoodsType goodsType, int goodsPrice, int goodsVol);
  void SetInfo(const MailInfo& mail);
  void SetTexture(const Image& texture) { Show(texture_, texture, sprite_); }
  void SetSprite(const std::string& name) { Show(sprite_, name, texture_); }
  /// `onComplete` gets the empty picture after an error. An empty address does nothing.
  void DownloadImage(const std::string& url, std::function<void(const Image&)> onComplete);

  Ref<Sprite> sprite_, texture_;
  /// False while the sender's picture is on its way.
  bool IsWWWImageEnd = true;

 protected:
  void OnFrame() override;

 private:
  void Show(Sprite* shown, const Image& picture, const Sprite* hidden);
  void ShowSender(const MailInfo& mail);
  Routine Co_DownloadImage(std::string url, std::function<void(const Image&)> onComplete);

  std::string cachedIdpID;
};

}  // namespace Tumbleroo::OutGame
