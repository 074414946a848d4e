#pragma once

#include <functional>
#include <string>

#include "engine/scene/event.h"
#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

enum class eOutGameMainUIType : int;
struct OutGameUIOptionBase;

/// A single-instance component that others can ask to be told about focus, pause and quit.
template <class T>
class AppEventComponent : public SingletonComponent<T> {
 public:
  void AddApplicationFocus(const Entity* owner, std::function<void(bool)> call) {
    ApplicationFocus.Add(owner, std::move(call));
  }
  void RemoveApplicationFocus(const Entity* owner) { ApplicationFocus.Remove(owner); }
  void AddApplicationPause(const Entity* owner, std::function<void(bool)> call) {
    ApplicationPause.Add(owner, std::move(call));
  }
  void RemoveApplicationPause(const Entity* owner) { ApplicationPause.Remove(owner); }
  void AddApplicationQuit(const Entity* owner, std::function<void()> call) {
    ApplicationQuit.Add(owner, std::move(call));
  }
  void RemoveApplicationQuit(const Entity* owner) { ApplicationQuit.Remove(owner); }

 protected:
  void OnApplicationFocus(bool focused) override { ApplicationFocus(focused); }
  void OnApplicationPause(bool paused) override { ApplicationPause(paused); }
  void OnApplicationQuit() override { ApplicationQuit(); }

 private:
  Event<bool> ApplicationFocus, ApplicationPause;
  Event<> ApplicationQuit;
};

/// The root of scene "AppStart", and of the managers that live from there on: opens the title, brings the player back
/// to the map after a stage, passes on pause, resume and the back key, and restarts the start-up.
class AppController : public AppEventComponent<AppController> {
  COMPONENT(AppController, Component)

  static constexpr const char* outgameUIScene = "OutgameUI";

  /// Developer switches. One that is set acts on the next frame and is cleared; without `--dev` none does.
  struct TestSetting {
    float timeScale_ = 1;
    bool changeTimeScale_ = false;
    bool isSuccess_ = false;
    int successScore_ = 10;
    int successGrade_ = 1;
    bool isFail_ = false;
    bool clearAllPlayerPref_ = false;
    std::string uid_, clearScore_, clearGrade_;
    bool testRequestImageNotice_ = false;
    bool cleanCache_ = false;
    bool requestChapterInfoFromServer_ = false;
    int requestChapterId = 1;
    bool sendReviewRequestToServer_ = false;
    bool setNullAllTexture_ = false;
  };
  TestSetting testSetting_;

  /// From here on only errors are logged, and exceptions are reported to the server, and then to whoever listened
  /// before.
  static void SetLogLevel();
  static void CaptureLogThread01(const std::string& condition, const std::string& stacktrace);

  /// Loads scene "OutgameUI" if need be, and opens a main screen in it.
  RoutineHandle LoadAndOpenMainUI(eOutGameMainUIType type, std::shared_ptr<OutGameUIOptionBase> option = nullptr);

  /// Drops the managers, and with them the user data, and runs the start-up again.
  static void ResetApp();
  /// The same, with every stored setting deleted and every object gone.
  static void ResetPlayerInfo();

  /// End the selected stage on the server without playing it.
  void Test_Success();
  void Test_Fail();

 protected:
  void Init() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnDeactivate() override;
  void OnApplicationPause(bool paused) override;

 private:
  Routine Start();
  Routine Co_LoadAndOpenMainUI(eOutGameMainUIType type, std::shared_ptr<OutGameUIOptionBase> option);
  void ApplyTestSetting();
  /// Says once, in the log, when the start-up has brought the player to a map that takes input.
  void NoteTheStartsEnd();

  static inline RunLocal<bool> isSetLog;
  static inline RunLocal<std::function<void(const std::string&)>> earlierListener;
  /// Whether the screen was being kept awake before the game asked for it.
  bool cachedSleep = false;
  bool startNoted_ = false;
};

}  // namespace Tumbleroo::OutGame
