#pragma once

#include "engine/render/sprite.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// Shows a player's picture on its object's sprite, and the default one until that has come.
class ProfilePicture : public Component {
  COMPONENT(ProfilePicture, Component)

  /// Without an address it shows what the shared cache has, and leaves the cache alone.
  void Show(std::string idpId, const std::string& url);

 protected:
  void OnFrame() override;

 private:
  std::string cachedIdpID;
  bool IsWWWImageEnd = true;
};

}  // namespace Tumbleroo::OutGame
