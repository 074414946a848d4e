#pragma once

#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/services.h"

namespace Tumbleroo {

/// Reports an event, by its name in the settings ("stage_start"), to the install-attribution service.
void TrackAttributionEvent(std::string_view event);
void StartAttribution();

/// Starts push messaging during the splash, and logs what arrives.
class PushMsg : public Component {
  COMPONENT(PushMsg, Component)

  void PushMsgStart();
  void OnMessageReceived(const platform::PushService::Message& message);
  void OnTokenReceived(const std::string& /*token*/) {}
  static bool LogTaskCompletion(const platform::PushService::Task& task, const std::string& operation);

  /// The start-up is over, whether it left push messaging working or not.
  bool bIsInit = false;

 protected:
  void OnCreate() override { object().KeepAcrossScenes(); }
  void OnRemoved() override;

 private:
  void InitializePush();

  platform::PushService::DependencyStatus dependencyStatus = platform::PushService::DependencyStatus::Unavailable;
  std::string topic = "TestTopic";
};

namespace OutGame {
struct cs_enter_c;
struct cs_facebook_login_c;
struct cs_game_end_c;
struct cs_game_start_c;
struct cs_google_login_c;
}  // namespace OutGame

namespace Analystic {

class AnalysticWrapper;

class IAnalystic {
 public:
  virtual ~IAnalystic() = default;
  virtual void InitAnalystic(AnalysticWrapper& wrapper) = 0;
};

/// The base of an analytics back end.
class AnalysticBase : public Component, public IAnalystic {
  COMPONENT(AnalysticBase, Component)

  virtual void SetAnalysticWrapper(AnalysticWrapper& wrapper);
  void InitAnalystic(AnalysticWrapper& /*wrapper*/) override { IsInit = true; }

  bool IsInit = false;
};

/// Tells analytics back ends about first-time events and stage ends. The game ships with no back end.
class AnalysticWrapper : public SingletonComponent<AnalysticWrapper> {
  COMPONENT(AnalysticWrapper, Component)

  void AddAnalysticBase(AnalysticBase& analystic);
  void StartAnalystic();

  void ProcessEnter(const OutGame::cs_enter_c& reply);
  void ProcessEnter() const { FirstJoin(); }
  void ProcessFBConnect(const OutGame::cs_facebook_login_c& reply) const;
  void ProcessGGConnect(const OutGame::cs_google_login_c& reply) const;
  void ProcessFirstStartStage(const OutGame::cs_game_start_c&) const { FirstStartStage(); }
  void ProcessEveryStageEnd(const OutGame::cs_game_end_c&) const { EveryStageEnd(); }

  std::vector<Ref<AnalysticBase>> cachedAnalysticList;
  Event<> FirstJoin, FirstStartStage, FirstFBConnect, FirstGGConnect, EveryStageEnd;
};

}  // namespace Analystic
}  // namespace Tumbleroo
