/*
 * Requests a picture by id and asks the resource manager for it each frame until it is there.
 */
#include "features/friends/profile_picture.h"

#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(ProfilePicture);

void ProfilePicture::Show(std::string idpId, const std::string& url) {
  cachedIdpID = std::move(idpId);
  if (!url.empty()) ResourceManager::Instance->WWWPicture(cachedIdpID, url);
  IsWWWImageEnd = false;
  // Tries at once, so a picture that is already there need not wait for the next frame.
  OnFrame();
}

void ProfilePicture::OnFrame() {
  if (IsWWWImageEnd) return;
  IsWWWImageEnd = ResourceManager::Instance->GetWWWPicture(cachedIdpID, object().Require<Sprite>().sprite);
}

}  // namespace Tumbleroo::OutGame
