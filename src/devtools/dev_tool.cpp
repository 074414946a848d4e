/*
 * Ties the developer tools to the `developer` setting as their components are created, draws the
 * enabled ones, and prepares scenes opened without the title.
 */
#include "devtools/dev_tool.h"

#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_table.h"
#include "startup/device_info_manager.h"

namespace Tumbleroo {

REGISTER_COMPONENT(DevTool);

// The setting can only switch a tool off: one that the scene has disabled stays so even with
// `--dev`.
void DevTool::OnCreate() { SetEnabled(IsEnabled() && AppSettings::Current().developer); }

void DevTool::DrawAll(DebugGui& gui) {
  for (DevTool* tool : Scenes::FindAll<DevTool>()) {
    if (tool->IsEnabled()) tool->OnGUI(gui);
  }
}

REGISTER_COMPONENT(DeveloperOnly);

void DeveloperOnly::OnCreate() {
  if (!AppSettings::Current().developer) object().SetActive(false);
}

REGISTER_COMPONENT(DevSceneSetup);

void DevSceneSetup::OnActivate() {
  OutGame::AssetBundleManager::LoadShippedBundles();
  OutGame::String_Table::Instance().SetStringIndex(OutGame::DeviceInfoManager::DefaultLanguageID);
}

}  // namespace Tumbleroo
