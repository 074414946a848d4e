#pragma once

#include <memory>
#include <optional>

#include "devtools/dev_tool.h"
#include "engine/io/bundle.h"
#include "engine/render/sprite.h"
#include "engine/scene/event.h"
#include "protocol/packet.h"

// Small tools that each try one facility of the device or the server. docs/developer.md lists their scenes.
namespace Tumbleroo {

/// Local notifications and the push token.
class NotificationTest : public DevTool {
  COMPONENT(NotificationTest, DevTool)

  void OnGUI(DebugGui& gui) override;

 protected:
  void OnApplicationFocus(bool focused) override;
};

/// Downloads a picture into a sprite.
class TextureDownloadTest : public DevTool {
  COMPONENT(TextureDownloadTest, DevTool)

  bool testNow_ = false;
  Ref<Sprite> tex_;
  /// On the front host.
  std::string path = "/pictures/amara.png";

 protected:
  void OnFrame() override;

 private:
  Routine Co_OpenServerNoticePopup(std::string url);
};

/// Logs the result of a little date arithmetic.
class LocalTimeTest : public DevTool {
  COMPONENT(LocalTimeTest, DevTool)

 protected:
  void OnBegin() override;
};

/// A bare request for a page that takes its time.
class PacketTest : public OutGame::IPacket {
 public:
  std::string PageName() const override { return "Test"; }
  WebRequest& GetWWW() override;
  void OnSuccess(const std::string& text) override;
  void Clear() override { www.reset(); }
  void AddEndAction(std::function<void()> action) { EndAction.Add(nullptr, std::move(action)); }

 private:
  std::optional<WebRequest> www;
  Event<> EndAction;
};

/// Asks for the bundle store, downloads the database from it, and clears what is stored.
class handshakertest : public DevTool {
  COMPONENT(handshakertest, DevTool)

  void OnGUI(DebugGui& gui) override;

 private:
  Routine DBCheck();
  Routine BundleDBDownload();

  std::shared_ptr<Bundle> manifestbundle, bundle;
  std::optional<BundleManifest> assetBundleManifest;
};

/// Shows the mail texts in one language after another.
class mailtest : public DevTool {
  COMPONENT(mailtest, DevTool)

  void OnGUI(DebugGui& gui) override;

  int indexer = 0;

 protected:
  void OnBegin() override;
};

/// Logs a countdown of one hour.
class QVR_TEST : public DevTool {
  COMPONENT(QVR_TEST, DevTool)

  void EditorComplatePla11y() { Log::Info("testc"); }
  /// Takes the picture from every sprite of the scene.
  void A();

 protected:
  void OnFrame() override;
};

}  // namespace Tumbleroo
