#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "devtools/dev_tool.h"
#include "platform/lumio.h"
#include "protocol/packet.h"

namespace Tumbleroo {

/// One panel of the platform tester.
class LumioTestBase {
 public:
  explicit LumioTestBase(std::string name) : Name(std::move(name)) {}
  virtual ~LumioTestBase() = default;

  virtual void OnDrawGUI(DebugGui& /*gui*/) {}
  static void DefaultCallback(const platform::QZResult& result) { *lastResult = result; }
  static void OnDrawLastResult(DebugGui& gui);

  std::string Name;
  static inline RunLocal<std::optional<platform::QZResult>> lastResult;
};

/// The panels of the tester: the login, the friends and the invitations.
std::vector<std::unique_ptr<LumioTestBase>> MakeLumioPanels();
/// The panels for the SDK's other services, which the tester does not list.
std::vector<std::unique_ptr<LumioTestBase>> MakeOtherLumioPanels();

/// Tries the publisher's platform and the server's login without the game's screens. Scene "LumioTest".
class LumioTester : public DevTool {
  COMPONENT(LumioTester, DevTool)

  static inline Ref<LumioTester> Instance;

  void OnGUI(DebugGui& gui) override;
  void EditorTest();
  void EditorQZResulrCode();

  /// By default the front host's.
  std::string gameserver;

 protected:
  void OnBegin() override;

 private:
  static constexpr float kTopSpace = 50, kSessionSpace = 40;

  static void DrawSession(DebugGui& gui);
  void DrawState(DebugGui& gui) const;

  std::shared_ptr<OutGame::Packet> lastWWW;
  std::vector<std::string> category;
  int categoryIndex = -1;
  std::vector<std::unique_ptr<LumioTestBase>> lumiotest;
};

/// Tries the social login and its graph. Scene "LumioFBTest".
class LumioFBTest : public DevTool {
  COMPONENT(LumioFBTest, DevTool)

  void OnGUI(DebugGui& gui) override;

 protected:
  void OnBegin() override;

 private:
  bool islogin = false;
};

/// A secret as it may be shown: whether there is one, and its length.
inline std::string Masked(const std::string& secret) {
  return secret.empty() ? "(none)" : Format("({0} characters)", secret.size());
}

}  // namespace Tumbleroo
